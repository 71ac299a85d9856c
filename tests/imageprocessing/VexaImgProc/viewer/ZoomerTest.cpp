/*
 * Steps the zoom animation by hand on a GL engine and checks the progress, the mode and the active
 * handler after each step. HandleZoomAction starts or reverses a zoom; Animate, given seconds,
 * then moves the progress towards 1 for zooming in or 0 for zooming out. Arrival clears the busy
 * state and passes control from the zoom process handler to the zoomed pan or image view handler.
 * Full-size loading runs beside this, so the fixture waits for it before teardown.
 */
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomProcessHandler.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "render/multiview/View.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"

#include <QSignalSpy>
#include <QWheelEvent>

using namespace VexaImgProc;

namespace {

class ZoomerGl : public viewertest::EngineGl
{
protected:
    int ShowScreenFrames() const override { return 4; }
    void TearDown() override
    {
        // Let a running load hand over before the engine goes.
        if (engine && engine->GetPreviewRenderer())
            AwaitOnGuiThread(Zoomer().LoadingDone());
        EngineGl::TearDown();
    }
    VexaImgProc::Zoomer& Zoomer() { return Renderer().GetZoomer(); }
};

TEST_F(ZoomerGl, SixtyFramesASecondCoverFifteenPercentOfTheRestEachFrame)
{
    Context().HandleZoomAction(ModeZoomingIn);
    ASSERT_TRUE(Zoomer().IsBusy());
    EXPECT_EQ(ActiveHandler(), engine->GetHandlers()->GetZoomProcess());
    // A step covers 9 * seconds of what is left: 9 / 60 = 0.15, then 0.15 + 0.85 * 0.15 = 0.2775.
    Zoomer().Animate(1.0f / 60.0f);
    EXPECT_NEAR(Zoomer().Progress(), 0.15f, 1e-6f);
    Zoomer().Animate(1.0f / 60.0f);
    EXPECT_NEAR(Zoomer().Progress(), 0.2775f, 1e-6f);
}

TEST_F(ZoomerGl, ALongFrameJumpsToTheZoomAndEndsIt)
{
    Context().HandleZoomAction(ModeZoomingIn);
    Zoomer().Animate(1.0f / 9.0f);
    EXPECT_EQ(Zoomer().Progress(), 1.0f);
    EXPECT_FALSE(Zoomer().IsBusy());
    EXPECT_EQ(Context().Mode(), ModeZoomed);
    EXPECT_EQ(ActiveHandler(), engine->GetHandlers()->GetZoomedPan());
}

TEST_F(ZoomerGl, ArrivalNeedsToBeWithinAThousandth)
{
    Context().HandleZoomAction(ModeZoomingIn);
    // This leaves 0.0015 to go, more than the thousandth that counts as arrival.
    Zoomer().Animate(0.9985f / 9.0f); // t = 0.9985
    EXPECT_NEAR(Zoomer().Progress(), 0.9985f, 1e-5f);
    EXPECT_TRUE(Zoomer().IsBusy());
    EXPECT_EQ(Context().Mode(), ModeZoomingIn);
}

TEST_F(ZoomerGl, ZoomingOutMidwayTurnsBackFromTheCurrentProgress)
{
    QSignalSpy zooms(engine->GetSignaler(), &Signaler::SignalZoomAction);
    Context().HandleZoomAction(ModeZoomingIn);
    Zoomer().Animate(1.0f / 60.0f);
    Zoomer().Animate(1.0f / 60.0f);
    Context().HandleZoomAction(ModeZoomingOut);
    EXPECT_TRUE(Zoomer().IsBusy());
    EXPECT_FALSE(Zoomer().IsZoomingIn());
    Zoomer().Animate(1.0f / 60.0f);
    // The target is now 0, so the whole 0.2775 is the distance left and one frame keeps 85% of it.
    EXPECT_NEAR(Zoomer().Progress(), 0.2775f * 0.85f, 1e-6f);
    Zoomer().Animate(1.0f);
    EXPECT_EQ(Zoomer().Progress(), 0.0f);
    EXPECT_EQ(Context().Mode(), ModeShow);
    EXPECT_EQ(ActiveHandler(), engine->GetHandlers()->GetImageView());
    ASSERT_EQ(zooms.count(), 2);
    EXPECT_TRUE(zooms.at(0).at(0).toBool());
    EXPECT_FALSE(zooms.at(1).at(0).toBool());
}

TEST_F(ZoomerGl, AFullSizeFrameArrivingAfterTheZoomOutBeganIsDropped)
{
    Renderer().ShowFrame(2);
    Context().HandleZoomAction(ModeZoomingIn);
    Context().HandleZoomAction(ModeZoomingOut);
    // Taken after both actions but before the wait, so an upload made by the late load would
    // change the count.
    const int uploads = Renderer().UploadCount();
    ASSERT_TRUE(AwaitOnGuiThread(Zoomer().LoadingDone()));
    EXPECT_EQ(Renderer().UploadCount(), uploads);
    EXPECT_TRUE(Renderer().HeldFrame().empty());
}

TEST_F(ZoomerGl, AWheelTurnUpDuringTheZoomOutZoomsInAgain)
{
    Context().HandleZoomAction(ModeZoomingIn);
    Zoomer().Animate(1.0f);
    ASSERT_EQ(Context().Mode(), ModeZoomed);
    Context().HandleZoomAction(ModeZoomingOut);
    // An angle delta of +120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent up(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    engine->GetHandlers()->GetZoomProcess()->OnWheel(&up);
    EXPECT_EQ(Context().Mode(), ModeZoomingIn);
    EXPECT_TRUE(Zoomer().IsZoomingIn());
}

} // namespace
