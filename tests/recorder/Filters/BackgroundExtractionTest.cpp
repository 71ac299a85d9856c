/*
 * Checks the clearing of background depth at three levels: the mask made from a colour difference,
 * the extraction on a single frame set, and the extraction on a whole recorded video. The inputs
 * are synthetic, with a bright square or sphere before a plain background, so the region that must
 * keep its depth is known in advance. The frame set tests cover both ways from depth to colour
 * pixels: by the proportion of the image sizes, and by projection when the device has a
 * configuration.
 */
#include "FiltersTestSupport.h"

#include "recorder/Filters/BackgroundExtraction.h"
#include "recorder/RecPointCloud.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "widgets/progress/ProgressDisplayHooks.h"
#include "widgets/progress/StatusBarProgress.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using namespace filtertest;
using recordertest::Part;

namespace {

// What the holder asked of the status-bar plate, in order.
class RecordingPlate : public IStatusBarProgress
{
public:
    // Each call is written down as text, so that a single comparison of the vector checks the
    // arguments as well as the order.
    void SetRange(int minimum, int maximum) override { calls.push_back("range " + std::to_string(minimum) + " " + std::to_string(maximum)); }
    void SetValue(int value) override { calls.push_back("value " + std::to_string(value)); }
    void SetLabel(const QString& text) override { calls.push_back("label '" + text.toStdString() + "'"); }
    void SetVisible(bool visible) override { calls.push_back(visible ? "shown" : "hidden"); }
    std::vector<std::string> calls;
};

// Colour images of 3 bytes per pixel: a background of one grey and the same
// with a bright square.
std::vector<std::uint8_t> Uniform(int w, int h, std::uint8_t grey)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3, grey);
}

std::vector<std::uint8_t> WithSquare(int w, int h, std::uint8_t grey, const cv::Rect& square)
{
    std::vector<std::uint8_t> image = Uniform(w, h, grey);
    // The rectangle is not clipped and must lie inside the image. Its three channels get 230, 235
    // and 240.
    for (int y = square.y; y < square.y + square.height; ++y)
        for (int x = square.x; x < square.x + square.width; ++x)
            for (int c = 0; c < 3; ++c)
                image[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(230 + c * 5);
    return image;
}

// Gives both parts the same device id, by which a configuration is looked up, and one constant
// depth, so that differences in the result can come only from the colour.
RecFrameSet ColourDepthSet(const std::string& id, int cw, int ch, const std::vector<std::uint8_t>& colour, int dw,
                           int dh, std::uint16_t depth)
{
    RecFrameSet set;
    set.color = Part(id, cw, ch, RecFrameInfo::Rgb24, colour);
    set.depth = recordertest::DepthPart(id, dw, dh, std::vector<std::uint16_t>(static_cast<std::size_t>(dw) * dh, depth));
    return set;
}

} // namespace

