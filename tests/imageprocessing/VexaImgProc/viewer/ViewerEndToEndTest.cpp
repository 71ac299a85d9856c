// The viewer as the show and crop screens use it: a real render widget,
// input through the window, the engine's own per-frame task.
#include "imageprocessing/VexaImgProc/viewer/HandlerSwitcher.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "render/multiview/View.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace VexaImgProc;

namespace {

class ViewerEndToEnd : public viewertest::EngineGl
{
protected:
    int ShowScreenFrames() const override { return 36; }

    QImage ReadSurface() { return ViewerGl::ReadSurface(widget->GetPixelSize()); }

    // The frame whose marker the rendered picture shows: the first bright
    // pixel along the picture's middle row, mapped back to the frame.
    int FrameOnScreen()
    {
        const QImage shot = ReadSurface();
        const auto view = Renderer().View().View(1);
        const QRect picture = engine->GetTransform().NormalizedToWidgetRect(QRectF(0, 0, 1, 1))
                                  .translated(view->GetX(), view->GetTop());
        const int y = picture.center().y();
        for (int x = picture.left(); x <= picture.right(); ++x)
            if (qRed(shot.pixel(x, y)) > 180) {
                const double full = (x - picture.left()) * double(viewertest::kFullWidth) / picture.width();
                return int((full - 10 + 14) / 29);
            }
        return -1;
    }

    // Lets the render timer draw frames at 60 per second, as the program
    // does, until done() holds.
    bool RenderUntil(const std::function<bool()>& done)
    {
        manager->SetUpdateMode(VexaRender::Timer);
        manager->SetUpdateInterval(16);
        manager->StartRendering();
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        manager->SetUpdateMode(VexaRender::OnDemand);
        return done();
    }

    void Drag(int fromX, int toX)
    {
        QWindow* window = widget->Window();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(fromX, 100));
        for (int x = fromX; x != toX; x += toX > fromX ? 5 : -5)
            QTest::mouseMove(window, QPoint(x, 100));
        QTest::mouseMove(window, QPoint(toX, 100));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(toX, 100));
    }

    void Wheel(int angle)
    {
        QWheelEvent wheel(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget->Window(), &wheel);
    }

    void Save(const char* name)
    {
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(ReadSurface().save(folder + "/" + name + ".png"));
    }
};

TEST_F(ViewerEndToEnd, DragsSpinTheSeriesAndTheShownFrameCarriesItsMarker)
{
    ASSERT_TRUE(RenderUntil([&] { return FrameOnScreen() == 0; })) << FrameOnScreen();
    Save("viewer_show_frame0");
    // 30 pixels right turn 0.3 radians: back to frame 34.
    Drag(150, 180); // inside the square view in the middle
    ASSERT_TRUE(RenderUntil([&] { return Renderer().CurrentIndex() == 34 && FrameOnScreen() == 34; }))
        << Renderer().CurrentIndex() << " " << FrameOnScreen();
    EXPECT_EQ(viewertest::MarkerOf(Renderer().HeldFrame()), 34);
    // 60 pixels left: 0.3 radians the other way from there, frame 2.
    Drag(250, 190);
    ASSERT_TRUE(RenderUntil([&] { return Renderer().CurrentIndex() == 2 && FrameOnScreen() == 2; }))
        << Renderer().CurrentIndex() << " " << FrameOnScreen();
    Save("viewer_show_spun");
}

TEST_F(ViewerEndToEnd, WheelZoomsInAndOutThroughTheModes)
{
    QSignalSpy zooms(engine->GetSignaler(), &Signaler::SignalZoomAction);
    std::vector<int> modes{Context().Mode()};
    const auto note = [&] {
        if (modes.back() != Context().Mode())
            modes.push_back(Context().Mode());
        return false;
    };
    Wheel(120);
    note();
    ASSERT_TRUE(RenderUntil([&] { return note() || Context().Mode() == ModeZoomed; }));
    note();
    Save("viewer_show_zoomed");
    Wheel(-120);
    note();
    ASSERT_TRUE(RenderUntil([&] { return note() || Context().Mode() == ModeShow; }));
    note();
    EXPECT_EQ(modes, (std::vector<int>{3, 4, 6, 5, 3}));
    ASSERT_EQ(zooms.count(), 2);
    EXPECT_TRUE(zooms.at(0).at(0).toBool());
    EXPECT_FALSE(zooms.at(1).at(0).toBool());
    EXPECT_EQ(Renderer().GetZoomer().Progress(), 0.0f);
}

