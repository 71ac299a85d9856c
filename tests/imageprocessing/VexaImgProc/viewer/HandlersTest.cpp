/*
 * Drives the mouse and touch handlers, the handler switcher and the mode changes of the editing
 * context on a real GL fixture. The tests build Qt events by hand and pass them straight to a
 * handler, so no event loop delivery is involved and a handler can be tested while another one is
 * active. Results are read back from the shared engine: strokes from the mask painter, picked
 * colours from the colour settings, and the mode, frame and zoom state from the context and the
 * renderer. View points come from the transform, which therefore needs valid sizes before a test
 * begins.
 */
#include "imageprocessing/VexaImgProc/viewer/ClickHandler.h"
#include "imageprocessing/VexaImgProc/viewer/DrawHandler.h"
#include "imageprocessing/VexaImgProc/viewer/HandlerSwitcher.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "render/multiview/View.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"
#include "tests/imageprocessing/VexaImgProc/viewer/FakeProcessors.h"

#include <QSignalSpy>
#include <QMouseEvent>
#include <QTouchDevice>
#include <QTouchEvent>

#include <functional>

using namespace VexaImgProc;

namespace {

QMouseEvent Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The one point serves as both the local and the screen position.
    return QMouseEvent(type, at, at, button, buttons, Qt::NoModifier);
}

QMouseEvent Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // As in Qt's own press events, the pressed button is also among the buttons held.
    return Mouse(QEvent::MouseButtonPress, at, button, button);
}

QMouseEvent Move(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move is caused by no button, so the held ones are found in `buttons` alone.
    return Mouse(QEvent::MouseMove, at, Qt::NoButton, buttons);
}

QTouchEvent TwoFingers(QEvent::Type type, QPointF a, QPointF b)
{
    // The event keeps a pointer to the device, so the device has to outlive this call; hence the
    // static.
    static QTouchDevice device;
    QTouchEvent::TouchPoint first(0), second(1);
    // Only the local positions are set; the scene and screen positions keep their defaults.
    first.setPos(a);
    second.setPos(b);
    return QTouchEvent(type, &device, Qt::NoModifier, Qt::TouchPointMoved, {first, second});
}

// The show screen over a four-frame set, the picture laid out in the
// single view.
class HandlersGl : public viewertest::EngineGl
{
protected:
    int ShowScreenFrames() const override { return 4; }
    void SetUp() override
    {
        EngineGl::SetUp();
        // ASSERT and GTEST_SKIP in the base SetUp leave only that function, so this one has to
        // stop by itself before it touches the engine.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(engine->GetTransform().HasValidSizes());
    }
    // A view point on the picture and one in the letterbox beside it.
    QPoint OnPicture()
    {
        // The unit rectangle is the whole picture in normalized coordinates.
        const QRect picture = engine->GetTransform().NormalizedToWidgetRect(QRectF(0, 0, 1, 1));
        return picture.center();
    }
    QPoint InLetterbox()
    {
        const QRect picture = engine->GetTransform().NormalizedToWidgetRect(QRectF(0, 0, 1, 1));
        // Three rows above the picture's first row. This needs a bar at the top; the stroke test
        // goes two rows higher still, so the bar must have at least five rows.
        return QPoint(picture.center().x(), picture.top() - 3);
    }
    HandlerSwitcher& Switcher() { return *engine->GetHandlerSwitcher(); }
};

TEST_F(HandlersGl, TheSwitcherSetsCursorHandlerAndCallback)
{
    const auto handlers = engine->GetHandlers();
    // The rows run in this order on one switcher. The view row comes last because the checks after
    // the loop depend on the callback it leaves behind.
    const struct
    {
        const char* name;
        std::function<void()> select;
        Qt::CursorShape cursor;
        std::shared_ptr<VexaRender::IEventHandler> handler;
    } rows[] = {
        {"brush", [&] { Switcher().SelectBrush(Qt::red, 6.0f); }, Qt::CrossCursor, handlers->GetDraw()},
        {"background", [&] { Switcher().SelectBackgroundPicker(); }, Qt::CrossCursor, handlers->GetClick()},
        {"black point", [&] { Switcher().SelectBlackPointPicker(); }, Qt::CrossCursor, handlers->GetClick()},
        {"white point", [&] { Switcher().SelectWhitePointPicker(); }, Qt::CrossCursor, handlers->GetClick()},
        {"arrow", [&] { Switcher().SetArrowCursor(); }, Qt::ArrowCursor, handlers->GetClick()},
        {"view", [&] { Switcher().SelectViewHandler(); }, Qt::ArrowCursor, handlers->GetImageView()},
    };
    for (const auto& row : rows) {
        row.select();
        EXPECT_EQ(widget->cursor().shape(), row.cursor) << row.name;
        EXPECT_EQ(ActiveHandler(), row.handler) << row.name;
    }
    // The brush row ran first, so colour and radius must also have survived the five later
    // selections.
    EXPECT_EQ(handlers->GetDraw()->BrushColor(), QColor(Qt::red));
    EXPECT_EQ(handlers->GetDraw()->BrushRadius(), 6.0f);

    // The view handler put back the do-nothing click callback.
    const QColor white = engine->GetColorSettings().GetWhitePoint();
    // With the white point picker still connected, a press in the letterbox would store the
    // background colour as the white point.
    QMouseEvent press = Press(InLetterbox());
    handlers->GetClick()->OnMousePress(&press);
    EXPECT_EQ(engine->GetColorSettings().GetWhitePoint(), white);
}