TEST(GrabCutMask, ProbableBackgroundFillsTheWidenedBoxAroundTheDifference)
{
    // A blurred difference above 32 exactly on columns 100..199, rows
    // 100..149; the raw difference exceeds 128 on columns 120..129.
    const int w = 320, h = 240;
    // The values sit right at the limits: 33 against 32 in the blurred image and 129 against 128
    // in the raw one. The band of 32 across the top must not stretch the box up to row 0.
    cv::Mat raw = cv::Mat::zeros(h, w, CV_8UC1), blurred = cv::Mat::zeros(h, w, CV_8UC1);
    blurred(cv::Rect(100, 100, 100, 50)).setTo(33);
    blurred(cv::Rect(0, 0, w, 20)).setTo(32); // not above 32
    raw(cv::Rect(100, 100, 100, 50)).setTo(128);
    raw(cv::Rect(120, 100, 10, 50)).setTo(129);
    cv::Mat mask;
    const cv::Rect box = GrabCutMaskFromDifference(raw, blurred, mask);
    // The box covers columns 91..207 and rows 96..152, which is the difference area widened by 9
    // columns on the left, 8 on the right, 4 rows above and 3 below.
    EXPECT_EQ(box, cv::Rect(91, 96, 117, 57));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The tests go from the inside outwards: sure foreground where the raw difference is
            // high, probable foreground in the rest of the difference, probable background in the
            // rest of the box, and sure background beyond it.
            int expected = cv::GC_BGD;
            if (x >= 100 && x <= 199 && y >= 100 && y <= 149)
                expected = x >= 120 && x <= 129 ? cv::GC_FGD : cv::GC_PR_FGD;
            else if (x >= 91 && x <= 207 && y >= 96 && y <= 152)
                expected = cv::GC_PR_BGD;
            // Stops at the first wrong pixel instead of reporting up to 76800 of them.
            ASSERT_EQ(mask.at<std::uint8_t>(y, x), expected) << x << "," << y;
        }

    // From images: identical ones give a mask of background only.
    const std::vector<std::uint8_t> grey = Uniform(64, 48, 90);
    // The mask still holds the larger result from above, so this also shows that old contents do
    // not survive. Counting non-zero values works because GC_BGD is 0.
    InitGrabCutMask(grey.data(), grey.data(), 64, 48, mask);
    EXPECT_EQ(cv::countNonZero(mask), 0);
}

TEST(GrabCutBackground, ClearsBackgroundDepthByTheColourToDepthProportionAndShowsThePlate)
{
    velmoratest::ConfigFolder config("");
    // As start-up does: the filter's progress reaches the widget library.
    InstallProgressDisplayHooks();
    auto plate = std::make_shared<RecordingPlate>();
    SetStatusBarProgress(plate);
    // Colour 1280 x 720, depth 640 x 480, no device configuration.
    const cv::Rect square(560, 260, 200, 200);
    // Colour to depth is a factor of 2 in columns but 1.5 in rows, so a mapping that used one
    // factor for both would miss the expected rows.
    RecFrameSet scene = ColourDepthSet("NOCONFIG", 1280, 720, WithSquare(1280, 720, 60, square), 640, 480, 1000);
    const RecFrameSet background = ColourDepthSet("NOCONFIG", 1280, 720, Uniform(1280, 720, 60), 640, 480, 1000);
    ASSERT_TRUE(ExtractFrameSetBackground(scene, background));
    // Takes the plate out of the shared holder; the local pointer keeps it alive for the check of
    // its calls.
    SetStatusBarProgress(nullptr);

    const auto depth = Samples(scene.depth);
    const auto at = [&depth](int column, int row) { return depth[static_cast<std::size_t>(row) * 640 + column]; };
    EXPECT_EQ(at(50, 60), 0); // colour pixel (100, 90)
    // The square's centre (660, 360) is depth (330, 240); its corners map to
    // columns 280..379 and rows 173..306.
    EXPECT_EQ(at(330, 240), 1000);
    // The samples lie two or three pixels inside the expected corners, and those below about five
    // pixels outside, so the exact course of the edge is left open.
    EXPECT_EQ(at(282, 176), 1000);
    EXPECT_EQ(at(377, 303), 1000);
    EXPECT_EQ(at(275, 240), 0);
    EXPECT_EQ(at(385, 240), 0);
    // The plate must be fully set up before it is shown, and hidden at the end. As the whole list
    // is compared, an additional call would fail too.
    EXPECT_EQ(plate->calls, (std::vector<std::string>{"range 0 100", "value 0", "label ''", "shown", "hidden"}));
}

