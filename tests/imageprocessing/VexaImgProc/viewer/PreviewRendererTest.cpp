/*
 * Follows one frame through the preview renderer: chosen by index, read from the preview cache,
 * adjusted, uploaded, and later replaced by its full-size version. The upload counter tells
 * whether a call really redrew, the marker in the pixels tells which frame is held, and the width
 * tells the preview from the full size. Further tests cover zooming in, where the zoomer delivers
 * the frame later, and the split of the sharpening between processor and shader.
 */
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"
#include "tests/imageprocessing/VexaImgProc/viewer/FakeProcessors.h"

using namespace VexaImgProc;
using viewertest::MarkerOf;

namespace {

// 36 frames on the show screen.
class PreviewRendererGl : public viewertest::EngineGl
{
protected:
    int ShowScreenFrames() const override { return 36; }
};

TEST_F(PreviewRendererGl, TheShowScreenStartsOnFrameZeroFromThePreviewCache)
{
    EXPECT_EQ(Renderer().SourceCacheType(), int(PreviewImages));
    EXPECT_EQ(Renderer().CurrentIndex(), 0);
    EXPECT_EQ(MarkerOf(Renderer().HeldFrame()), 0);
    EXPECT_EQ(Renderer().HeldFrame().cols, 1024) << "a preview-size frame";
}

TEST_F(PreviewRendererGl, AFrameKeptForElevenFramesIsRedrawnOnceAtFullSize)
{
    Renderer().ShowFrame(5);
    // Taken after the first showing, so the counts below cover the repeats alone.
    const int uploads = Renderer().UploadCount();
    for (int repeat = 1; repeat <= 10; ++repeat)
        Renderer().ShowFrame(5);
    EXPECT_EQ(Renderer().UploadCount(), uploads) << "ten repeats change nothing";
    EXPECT_EQ(Renderer().HeldFrame().cols, 1024);
    // The eleventh repeat passes the limit and brings exactly one more upload, now with the
    // full-size frame.
    Renderer().ShowFrame(5);
    EXPECT_EQ(Renderer().UploadCount(), uploads + 1);
    EXPECT_EQ(Renderer().HeldFrame().cols, viewertest::kFullWidth);
    EXPECT_EQ(MarkerOf(Renderer().HeldFrame()), 5);
    EXPECT_TRUE(Renderer().IsUpgraded());
    for (int repeat = 0; repeat < 30; ++repeat)
        Renderer().ShowFrame(5);
    EXPECT_EQ(Renderer().UploadCount(), uploads + 1) << "only once";
}

TEST_F(PreviewRendererGl, IndicesOutsideTheSetKeepThePictureAndClearTheRepeats)
{
    // Repeated showings raise the repeat count first, so that the zero expected below proves it
    // was cleared.
    Renderer().ShowFrame(5);
    Renderer().ShowFrame(5);
    Renderer().ShowFrame(5);
    const int uploads = Renderer().UploadCount();
    // The nearest invalid index on each side of the valid range 0 to 35.
    for (int index : {-1, 36}) {
        Renderer().ShowFrame(index);
        EXPECT_EQ(Renderer().CurrentIndex(), 5) << index;
        EXPECT_EQ(Renderer().RepeatCount(), 0) << index;
        EXPECT_EQ(MarkerOf(Renderer().HeldFrame()), 5) << index;
    }
    EXPECT_EQ(Renderer().UploadCount(), uploads);
}

TEST_F(PreviewRendererGl, SetSourceKeepsAShownFrameAboveZeroAndRestartsFromZero)
{
    Renderer().ShowFrame(5);
    // An unchanged data pointer means the same pixel buffer, which a fresh read with equal pixels
    // would not show.
    const uchar* held = Renderer().HeldFrame().data;
    Renderer().SetSource(0);
    EXPECT_EQ(Renderer().CurrentIndex(), 5);
    EXPECT_EQ(Renderer().HeldFrame().data, held) << "not reread";

    // Frame 0 is the other case: there is no position above zero to keep, and SetSource(0) shows
    // the first frame.
    Renderer().ShowFrame(0);
    Renderer().SetSource(0);
    EXPECT_EQ(Renderer().CurrentIndex(), 0);
    EXPECT_EQ(MarkerOf(Renderer().HeldFrame()), 0);
}

TEST_F(PreviewRendererGl, FramePositionIsTheOriginalIndexOverTheLastOne)
{
    Renderer().ShowFrame(35);
    EXPECT_FLOAT_EQ(engine->GetTransform().FramePosition(), 1.0f);
    Renderer().ShowFrame(9);
    EXPECT_FLOAT_EQ(engine->GetTransform().FramePosition(), 9.0f / 35.0f);
}

TEST_F(PreviewRendererGl, ASingleFrameStandsAtPositionZero)
{
    // The last index is 0 here, so dividing by it would give NaN, which would fail the comparison
    // with 0.
    FillFrames(1);
    Context().HandleZoomAction(ModeShow);
    EXPECT_EQ(Renderer().CurrentIndex(), 0);
    EXPECT_EQ(engine->GetTransform().FramePosition(), 0.0f);
}

TEST_F(PreviewRendererGl, AfterBeginZoomInNothingUploadsUntilTheZoomerDelivers)
{
    Renderer().ShowFrame(7);
    const int uploads = Renderer().UploadCount();
    Context().HandleZoomAction(ModeZoomingIn);
    // Zooming in lets go of the preview frame, so the two redraw calls below have nothing to
    // upload until loading is done.
    EXPECT_TRUE(Renderer().HeldFrame().empty());
    Renderer().UpdateTexture();
    Renderer().RefreshFilters();
    EXPECT_EQ(Renderer().UploadCount(), uploads);
    ASSERT_TRUE(AwaitOnGuiThread(Renderer().GetZoomer().LoadingDone()));
    EXPECT_EQ(Renderer().UploadCount(), uploads + 1);
    EXPECT_EQ(Renderer().HeldFrame().cols, viewertest::kFullWidth);
    EXPECT_EQ(MarkerOf(Renderer().HeldFrame()), 7);
    // Only the pixels become full size. The transform still counts in preview pixels, so positions
    // on the picture keep their meaning.
    EXPECT_EQ(engine->GetTransform().ImageWidth(), 1024) << "the preview's geometry is kept";
}

TEST_F(PreviewRendererGl, ColourProcessingOffShowsThePlainBackgroundAndTheFrameUnadjusted)
{
    int processed = 0;
    engine->GetColorSettings().SetImageProcessor(new viewertest::CountingImageProcessor(&processed));
    engine->GetColorSettings().SetColorProcessor(new viewertest::FixedColorProcessor(QColor(1, 2, 3)));
    engine->GetColorSettings().SetAdjustmentColor(QColor(200, 10, 10));
    Renderer().UpdateTexture();
    EXPECT_EQ(processed, 1);
    // With colours on, the view takes what GetAdjustmentColor returns; with colours off further
    // down, it has to show the colour exactly as it was set.
    EXPECT_EQ(Renderer().View().BackgroundColor(), engine->GetColorSettings().GetAdjustmentColor());

    Context().HandleZoomAction(ModeCrop); // colours off
    EXPECT_TRUE(Renderer().View().IsDualView());
    // Cleared after the mode change, so that a redraw made by the change itself is not counted.
    processed = 0;
    Renderer().UpdateTexture();
    EXPECT_EQ(processed, 0);
    EXPECT_EQ(Renderer().View().BackgroundColor(), QColor(200, 10, 10));
}

// The shown frame is sharpened exactly once whichever preview mode draws
// it: by the shader in the editor and show modes, by the filter when zoomed.
TEST_F(PreviewRendererGl, EachPreviewModeSharpensTheShownFrameOnce)
{
    // The plain pointer is kept to read the counters and images after the settings have received
    // the processor.
    auto* processor = new viewertest::SharpeningImageProcessor;
    engine->GetColorSettings().SetImageProcessor(processor);
    engine->GetColorSettings().SetSharpness(1.0f);
    Renderer().ShowFrame(3);

    const auto expectOnePass = [&](const char* mode) {
        const bool shader = Renderer().View().SceneA().Sharpen();
        // The processor's passes and the shader's flag are added up: 0 + 1 in the editor and show
        // modes, 1 + 0 when zoomed. A sum of 2 would mean a frame sharpened twice.
        EXPECT_EQ(processor->passes + (shader ? 1 : 0), 1) << mode;
        ASSERT_FALSE(processor->input.empty()) << mode;
        const cv::Mat once = viewertest::SharpenedOnce(processor->input, 1.0f);
        // Guards the comparison below: on a flat picture, sharpened and plain would be equal and
        // the check would prove nothing.
        ASSERT_GT(viewertest::MaxDifference(once, processor->input), 10) << "the marker's edges sharpen";
        // What goes to the shader is the photo itself when the shader
        // sharpens, else the photo sharpened once.
        EXPECT_EQ(viewertest::MaxDifference(processor->output, shader ? processor->input : once), 0) << mode;
    };
    for (int mode : {int(ModeEditor), int(ModeShow)}) {
        Context().HandleZoomAction(mode);
        processor->passes = 0;
        Renderer().UpdateTexture();
        expectOnePass(mode == ModeEditor ? "editor" : "show");
    }

    Context().HandleZoomAction(ModeZoomingIn);
    // Reset before waiting, because the delivery of the loaded frame does the processing that is
    // to be counted.
    processor->passes = 0;
    ASSERT_TRUE(AwaitOnGuiThread(Renderer().GetZoomer().LoadingDone()));
    EXPECT_EQ(processor->input.cols, viewertest::kFullWidth);
    expectOnePass("zoomed");
}

TEST_F(PreviewRendererGl, LayerColoursTakeTheFourLayersOnly)
{
    const int uploads = Renderer().UploadCount();
    // Valid layers are 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE(Renderer().SetLayerColors(4, Qt::black, Qt::blue, true));
    EXPECT_TRUE(Renderer().SetLayerColors(1, Qt::white, Qt::red, true));
    EXPECT_GT(Renderer().UploadCount(), uploads) << "redrawn";
}

TEST_F(PreviewRendererGl, TheUpdateTaskStepsTheSpinEveryRenderedFrame)
{
    // One step of 36 forwards. No test code calls UpdateSpin or ShowFrame here, so the change to
    // frame 1 has to come from rendering.
    engine->GetHandlers()->GetImageView()->SetAngle(-0.1745f);
    RenderFrame();
    EXPECT_EQ(Renderer().CurrentIndex(), 1);
}

} // namespace
