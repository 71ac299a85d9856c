/*
 * Runs an edited session through the whole profile path on a kept build: engine state becomes
 * stage JSON, a brush image and a filter action, these go into one bundle, and the processed frame
 * is checked at known pixel positions. A second test stores the same session as a batch document
 * and loads it into a new engine, and a third watches the sharpening step. ProfilePipeline::SetUp
 * prepares the factory and engine they use; the last test stands outside that fixture and needs no
 * build.
 */
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"

#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const cv::Rect kMarker(150, 40, 10, 10);
const cv::Vec3b kMarkerColour(40, 60, 200);
const cv::Vec3b kPhotoColour(90, 90, 90);
const cv::Vec3b kStrokeColour(255, 0, 0); // blue, as B, G, R

cv::Vec3b Filtered(vimage::IImageAction& action, const cv::Vec3b& colour)
{
    // A flat patch has no edges for sharpening to act on, so the centre pixel is the plain colour
    // response of the action. A null result from Apply gives black.
    const auto input = vimage::opencv::MakeImage(cv::Mat(8, 8, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2])));
    const auto output = action.Apply(input.get());
    return output ? vimage::opencv::ToMat(output.get()).at<cv::Vec3b>(4, 4) : cv::Vec3b();
}

bool Near(const cv::Vec3b& a, const cv::Vec3b& b, int tolerance = 1)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance)
            return false;
    return true;
}

