/*
 * Runs small synthetic photos through the image pipeline that a JSON profile describes and
 * compares the pixels that come out. CreateComplexActionArray wraps a source array, an indexer and
 * a profile into a new array; GetImage then gives the processed frame, while an unusable profile
 * gives a null array. The stages covered are masks, transform, resize, the caller's filter, the
 * background and the output canvas with its logo. The helpers convert between cv::Mat and the
 * image type, so tests can state their expectations with plain OpenCV calls.
 */
#include "imageprocessing/vexaprocess/ComplexActionArray.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecombine/CombineActions.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>

using vexaprocess::ProcessingProfile;
using vimage::IImage;

namespace {

// The clone gives the image pixels of its own, so a test can go on using or changing its Mat.
std::shared_ptr<IImage> FromMat(const cv::Mat& mat)
{
    return vimage::opencv::MakeImage(mat.clone());
}

// A null image becomes an empty Mat, which then fails the caller's size check instead of crashing.
// The clone lets the result outlive the image it came from.
cv::Mat ToMat(const std::shared_ptr<IImage>& image)
{
    return image ? vimage::opencv::ToMat(image.get()).clone() : cv::Mat();
}

std::shared_ptr<vimage::IImageArray> ArrayOf(const std::vector<cv::Mat>& frames)
{
    auto array = vimage::CreateMemoryImageArray();
    for (const cv::Mat& frame : frames)
        array->Append(FromMat(frame));
    return array;
}

// A frame with a distinct value in every pixel, so any move shows.
cv::Mat Gradient(int width, int height)
{
    // Green gives the row, and blue then gives the column: x 2, y 3 holds (17, 15, 39).
    cv::Mat frame(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 7 + y), uchar(y * 5), uchar((x * 3 + y * 11) & 0xff));
    return frame;
}

// Size and type go first because cv::norm throws when they differ. A maximum difference of 0 means
// equality in every channel.
bool Same(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Counts its calls and inverts the image: shows that and where the caller's
// filter ran.
class InvertAction : public vimage::IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage* image) override
    {
        ++calls;
        // The result goes to a fresh Mat, so the source image is left as it was.
        cv::Mat out;
        cv::bitwise_not(vimage::opencv::ToMat(image), out);
        return vimage::opencv::MakeImage(out);
    }
    std::atomic<int> calls{0};
};

// Processes a single frame with a profile that has only text and perhaps a logo. A refused profile
// comes back as an empty Mat, so it cannot pass for an unchanged photo.
cv::Mat First(const std::string& profileText, const cv::Mat& frame, std::shared_ptr<IImage> logo = nullptr)
{
    ProcessingProfile profile;
    profile.profile = profileText;
    profile.logoImage = std::move(logo);
    auto array = vexaprocess::CreateComplexActionArray(ArrayOf({frame}), vutil::MakeIdentityIndexer(1), profile);
    return array ? ToMat(array->GetImage(0)) : cv::Mat();
}

} // namespace