TEST(GrabCutBackground, WithADeviceConfigurationPointsAreProjectedIntoTheColourImage)
{
    // Depth 64 x 48 by fields of view (hfov 1.0, vfov 0.8), colour 128 x 96.
    // The colour lens below puts depth pixel (c, r) at colour (2 c + 40, 2 r):
    // x / z = (0.5 - c / 64) 2 tan(0.5), so fx = -128 / (2 tan 0.5), cx = 104.
    const double th = 2.0 * std::tan(0.5), tv = 2.0 * std::tan(0.4);
    // With the five distortion terms at zero the projection stays linear. For depth pixel (10, 20)
    // it gives colour (60, 40), which is on the square; for (30, 20) it gives (100, 40), which is
    // not.
    const std::string xml = "<main><device><serial value=\"CFG\"/><attributes k1=\"0\" k2=\"0\" k3=\"0\" p1=\"0\" "
                            "p2=\"0\" fx=\"" + std::to_string(-128.0 / th) + "\" fy=\"" + std::to_string(-96.0 / tv)
                            + "\" cx=\"104\" cy=\"48\"/></device></main>";
    velmoratest::ConfigFolder config(xml);
    // Without a configuration the proportional mapping would be used, and the test would check the
    // wrong path.
    ASSERT_NE(GetDeviceConfig("CFG"), nullptr);
    // The bright square covers colour columns 40..87, rows 30..69: depth
    // columns 0..23, rows 15..34 (the proportional mapping would keep
    // columns 20..43). Depth columns from 44 on fall outside the image.
    RecFrameSet scene = ColourDepthSet("CFG", 128, 96, WithSquare(128, 96, 60, cv::Rect(40, 30, 48, 40)), 64, 48, 1000);
    const RecFrameSet background = ColourDepthSet("CFG", 128, 96, Uniform(128, 96, 60), 64, 48, 1000);
    ASSERT_TRUE(ExtractFrameSetBackground(scene, background));
    const auto depth = Samples(scene.depth);
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 64; ++c) {
            // Columns 0, 23 and 24 and rows 14, 15, 34 and 35 belong to neither group, as the
            // border of the segmentation may fall on either side there. Column 44 maps to 2 * 44 +
            // 40 = 128, one past the last colour column, and must be cleared like the rest.
            const bool onSquare = c >= 1 && c <= 22 && r >= 16 && r <= 33;
            const bool offSquare = c >= 25 || r <= 13 || r >= 36;
            if (onSquare) {
                EXPECT_EQ(depth[r * 64 + c], 1000) << c << "," << r;
            } else if (offSquare) {
                EXPECT_EQ(depth[r * 64 + c], 0) << c << "," << r;
            }
        }
}

TEST(GrabCutBackground, MaskWithoutForegroundClearsNothing)
{
    velmoratest::ConfigFolder config("");
    const std::vector<std::uint8_t> grey = Uniform(80, 60, 90);
    RecFrameSet scene = ColourDepthSet("NOCONFIG", 80, 60, grey, 40, 30, 1200);
    // A copy of the scene, so the difference is zero everywhere. Finding no foreground counts as
    // success and leaves the depth alone; it does not clear the whole frame.
    const RecFrameSet background = scene;
    ASSERT_TRUE(ExtractFrameSetBackground(scene, background));
    EXPECT_EQ(Samples(scene.depth), std::vector<std::uint16_t>(40 * 30, 1200));

    RecFrameSet noColour = scene;
    // Colour is required on both sides, so the incomplete set is tried first as the scene and then
    // as the background.
    noColour.color.Clear();
    EXPECT_FALSE(ExtractFrameSetBackground(noColour, background));
    EXPECT_FALSE(ExtractFrameSetBackground(scene, noColour));
}