TEST_F(HandlersGl, ARightPressStartsNoStrokeAndLaterMovesDrawNothing)
{
    Switcher().SelectBrush(Qt::red, 4.0f);
    auto draw = engine->GetHandlers()->GetDraw();
    QMouseEvent press = Press(OnPicture(), Qt::RightButton);
    draw->OnMousePress(&press);
    // The move still reports the right button as held, so a handler that accepted just any held
    // button would draw here.
    QMouseEvent move = Move(OnPicture() + QPoint(5, 0), Qt::RightButton);
    draw->OnMouseMove(&move);
    EXPECT_FALSE(draw->IsDrawing());
    EXPECT_FALSE(engine->GetMaskPainter().HasStrokes());
}

TEST_F(HandlersGl, AStrokeLeavingAndReenteringThePictureIsOneStrokeWithoutTheOutsidePoints)
{
    Switcher().SelectBrush(Qt::red, 4.0f);
    auto draw = engine->GetHandlers()->GetDraw();
    const QPoint start = OnPicture();
    QMouseEvent press = Press(start);
    draw->OnMousePress(&press);
    // Two of the four moves lie in the letterbox. The press and the moves to +4 and +8 remain,
    // which makes the three points expected below, in one stroke.
    for (QPoint at : {start + QPoint(4, 0), InLetterbox(), InLetterbox() - QPoint(0, 2), start + QPoint(8, 2)}) {
        QMouseEvent move = Move(at);
        draw->OnMouseMove(&move);
    }
    // The release happens back at the start point and must not add a fourth point.
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    draw->OnMouseRelease(&release);
    const BrushStrokes strokes = engine->GetMaskPainter().GetStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].points.size(), 3u);
    EXPECT_FALSE(draw->IsDrawing());
}

TEST_F(HandlersGl, PickersInTheLetterboxTakeTheBackgroundForPointsAndLeaveTheBackground)
{
    // A distinctive colour, so that the white point can be recognised as taken from the
    // background.
    engine->GetColorSettings().SetAdjustmentColor(QColor(30, 60, 90));
    auto click = engine->GetHandlers()->GetClick();
    QMouseEvent press = Press(InLetterbox());

    Switcher().SelectWhitePointPicker();
    click->OnMousePress(&press);
    EXPECT_EQ(engine->GetColorSettings().GetWhitePoint(), QColor(30, 60, 90));

    // Read after the white point pick, so that only the background pick can be blamed for a
    // change.
    const QColor before = engine->GetColorSettings().GetBackgroundColor();
    Switcher().SelectBackgroundPicker();
    click->OnMousePress(&press);
    EXPECT_EQ(engine->GetColorSettings().GetBackgroundColor(), before);
}

TEST_F(HandlersGl, APickerOnThePictureTakesTheShownColourThroughTheColourProcessing)
{
    // The processor answers 7, 8, 9 for whatever colour it gets, so the black point can match only
    // if the picked pixel went through it.
    engine->GetColorSettings().SetColorProcessor(new viewertest::FixedColorProcessor(QColor(7, 8, 9)));
    Switcher().SelectBlackPointPicker();
    QMouseEvent press = Press(OnPicture());
    engine->GetHandlers()->GetClick()->OnMousePress(&press);
    EXPECT_EQ(engine->GetColorSettings().GetBlackPoint(), QColor(7, 8, 9));
}

TEST_F(HandlersGl, TheModeTableSetsThePreviewFlags)
{
    const struct
    {
        int mode;
        bool colours, sharpening, mask;
    } rows[] = {{1, false, false, false}, {2, true, true, true}, {3, true, true, true},
                {4, true, false, true},   {6, true, false, true}, {5, true, false, true}, {0, false, false, false}};
    // The modes follow each other without a reset, so each has to replace the flags of the one
    // before. Going from 3 to 4, for example, drops the sharpening but keeps colours and mask, and
    // 0 clears all three.
    for (const auto& row : rows) {
        Context().HandleZoomAction(row.mode);
        EXPECT_EQ(Context().Mode(), row.mode);
        EXPECT_EQ(Context().ProcessColors(), row.colours) << row.mode;
        EXPECT_EQ(Context().ShaderSharpening(), row.sharpening) << row.mode;
        EXPECT_EQ(Context().ShowMaskLayer(), row.mask) << row.mode;
    }
}