TEST(ComplexActionArray, EmptyProfileRunsOnlyTheFilterAndTheBackgroundForAlphaPhotos)
{
    const cv::Mat photo = Gradient(8, 6);
    auto filter = std::make_shared<InvertAction>();
    // The packed colour has red in its lowest byte, then green, blue and alpha: 0xff0000ff is
    // opaque red.
    ProcessingProfile profile{"{}", nullptr, nullptr, filter,
                              vimage::CreateMaskedBackgroundAction(0xff0000ffu, vimage::CombineMode::AlphaBlend)};
    auto array = vexaprocess::CreateComplexActionArray(ArrayOf({photo, photo}), vutil::MakeIdentityIndexer(2), profile);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 2u);
    cv::Mat inverted;
    cv::bitwise_not(photo, inverted);
    // The photo has no alpha, so the background action must leave it alone and only the inversion
    // may show.
    EXPECT_TRUE(Same(ToMat(array->GetImage(1)), inverted));

    // Half transparent, half opaque: the background action fills the first half.
    cv::Mat withAlpha;
    cv::cvtColor(photo, withAlpha, cv::COLOR_BGR2BGRA);
    withAlpha(cv::Rect(0, 0, 4, 6)).setTo(cv::Scalar(9, 9, 9, 0));
    // Without the filter, the opaque half can be compared directly with the photo.
    profile.filterAction = nullptr;
    array = vexaprocess::CreateComplexActionArray(ArrayOf({withAlpha}), vutil::MakeIdentityIndexer(1), profile);
    ASSERT_TRUE(array);
    const cv::Mat filled = ToMat(array->GetImage(0));
    ASSERT_EQ(filled.size(), photo.size());
    ASSERT_EQ(filled.channels(), 3);
    // Column 1 lies in the transparent half (x 0..3) and column 6 in the opaque one; at() takes
    // the row first.
    EXPECT_EQ(filled.at<cv::Vec3b>(2, 1), cv::Vec3b(0, 0, 255)); // red, as B, G, R
    EXPECT_EQ(filled.at<cv::Vec3b>(2, 6), photo.at<cv::Vec3b>(2, 6));
}