TEST(ExtractBackground, StandInRendersLoseTheWallAndKeepTheSphere)
{
    velmoratest::ConfigFolder config("");
    const int w = 200, h = 150;
    simscene::Scene withSphere;
    simscene::Primitive wall;
    wall.type = simscene::Primitive::Type::Plane;
    wall.center = Eigen::Vector3d(0.0, 0.0, 1.5);
    wall.texture.colorA = Eigen::Vector3d(0.25, 0.22, 0.2);
    withSphere.primitives.push_back(wall);
    // Copied before the sphere is added, so that both scenes share exactly the same wall.
    simscene::Scene empty = withSphere;
    simscene::Primitive sphere;
    sphere.type = simscene::Primitive::Type::Sphere;
    sphere.center = Eigen::Vector3d(0.05, 0.0, 0.9);
    // The sphere reaches back to z = 0.9 + 0.18 = 1.08 and so stays clear of the wall at 1.5.
    sphere.radius = 0.18;
    sphere.texture.colorA = Eigen::Vector3d(0.95, 0.9, 0.85);
    withSphere.primitives.push_back(sphere);

    simscene::View view;
    view.lens = simscene::IntrinsicsFromFov(w, h, 60.0, 46.0);
    simscene::RenderOptions options;
    options.threads = 1;
    // Renders one picture of the scene and repeats its depth for the wanted number of frames. The
    // fourth byte of each colour pixel is dropped, because the frame takes three.
    const auto record = [&](const simscene::Scene& scene, int frames) {
        view.scene = &scene;
        const std::vector<std::uint8_t> bgra = simscene::RenderColor(view, options);
        std::vector<std::uint8_t> bgr;
        for (std::size_t p = 0; p < bgra.size(); p += 4)
            bgr.insert(bgr.end(), bgra.begin() + static_cast<std::ptrdiff_t>(p),
                       bgra.begin() + static_cast<std::ptrdiff_t>(p + 3));
        RecVideo video = DepthVideo({std::vector<std::vector<std::uint16_t>>(
                                        static_cast<std::size_t>(frames), simscene::RenderDepth(view, options))},
                                    w, h);
        for (auto& set : video.GetTimeline(0).mFrameSets)
            set->color = Part("D0", w, h, RecFrameInfo::Rgb24, bgr);
        return video;
    };
    RecVideo scene = record(withSphere, 1);
    RecVideo background = record(empty, 3);
    const std::vector<std::uint16_t> sphereDepth = Samples(scene, 0, 0);
    const std::vector<std::uint16_t> wallDepth = Samples(background, 0, 0);

    auto& log = velmoratest::LogLines::Instance();
    log.Clear();
    // The failures come in the order of the preconditions: first the scene has no composition,
    // then it has one but the background has no frames to make one from.
    EXPECT_FALSE(scene.ExtractBackground(background));
    EXPECT_TRUE(log.Contains(QStringLiteral("Couldn't find composition")));
    ASSERT_TRUE(scene.MakeComposition(false));
    RecVideo noFrames;
    // Taking over the device infos leaves the missing frames as the difference that matters.
    noFrames.mDeviceInfos = scene.mDeviceInfos;
    log.Clear();
    EXPECT_FALSE(scene.ExtractBackground(noFrames));
    EXPECT_TRUE(log.Contains(QStringLiteral("Couldn't find background composition")));

    log.Clear();
    ASSERT_TRUE(scene.ExtractBackground(background));
    EXPECT_TRUE(log.Contains(QStringLiteral("Extract background")));
    // The test made no composition for the background, so the extraction itself has to have added
    // this one.
    EXPECT_EQ(background.mComposition.size(), 1u);
    const std::vector<std::uint16_t> result = Samples(scene.GetCompositionFrameSet(0).depth);
    int sphereKept = 0, spherePixels = 0, wallCleared = 0, wallPixels = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        // A pixel counts as sphere when it is more than 100 nearer than the wall. The subtraction
        // is done in int, so a wall depth below 100 goes negative and does not wrap.
        if (sphereDepth[i] < wallDepth[i] - 100) {
            ++spherePixels;
            sphereKept += result[i] == sphereDepth[i];
        } else {
            ++wallPixels;
            wallCleared += result[i] == 0;
        }
    }
    // Guards the share below: with no sphere pixels at all, 0 >= 0 would pass. The 97 percent
    // leave room for a few wrongly assigned pixels along the outline.
    EXPECT_GT(spherePixels, 2000);
    EXPECT_GE(sphereKept, spherePixels * 97 / 100);
    EXPECT_GE(wallCleared, wallPixels * 97 / 100);
    // The frames themselves stay as recorded.
    EXPECT_EQ(Samples(scene, 0, 0), sphereDepth);
}