// The bounding box of the pixels of one colour.
cv::Rect BoxOf(const cv::Mat& image, const cv::Vec3b& colour)
{
    // The mask is one 8-bit channel, which boundingRect reads as an image. It stays all zero when
    // nothing matches, giving an empty rectangle, and a single stray match elsewhere would widen
    // the box.
    cv::Mat found(image.size(), CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (Near(image.at<cv::Vec3b>(y, x), colour))
                found.at<uint8_t>(y, x) = 255;
    return cv::boundingRect(found);
}

// The marker's pixels: far more red than blue, which neither the grey
// photo, the green canvas nor the blue stroke is.
cv::Rect RedBox(const cv::Mat& image)
{
    cv::Mat found(image.size(), CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const cv::Vec3b& pixel = image.at<cv::Vec3b>(y, x);
            if (int(pixel[2]) - int(pixel[0]) > 100)
                found.at<uint8_t>(y, x) = 255;
        }
    return cv::boundingRect(found);
}

bool SameRectWithin(const cv::Rect& a, const cv::Rect& b, int tolerance)
{
    // Compares the four edges and not origin and size, so the right and bottom edges are held to
    // the same tolerance even when the left or top one is off.
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance
           && std::abs(a.br().x - b.br().x) <= tolerance && std::abs(a.br().y - b.br().y) <= tolerance;
}

// An edited session as the image editor leaves it: crop, a quarter turn,
// a mirror, one brush stroke, a brighter picture over a green background,
// all applied. Three photos of a grey field with a red marker.
class ProfilePipeline : public KeptBuild
{
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the code below would go on without a kept build.
        if (IsSkipped())
            return;
        std::string log;
        m_factory = VexaImgProc::MakeImgProcFactory(log);
        ASSERT_TRUE(m_factory) << log;
        m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
        ASSERT_TRUE(m_engine->Reset());
        for (int i = 0; i < 3; ++i) {
            cv::Mat photo(kHeight, kWidth, CV_8UC3, cv::Scalar(kPhotoColour[0], kPhotoColour[1], kPhotoColour[2]));
            photo(kMarker).setTo(cv::Scalar(kMarkerColour[0], kMarkerColour[1], kMarkerColour[2]));
            ASSERT_TRUE(m_engine->Caches().AddFrame(photo));
        }

        VexaImgProc::ColorSettings& colours = m_engine->GetColorSettings();
        colours.SetColorProcessor(m_factory->NewColorProcessor().release());
        colours.SetAdjustmentColor(QColor(0, 128, 0));
        colours.SetBrightness(0.3f);
        colours.SaveState();

        VexaImgProc::ImageTransform& transform = m_engine->GetTransform();
        // On the 400 x 300 photo this keeps columns 100..299 and all rows, a 200 x 300 piece.
        transform.SetCropRect(QRectF(0.25, 0.0, 0.5, 1.0));
        transform.SetRotation(90);
        transform.SetMirror(true);
        transform.SaveState();

        VexaImgProc::BrushStroke stroke;
        // Pixels (120, 270) to (140, 270), inside the crop. The colour below is opaque blue as
        // alpha, red, green, blue, the same blue as kStrokeColour.
        stroke.points = {QPointF(0.3, 0.9), QPointF(0.35, 0.9)};
        stroke.color = 0xFF0000FFu;
        stroke.brushRadius = 0.02f;
        m_engine->GetMaskPainter().SetStrokes(VexaImgProc::BrushStrokes{stroke});
    }

    // Members are destroyed in reverse order, so the fixture lets go of the engine, which was
    // given a processor the factory made, before the factory.
    std::unique_ptr<VexaImgProc::IImgProcFactory> m_factory;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

TEST_F(ProfilePipeline, ExportProfileLandsTheMarkerWhereTheEditPutsIt)
{
    VexaImgProc::ImgProcLib& engine = *m_engine;
    vexaprocess::ProcessingProfile bundle;
    // The empty resize stage and the output stage's upscale set to false leave the 300 x 200
    // result at its own size.
    bundle.profile = BuildProcessingProfileJson("", BuildBackgroundJson(engine), BuildPaintStageJson(engine),
                                                BuildTransformStageJson(engine),
                                                BuildOutputStageJson(1080, 1080, true, false, true));
    // The paint stage says no more than enabled, so the stroke's pixels have to travel beside the
    // JSON as an image.
    bundle.paintImage = RenderBrushMaskImage(engine);
    bundle.logoImage = LoadLogoImage();
    bundle.filterAction = CreateColorFilterAction(engine);
    ASSERT_TRUE(bundle.paintImage && bundle.logoImage && bundle.filterAction);

    const auto photos = CreateReversibleCaptureIndexArray(m_engine);
    const auto processed = vexaprocess::CreateComplexActionArray(photos, GetFramesOrder(engine), bundle);
    ASSERT_TRUE(processed);
    ASSERT_EQ(processed->Count(), 3u);
    const int start = GetStartFrameIndex(engine);
    ASSERT_EQ(start, 0);
    const auto image = processed->GetImage(size_t(start));
    ASSERT_TRUE(image);
    const cv::Mat result = vimage::opencv::CopyToMat(image.get());
    cv::imwrite("profile_pipeline_export.png", result);
    ASSERT_EQ(result.size(), cv::Size(1080, 1080));
    ASSERT_EQ(result.type(), CV_8UC3);

    // The canvas shows the background as the filter shows it.
    const nlohmann::json background = nlohmann::json::parse(BuildBackgroundJson(engine)).at("background");
    // The JSON lists red, green, blue and the pixels are blue, green, red, hence the reversed
    // indices.
    const cv::Vec3b canvas(background[2].get<uint8_t>(), background[1].get<uint8_t>(), background[0].get<uint8_t>());
    EXPECT_NE(canvas, cv::Vec3b(0, 128, 0)) << "the brightness reaches the background";
    EXPECT_TRUE(Near(canvas, Filtered(*bundle.filterAction, cv::Vec3b(0, 128, 0))));
    EXPECT_EQ(result.at<cv::Vec3b>(5, 1075), canvas);

    // The 200 x 300 crop, turned a quarter anticlockwise (300 x 200) and
    // mirrored, stands in the middle of the canvas, unscaled.
    const cv::Rect placed(390, 440, 300, 200);
    const cv::Vec3b photo = Filtered(*bundle.filterAction, kPhotoColour);
    EXPECT_TRUE(SameRectWithin(BoxOf(result, photo), placed, 1)) << BoxOf(result, photo);
    // Marker columns 50..59 of the crop become rows 140..149 after the turn;
    // its rows 40..49 become columns 40..49, mirrored to 250..259. The
    // default sharpness rings its edges, so it is found by its red.
    const cv::Rect markerBox = RedBox(result);
    // The turn sends crop column c to row 199 - c, and the mirror sends column x to 299 - x: 59
    // gives 140 and 49 gives 250.
    EXPECT_TRUE(SameRectWithin(markerBox, cv::Rect(390 + 250, 440 + 140, 10, 10), 1)) << markerBox;
    const cv::Vec3b marker = Filtered(*bundle.filterAction, kMarkerColour);
    EXPECT_NE(marker, kMarkerColour);
    EXPECT_TRUE(Near(result.at<cv::Vec3b>(markerBox.y + 5, markerBox.x + 5), marker));

    // The stroke at (0.3 .. 0.35, 0.9) of the photo, painted after the filter.
    const cv::Rect stroke = BoxOf(result, kStrokeColour);
    ASSERT_FALSE(stroke.empty());
    EXPECT_TRUE((placed & stroke) == stroke) << "inside the picture";
    // Photo row 270 becomes a column, mirrored to about 30 from the picture's left edge, so x is
    // near 420.
    EXPECT_NEAR(stroke.x + stroke.width / 2.0, 390 + 299 - 269, 3);
    // The stroke's middle, photo column 130, is crop column 30, and the turn puts it at row 199 -
    // 30 = 169, so y is near 609.
    EXPECT_NEAR(stroke.y + stroke.height / 2.0, 440 + 199 - 30, 4);

    // The logo: a third of the width, 2 % in from the left and bottom edges.
    const cv::Rect logo = cv::Rect(21, 1080 - 21 - 108, 360, 108);
    int changed = 0;
    for (int y = logo.y; y < logo.br().y; ++y)
        for (int x = logo.x; x < logo.br().x; ++x)
            changed += result.at<cv::Vec3b>(y, x) != canvas ? 1 : 0;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(result.at<cv::Vec3b>(logo.y - 2, logo.x + 10), canvas) << "nothing above the logo";
}

TEST_F(ProfilePipeline, BatchFormRestoresTheEditingState)
{
    VexaImgProc::ImgProcLib& engine = *m_engine;
    const std::string batch =
        BuildProcessingProfileJson("", BuildFilterSettingsJson(engine), "", BuildTransformStageJson(engine), "");
    const nlohmann::json document = nlohmann::json::parse(batch);
    // The batch form keeps the colour as it was set, since storing the filtered one and filtering
    // it again after loading would apply the brightness twice.
    EXPECT_EQ(document.at("filter").at("background"), nlohmann::json::array({0, 128, 0})) << "stored, unfiltered";
    EXPECT_NE(nlohmann::json::parse(BuildBackgroundJson(engine)).at("background"),
              nlohmann::json::array({0, 128, 0}))
        << "the preview form's background is the filtered one";

    VexaImgProc::ImgProcLib restored;
    ASSERT_TRUE(restored.Caches().LoadProcessingState(batch, engine.GetMaskPainter().ToJson()));
    EXPECT_EQ(restored.GetColorSettings().ToFilterJson(false, false, false),
              engine.GetColorSettings().ToFilterJson(false, false, false));
    EXPECT_EQ(restored.GetColorSettings().GetBackgroundColor(), QColor(0, 128, 0));
    const VexaImgProc::TransformState& state = restored.GetTransform().Saved();
    EXPECT_EQ(state.crop, QRectF(0.25, 0.0, 0.5, 1.0));
    EXPECT_EQ(state.rotation, 90);
    EXPECT_EQ(state.mirror, 1);
    EXPECT_EQ(state.upsideDown, 0);
    EXPECT_TRUE(restored.GetMaskPainter().HasStrokes());
}

TEST_F(ProfilePipeline, SharpeningOnlyWithSharpness)
{
    VexaImgProc::ColorSettings& colours = m_engine->GetColorSettings();
    const cv::Mat pixels = RandomImage(32, 32, 3, 11);
    const auto input = vimage::opencv::MakeImage(pixels.clone());
    colours.SetSharpness(0.0f);
    // No SaveState precedes this, so the action follows the current sharpness, where the transform
    // stage follows the saved state.
    const auto colourOnly = CreateColorFilterAction(*m_engine);
    ASSERT_TRUE(colourOnly);
    const cv::Mat corrected = vimage::opencv::ToMat(colourOnly->Apply(input.get()).get());
    EXPECT_TRUE(Same(corrected, Reference(pixels, "color", colours.ToFilterJson(false, false, false))));
    colours.SetSharpness(0.8f);
    const auto sharpening = CreateColorFilterAction(*m_engine);
    ASSERT_TRUE(sharpening);
    const cv::Mat sharpened = vimage::opencv::ToMat(sharpening->Apply(input.get()).get());
    EXPECT_FALSE(Same(sharpened, corrected));
}

TEST(ProfilePipelineWithoutGpu, NoFilterActionWithoutAKeptBuild)
{
    // Tests run earlier in the same process can leave a build in this slot, so it is emptied
    // before the engine is asked for an action.
    vexafilter::TheSelectedBuildSlot().record.reset();
    VexaImgProc::ImgProcLib engine;
    EXPECT_FALSE(CreateColorFilterAction(engine));
    EXPECT_TRUE(LoadLogoImage()) << "the logo does not need the GPU";
}

} // namespace