TEST_F(HandlersGl, ZoomInIsIgnoredWhileNotAllowed)
{
    // The refusal must come before any side effect: mode, flags, zoomer and signal are all
    // expected untouched.
    Context().SetZoomInAllowed(false);
    QSignalSpy zooms(engine->GetSignaler(), &Signaler::SignalZoomAction);
    Context().HandleZoomAction(ModeZoomingIn);
    EXPECT_EQ(Context().Mode(), ModeShow);
    EXPECT_TRUE(Context().ShaderSharpening());
    EXPECT_FALSE(Renderer().GetZoomer().IsBusy());
    EXPECT_EQ(zooms.count(), 0);
}

TEST_F(HandlersGl, ZoomInFromTheEditorReloadsThePreviewInstead)
{
    // Crop mode uses the dual view, so the single view expected below has to be restored on the
    // way.
    Context().HandleZoomAction(ModeCrop);
    Context().HandleZoomAction(ModeEditor);
    Renderer().ShowFrame(2);
    QSignalSpy zooms(engine->GetSignaler(), &Signaler::SignalZoomAction);
    Context().HandleZoomAction(ModeZoomingIn);
    EXPECT_FALSE(Renderer().GetZoomer().IsBusy());
    EXPECT_FALSE(Renderer().View().IsDualView());
    EXPECT_EQ(Renderer().SourceCacheType(), int(PreviewImages));
    EXPECT_EQ(Renderer().CurrentIndex(), 2) << "SetSource(0) kept the frame";
    // The signal is still sent once, but with false, since no zoom was started.
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_FALSE(zooms.at(0).at(0).toBool());
}

TEST_F(HandlersGl, TheSpinAngleChoosesTheFrame)
{
    // With 36 frames a step is 2π/36, about 0.17453 radians. A negative angle counts forwards, so
    // -0.1745 gives frame 1, while +0.1745 wraps round to 35. Both angles fall just short of a
    // full step (0.9998), so cutting off the fraction would give 0 instead of 1.
    FillFrames(36);
    Context().HandleZoomAction(ModeShow);
    auto imageView = engine->GetHandlers()->GetImageView();
    for (const auto& [angle, frame] : {std::pair{0.0f, 0}, {-0.1745f, 1}, {0.1745f, 35}}) {
        imageView->SetAngle(angle);
        imageView->UpdateSpin(0.0f);
        EXPECT_EQ(Renderer().CurrentIndex(), frame) << angle;
    }
    // SetFrame must choose an angle that UpdateSpin turns back into the same frame.
    imageView->SetFrame(20);
    imageView->UpdateSpin(0.0f);
    EXPECT_EQ(Renderer().CurrentIndex(), 20);
}

TEST_F(HandlersGl, DraggingRightStepsBackwardsThroughTheFrames)
{
    auto imageView = engine->GetHandlers()->GetImageView();
    imageView->SetFrame(2);
    imageView->UpdateSpin(0.0f);
    ASSERT_EQ(Renderer().CurrentIndex(), 2);
    // The drag is 160 pixels at 0.01 radians each. With four frames a step is about 1.571 radians,
    // so 1.6 is 1.02 steps back from frame 2, and the nearest frame is 1.
    QMouseEvent press = Press(QPoint(100, 50));
    imageView->OnMousePress(&press);
    QMouseEvent move = Move(QPoint(100 + 160, 50)); // 1.6 radians: a quarter turn
    imageView->OnMouseMove(&move);
    imageView->UpdateSpin(1.0f);
    EXPECT_EQ(Renderer().CurrentIndex(), 1);
}

TEST_F(HandlersGl, ASpreadOfExactlyOneAndAHalfDoesNotZoom)
{
    auto imageView = engine->GetHandlers()->GetImageView();
    // The first update only sets the reference spread, here 100 pixels.
    QTouchEvent start = TwoFingers(QEvent::TouchUpdate, QPointF(100, 100), QPointF(200, 100));
    imageView->OnTouchUpdate(&start);
    // 225 - 75 = 150 pixels, a ratio of exactly 1.5, and the limit itself does not count as
    // passed.
    QTouchEvent exact = TwoFingers(QEvent::TouchUpdate, QPointF(75, 100), QPointF(225, 100));
    imageView->OnTouchUpdate(&exact);
    EXPECT_EQ(Context().Mode(), ModeShow);
    // 226 - 74 = 152 pixels, a ratio of 1.52, which starts the zoom and ends the pinch.
    QTouchEvent beyond = TwoFingers(QEvent::TouchUpdate, QPointF(74, 100), QPointF(226, 100));
    imageView->OnTouchUpdate(&beyond);
    EXPECT_EQ(Context().Mode(), ModeZoomingIn);
    EXPECT_FALSE(imageView->IsPinching());
}

TEST_F(HandlersGl, ARightPressPansWhenZoomedAndNeverSpins)
{
    auto imageView = engine->GetHandlers()->GetImageView();
    QMouseEvent right = Press(QPoint(100, 50), Qt::RightButton);
    // The same event goes to both handlers directly: the view handler must ignore the right
    // button, while the pan handler begins a drag with it.
    imageView->OnMousePress(&right);
    EXPECT_FALSE(imageView->IsDragging());
    auto pan = engine->GetHandlers()->GetZoomedPan();
    pan->OnMousePress(&right);
    EXPECT_TRUE(pan->IsDragging());
}

} // namespace