TEST_F(ViewerEndToEnd, AStrokeShowsOnThePictureWhileItIsDrawn)
{
    Context().HandleZoomAction(ModeEditor);
    RenderFrame();
    Renderer().Refresh();
    // Settled: the held frame is no longer swapped for its full-size copy,
    // which would redraw the overlay on its own.
    ASSERT_TRUE(RenderUntil([&] {
        return FrameOnScreen() == 0 && (Renderer().IsUpgraded() || Renderer().SourceCacheType() != 0);
    })) << FrameOnScreen();
    engine->GetHandlerSwitcher()->SelectBrush(QColor(0, 0, 255), 0.03f);

    const auto view = Renderer().View().View(1);
    const QRect picture = engine->GetTransform().NormalizedToWidgetRect(QRectF(0, 0, 1, 1))
                              .translated(view->GetX(), view->GetTop());
    const QPoint start(picture.left() + picture.width() / 2, picture.center().y());
    const QPoint end = start + QPoint(40, 0);
    const QPoint middle = start + QPoint(20, 0);
    const auto strokeShown = [&] {
        const QRgb shown = ReadSurface().pixel(middle);
        return qBlue(shown) > 200 && qRed(shown) < 80 && qGreen(shown) < 80;
    };
    const QRgb before = ReadSurface().pixel(middle);
    EXPECT_FALSE(strokeShown()) << qRed(before) << " " << qGreen(before) << " " << qBlue(before);

    // The button stays down: the stroke is still being drawn.
    QWindow* window = widget->Window();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (QPoint at = start; at.x() <= end.x(); at += QPoint(5, 0))
        QTest::mouseMove(window, at);
    // The very next frame shows it.
    RenderFrame();
    EXPECT_TRUE(strokeShown()) << "the stroke is drawn on the picture before the button is released";
    Save("viewer_stroke_drawn");
    const QRgb far = ReadSurface().pixel(start + QPoint(0, picture.height() / 3));
    EXPECT_LT(qBlue(far), 100) << "away from the stroke the photo shows";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(engine->GetMaskPainter().GetStrokes().size(), 1u);
}

TEST_F(ViewerEndToEnd, TheCropScreenShowsTheTwoViews)
{
    Context().HandleZoomAction(ModeCrop);
    engine->GetTransform().SetCropRect(QRectF(0.25, 0.0, 0.5, 1.0));
    RenderFrame();
    Renderer().Refresh();
    ASSERT_TRUE(RenderUntil([&] { return Renderer().View().IsDualView() && Renderer().CurrentIndex() == 0; }));
    RenderFrame();
    Save("viewer_crop");
    const QImage shot = ReadSurface();
    const auto right = Renderer().View().View(3);
    ASSERT_TRUE(right);
    EXPECT_GT(right->GetX(), 0) << "the whole photo beside the crop";
    EXPECT_FALSE(shot.isNull());
}

// The crop screen's left view shows the crop as it will look while a handle
// is dragged on the right one: after the drag it is the picture a fresh
// layout of the same crop draws, not the crop the screen opened with.
TEST_F(ViewerEndToEnd, TheCropAsItWillLookFollowsAHandleDragged)
{
    Context().HandleZoomAction(ModeCrop);
    RenderFrame();
    Renderer().Refresh();
    // At rest: the frame on screen has been redrawn from the full-size
    // cache, so no later redraw of the frame comes to the left view's help.
    ASSERT_TRUE(RenderUntil([&] { return Renderer().View().IsDualView() && Renderer().IsUpgraded(); }));
    const auto left = Renderer().View().View(2);
    const auto right = Renderer().View().View(3);
    const auto crop = engine->GetHandlers()->GetSelectCrop();
    ASSERT_TRUE(left && right && crop);
    const QRect leftRect(left->GetX(), left->GetTop(), left->GetWidth(), left->GetHeight());
    RenderFrame();
    const QImage opened = ReadSurface().copy(leftRect);

    // The top-left handle halfway in, in small steps, as a hand moves.
    const QPoint origin(right->GetX(), right->GetTop());
    const QPoint from = origin + crop->Handle(0);
    const QPoint to = origin + crop->PictureRect().center();
    QWindow* window = widget->Window();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(window, from + (to - from) * i / 8);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_LT(engine->GetTransform().GetCropRect().width(), 0.75) << "the drag crops";
    RenderFrame();
    const QImage dragged = ReadSurface().copy(leftRect);
    Save("viewer_crop_dragged");

    Renderer().Refresh();
    RenderFrame();
    const QImage laidOut = ReadSurface().copy(leftRect);
    EXPECT_NE(laidOut, opened) << "the crop changes what the left view shows";
    int differing = 0;
    for (int y = 0; y < dragged.height(); ++y)
        for (int x = 0; x < dragged.width(); ++x)
            differing += dragged.pixel(x, y) != laidOut.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the left view after the drag is not the crop as it will look";
}

} // namespace