TEST(ComplexActionArray, ResizeOnlyForAScaleAboveZeroOtherThanOne)
{
    const cv::Mat photo = Gradient(16, 12);
    for (const char* text : {R"({"resize":{"enabled":true,"scale":1}})", R"({"resize":{"enabled":true,"scale":-2}})",
                             R"({"resize":{"enabled":false,"scale":0.5}})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Same(First(text, photo), photo));
    }
    const cv::Mat half = First(R"({"resize":{"enabled":true,"scale":0.5}})", photo);
    ASSERT_EQ(half.size(), cv::Size(8, 6));
    // Halving bilinearly samples between four pixels: their mean.
    cv::Mat expected;
    cv::resize(photo, expected, cv::Size(8, 6), 0, 0, cv::INTER_LINEAR);
    // One step of difference is allowed for rounding.
    EXPECT_LE(cv::norm(half, expected, cv::NORM_INF), 1.0);
}

TEST(ComplexActionArray, TransformTurnsQuarterAnglesExactlyAndReadsOnlyKnownFlips)
{
    // The sides differ, so a quarter turn that should not have happened already shows in the size.
    const cv::Mat photo = Gradient(10, 6);
    cv::Mat ccw, cw, mirrored;
    cv::rotate(photo, ccw, cv::ROTATE_90_COUNTERCLOCKWISE);
    cv::rotate(photo, cw, cv::ROTATE_90_CLOCKWISE);
    cv::flip(photo, mirrored, 1);
    // Positive angles turn counter-clockwise and count modulo 360: 450 acts as 90, and 270 as -90.
    // Flip names are case-sensitive, so "Mirror" does nothing.
    struct Case
    {
        const char* profile;
        cv::Mat expected;
    } cases[] = {
        {R"({"transform":{"rotation":90}})", ccw},
        {R"({"transform":{"rotation":450}})", ccw},
        {R"({"transform":{"rotation":-90}})", cw},
        {R"({"transform":{"rotation":270}})", cw},
        {R"({"transform":{"flip":"mirror"}})", mirrored},
        {R"({"transform":{"flip":"Mirror"}})", photo},
        // A crop without width drops the rotation and the flip too.
        {R"({"transform":{"crop":{"width":0},"rotation":90,"flip":"both"}})", photo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        EXPECT_TRUE(Same(First(c.profile, photo), c.expected));
    }
    EXPECT_EQ(vexaprocess::ParseFlipMode("upsideDown"), 2);
    EXPECT_EQ(vexaprocess::ParseFlipMode("both"), 3);
    EXPECT_EQ(vexaprocess::ParseFlipMode("no"), 0);
}

TEST(ComplexActionArray, OutputCanvasPlacesTheLogoBottomLeft)
{
    // Centred without scaling, the photo covers x 480..1439 and y 270..809 of the canvas. The logo
    // below therefore touches only canvas colour, and (540, 1500) lies right of the photo.
    const cv::Mat photo(540, 960, CV_8UC3, cv::Scalar(80, 80, 80));
    auto logo = FromMat(cv::Mat(100, 300, CV_8UC4, cv::Scalar(0, 0, 255, 255)));
    const cv::Mat out = First(
        R"({"filter":{"background":[0,255,0]},)"
        R"("output":{"enabled":true,"width":1920,"height":1080,"downscale":true,"upscale":false,"logo":true}})",
        photo, logo);
    ASSERT_EQ(out.size(), cv::Size(1920, 1080));
    const cv::Vec3b red(0, 0, 255);
    // The logo spans x 38..677, y 829..1041: 640 x 213.
    EXPECT_EQ(out.at<cv::Vec3b>(829, 38), red);
    EXPECT_EQ(out.at<cv::Vec3b>(1041, 677), red);
    EXPECT_NE(out.at<cv::Vec3b>(828, 38), red);
    EXPECT_NE(out.at<cv::Vec3b>(829, 37), red);
    EXPECT_NE(out.at<cv::Vec3b>(1042, 677), red);
    EXPECT_NE(out.at<cv::Vec3b>(1041, 678), red);
    EXPECT_EQ(out.at<cv::Vec3b>(5, 5), cv::Vec3b(0, 255, 0));         // canvas
    EXPECT_EQ(out.at<cv::Vec3b>(540, 960), cv::Vec3b(80, 80, 80));    // the photo, centred unscaled
    EXPECT_EQ(out.at<cv::Vec3b>(540, 1500), cv::Vec3b(0, 255, 0));

    // Width 0: no output stage, the image keeps its size.
    EXPECT_TRUE(Same(First(R"({"output":{"enabled":true,"width":0,"height":1080}})", photo), photo));
}

TEST(ComplexActionArray, ColourComponentsConvertAsBytes)
{
    const cv::Mat photo(2, 2, CV_8UC3, cv::Scalar(1, 1, 1));
    // The 2 x 2 photo is centred on 4 x 4 and covers 1..2 in both directions, so pixel (0, 0)
    // shows the bare canvas.
    const char* canvas = R"("output":{"enabled":true,"width":4,"height":4})";
    // Components are given as R, G, B. Numbers lose their fraction and wrap at 256: 300 becomes
    // 44, 1.9 becomes 1, -1 becomes 255, and true counts as 1. Without any colour the canvas is
    // black; when both are present, the masked background's colour wins over the filter's.
    struct Case
    {
        std::string profile;
        cv::Vec3b corner; // B, G, R
    } cases[] = {
        {std::string("{") + canvas + "}", {0, 0, 0}},
        {std::string(R"({"filter":{"background":[300,1.9,true]},)") + canvas + "}", {1, 1, 44}},
        {std::string(R"({"filter":{"background":[1,2,3]},"maskedbackground":{"color":[7,8,-1,0]},)") + canvas + "}",
         {255, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const cv::Mat out = First(c.profile, photo);
        ASSERT_EQ(out.size(), cv::Size(4, 4));
        EXPECT_EQ(out.at<cv::Vec3b>(0, 0), c.corner);
    }
}

TEST(ComplexActionArray, MistypedOrOversizedProfilesBuildNothing)
{
    const cv::Mat photo = Gradient(4, 4);
    // The last two entries are well typed but too large: 32769 exceeds the limit for one side,
    // while 20000 x 20000 has acceptable sides and fails on its area.
    for (const char* text : {
             "not json",
             R"({"resize":5})",
             R"({"resize":{"enabled":"yes"}})",
             R"({"filter":{"background":"red"}})",
             R"({"filter":{"background":[1,2]}})",
             R"({"maskedbackground":{"color":{"r":1}}})",
             R"({"maskedbackground":{"color":[1,2,"3",4]}})",
             R"({"transform":3})",
             R"({"transform":{"rotation":"left"}})",
             R"({"transform":{"crop":[0,0,1,1]}})",
             R"({"output":{"enabled":true,"width":"wide","height":2}})",
             R"({"output":{"enabled":true,"width":32769,"height":2}})",
             R"({"output":{"enabled":true,"width":20000,"height":20000}})",
         }) {
        SCOPED_TRACE(text);
        ProcessingProfile profile;
        profile.profile = text;
        std::shared_ptr<vimage::IImageArray> array;
        // The caller gets a null array and never an exception from the JSON parser, so a null
        // check is enough to handle bad profiles.
        EXPECT_NO_THROW(array = vexaprocess::CreateComplexActionArray(ArrayOf({photo}), vutil::MakeIdentityIndexer(1),
                                                                      profile));
        EXPECT_FALSE(array);
    }
    ProcessingProfile profile;
    profile.profile = "{}";
    // Even a valid profile builds nothing from a null or an empty source.
    EXPECT_FALSE(vexaprocess::CreateComplexActionArray(nullptr, nullptr, profile));
    EXPECT_FALSE(vexaprocess::CreateComplexActionArray(vimage::CreateMemoryImageArray(), nullptr, profile));
}

TEST(ComplexActionArray, MasksBecomeAlphaAndTheBackgroundFillsThem)
{
    const cv::Mat photo(6, 8, CV_8UC3, cv::Scalar(50, 60, 70));
    cv::Mat mask(6, 8, CV_8UC1, cv::Scalar(255));
    // Rows 0..2 are masked out and rows 3..5 kept.
    mask(cv::Rect(0, 0, 8, 3)).setTo(0);
    // Both colours are the same blue: the profile lists R, G, B, A, while the packed value has
    // blue in its third byte from the bottom.
    ProcessingProfile profile{R"({"maskedbackground":{"color":[0,0,255,255]},"resize":{"enabled":true,"scale":0.5}})",
                              nullptr, nullptr, nullptr,
                              vimage::CreateMaskedBackgroundAction(0xffff0000u, vimage::CombineMode::AlphaBlend)};
    std::vector<cv::Mat> photos(10, photo);
    std::vector<cv::Mat> masks(10, mask);
    auto array = vexaprocess::CreateComplexActionArrayFromProfile(ArrayOf(photos), ArrayOf(masks),
                                                                  vutil::MakeIdentityIndexer(10), profile);
    ASSERT_TRUE(array);
    const cv::Mat out = ToMat(array->GetImage(3));
    ASSERT_EQ(out.size(), cv::Size(4, 3)); // the masks were resized with the photos
    ASSERT_EQ(out.channels(), 3);
    // Halving turns rows 0 and 1 into row 0 and rows 4 and 5 into row 2, each wholly on one side
    // of the mask's edge. Row 1 mixes both sides and is not probed.
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(2, 3), cv::Vec3b(50, 60, 70));

    // Nine masks for ten photos cannot be paired, so the build is refused; an empty mask array,
    // below, is accepted.
    masks.pop_back();
    EXPECT_FALSE(vexaprocess::CreateComplexActionArrayFromProfile(ArrayOf(photos), ArrayOf(masks),
                                                                  vutil::MakeIdentityIndexer(10), profile));
    // No masks at all: the plain build.
    array = vexaprocess::CreateComplexActionArrayFromProfile(ArrayOf(photos), vimage::CreateMemoryImageArray(),
                                                             vutil::MakeIdentityIndexer(10), profile);
    ASSERT_TRUE(array);
    EXPECT_EQ(ToMat(array->GetImage(0)).size(), cv::Size(4, 3));
}

TEST(ComplexActionArray, ShiftMovesFramesOnlyWhenNonZeroAndSurvivesErrors)
{
    const cv::Mat photo = Gradient(12, 8);
    const std::vector<cv::Mat> frames(4, photo);
    // Gives the last of four equal frames, so any difference from the photo comes from the
    // profile.
    auto last = [&](const char* text) {
        ProcessingProfile profile;
        profile.profile = text;
        auto array = vexaprocess::CreateComplexActionArray(ArrayOf(frames), vutil::MakeIdentityIndexer(4), profile);
        return array ? ToMat(array->GetImage(3)) : cv::Mat();
    };
    EXPECT_TRUE(Same(last(R"({"transform":{"shift":{"x":0,"y":0}}})"), photo));
    // Unlike the mistyped entries that refuse a whole profile, an unreadable shift is dropped and
    // the frame comes through unmoved.
    EXPECT_TRUE(Same(last(R"({"transform":{"shift":"sideways"}})"), photo));
    EXPECT_TRUE(Same(last(R"({"transform":{"shift":{"x":"far"}}})"), photo));
    const cv::Mat shifted = last(R"({"transform":{"shift":{"x":0.25,"y":0}}})");
    ASSERT_EQ(shifted.size(), photo.size());
    EXPECT_FALSE(Same(shifted, photo));
}

TEST(ComplexActionArray, MarkerLandsWhereCropTurnFlipAndCanvasPutIt)
{
    cv::Mat photo(30, 40, CV_8UC3, cv::Scalar(50, 50, 50));
    // With W and H the size before each step, a counter-clockwise turn maps (x, y) to (y, W - 1 -
    // x), so (6, 5) goes to (5, 19 - 6). The mirror maps x to W - 1 - x, here 29 - 5 = 24, and
    // centring adds (40 - 30) / 2 and (40 - 20) / 2.
    photo.at<cv::Vec3b>(5, 15) = cv::Vec3b(0, 0, 255);
    // Crop x = int(39 * 0.25) = 9, width 20: the marker at (6, 5) of 20 x 30.
    // A quarter turn counter-clockwise: (5, 13) of 30 x 20. Mirrored: (24, 13).
    // Centred on 40 x 40 at (5, 10): (29, 23).
    const cv::Mat out = First(R"({"transform":{"crop":{"x":0.25,"y":0,"width":0.5,"height":1},"rotation":90,)"
                              R"("flip":"mirror"},"output":{"enabled":true,"width":40,"height":40}})",
                              photo);
    ASSERT_EQ(out.size(), cv::Size(40, 40));
    cv::Point found;
    cv::Mat red;
    cv::inRange(out, cv::Scalar(0, 0, 200), cv::Scalar(40, 40, 255), red);
    // Exactly one red pixel means that every stage moved whole pixels; interpolation would have
    // smeared or dimmed the marker.
    ASSERT_EQ(cv::countNonZero(red), 1);
    // The mask is 255 at the marker and 0 elsewhere, so the place of its maximum is the marker.
    cv::minMaxLoc(red, nullptr, nullptr, nullptr, &found);
    EXPECT_EQ(found, cv::Point(29, 23));
}

TEST(TransformAction, FlipsBeforeTurningInTheSecondOrder)
{
    const cv::Mat photo = Gradient(10, 6);
    // The action takes the inner transform object, not a whole profile. The order matters: the
    // pixel at (0, 0) of this 10 x 6 photo goes to (0, 5) by the flip and to (5, 9) by the turn,
    // whereas turning first would bring it back to (0, 0).
    auto action = vexaprocess::CreateTransformAction(R"({"rotation":90,"flip":"upsideDown"})", {{0, 0, 0, 255}},
                                                     vexaprocess::CropFlipRotate);
    ASSERT_TRUE(action);
    cv::Mat flipped, expected;
    cv::flip(photo, flipped, 0);
    cv::rotate(flipped, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
    // The temporary image lives until the end of the full expression, long enough for Apply to
    // read it through the raw pointer.
    EXPECT_TRUE(Same(ToMat(action->Apply(FromMat(photo).get())), expected));
    // Empty text and a disabled output give a null action rather than one that does nothing, so
    // callers must check before calling Apply.
    EXPECT_FALSE(vexaprocess::CreateTransformAction("", {{0, 0, 0, 255}}, 0));
    EXPECT_FALSE(vexaprocess::CreateOutputAction(R"({"enabled":false,"width":5,"height":5})", {{0, 0, 0, 255}}, nullptr));
}
