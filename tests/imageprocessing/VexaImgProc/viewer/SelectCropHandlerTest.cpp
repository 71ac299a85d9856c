/*
 * Drives the crop handler with real mouse events and checks the selection it ends up with, in view
 * pixels with inclusive corners. Show must come first in a test: it builds the view, the handler
 * and the transform's sizes. Select then sets the transform's crop and copies it to the handler;
 * in a drag the handler changes its selection and the transform's crop has to follow, which
 * ExpectCropFollows compares. Handles 0 to 3 are the corners and 4 to 7 the middles of the edges.
 */
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "render/multiview/MultiView.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/imageprocessing/VexaImgProc/viewer/ViewerGlFixture.h"

#include <QTest>

using namespace VexaImgProc;

namespace {

// The crop handler in the only view of a shown render widget; mouse input
// goes through the render window as an operator's would.
class CropHandlerGl : public viewertest::ViewerGl
{
protected:
    void Show(QSize viewSize, QSize imageSize)
    {
        widget = manager->GetWidget();
        widget->resize(viewSize);
        widget->show();
        QElapsedTimer waited;
        waited.start();
        // Showing a window is asynchronous, so events are processed until it is exposed at the
        // wanted size, for at most ten seconds; the assertion below reports a size that never
        // came.
        while ((!widget->Window()->isExposed() || widget->GetPixelSize() != viewSize) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(widget->GetPixelSize(), viewSize) << "the test needs device pixel ratio 1";
        auto* multiView = dynamic_cast<VexaRender::MultiViewImp*>(manager->GetMultiView());
        ASSERT_TRUE(multiView);
        panel = std::dynamic_pointer_cast<VexaRender::MultiViewPanel>(multiView->CreatePanel());
        ASSERT_TRUE(panel);
        panel->SetColumns(1);
        auto view = panel->AddView();
        multiView->SetActivePanel(panel);
        panel->LayoutView(0);
        // The view has to fill the window: the tests use the same numbers as window positions for
        // the mouse and as view pixels for the selection.
        ASSERT_EQ(QSize(view->GetWidth(), view->GetHeight()), viewSize);

        engine->SetRenderWidget(widget);
        handler = std::make_shared<SelectCropHandler>(engine.get());
        view->SetEventHandler(handler);
        transform().SetCropHandler(handler.get());
        // Both sizes are needed before the first Select, which turns view pixels into parts of the
        // picture through them.
        transform().SetViewSize(viewSize.width(), viewSize.height());
        transform().SetImageSize(imageSize.width(), imageSize.height());
    }
    void ReleaseGlObjects() override
    {
        // The handler was built on the engine's raw pointer, and TearDown destroys the engine
        // right after this call.
        handler.reset();
        panel.reset();
        if (widget)
            widget->hide();
    }

    ImageTransform& transform() { return engine->GetTransform(); }
    // Puts the selection at these view pixels (inclusive corners).
    void Select(QRect rect)
    {
        // The crop is stored as parts of the picture and goes back to pixels in the handler, so
        // tests assert the resulting Selection where the exact pixels matter.
        transform().SetCropRect(transform().WidgetToNormalizedRect(rect));
        Sync();
    }
    void Sync() { handler->SetNormalizedSelection(transform().GetCropRect()); }

    void Press(QPoint at) { QTest::mousePress(widget->Window(), Qt::LeftButton, Qt::NoModifier, at); }
    void Move(QPoint at) { QTest::mouseMove(widget->Window(), at); }
    void Release(QPoint at) { QTest::mouseRelease(widget->Window(), Qt::LeftButton, Qt::NoModifier, at); }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        Move(to);
        Release(to);
    }
    // The transform's crop is the published selection.
    void ExpectCropFollows()
    {
        const QRectF expected = transform().WidgetToNormalizedRect(handler->Selection());
        EXPECT_NEAR(transform().GetCropRect().left(), expected.left(), 1e-9);
        EXPECT_NEAR(transform().GetCropRect().bottom(), expected.bottom(), 1e-9);
        EXPECT_NEAR(transform().GetCropRect().width(), expected.width(), 1e-9);
    }

    VexaRender::RenderWidget* widget = nullptr;
    std::shared_ptr<VexaRender::MultiViewPanel> panel;
    std::shared_ptr<SelectCropHandler> handler;
};

} // namespace

TEST_F(CropHandlerGl, HandlesGrabWithinSixteenPixelsAndTheLowerIndexWinsATie)
{
    Show(QSize(300, 200), QSize(600, 400));
    // The image has the view's 3:2 shape, so the picture fills it without bars.
    ASSERT_EQ(handler->PictureRect(), QRect(QPoint(0, 0), QPoint(299, 199)));
    Select(QRect(QPoint(100, 60), QPoint(200, 160)));
    ASSERT_EQ(handler->Selection(), QRect(QPoint(100, 60), QPoint(200, 160)));

    struct Case
    {
        QPoint at;
        int grabbed;
    };
    // Distances are straight lines: 9 across and 12 down make 15, which grabs, while 16 does not.
    // The presses that miss are released without a move and must leave the selection alone, as
    // later cases use its handles.
    const Case cases[] = {
        {{100 - 9, 60 - 12}, 0},  // 15 from the top-left corner
        {{100, 60 - 16}, -1},     // exactly 16
        {{200 + 12, 160 + 9}, 3}, // 15 from the bottom-right corner
        {{200 + 16, 160}, -1},
        {{150, 60 + 15}, 4},      // the top edge's middle
    };
    for (const Case& c : cases) {
        Press(c.at);
        EXPECT_EQ(handler->GrabbedHandle(), c.grabbed) << c.at.x() << "," << c.at.y();
        Release(c.at);
        EXPECT_EQ(handler->GrabbedHandle(), -1);
    }

    // Corner 0 and the top middle 10 pixels apart: a point between them is
    // as near to both.
    Select(QRect(QPoint(100, 60), QPoint(120, 100)));
    // 5 across and 3 down from both (100, 60) and (110, 60).
    Press(QPoint(105, 63));
    EXPECT_EQ(handler->GrabbedHandle(), 0);
    Release(QPoint(105, 63));
}

TEST_F(CropHandlerGl, DraggingKeepsSixteenPixelsAndTheCropFollowsEveryMove)
{
    Show(QSize(300, 200), QSize(600, 400));
    Select(QRect(QPoint(100, 60), QPoint(200, 160)));
    Press(QPoint(100, 110)); // the left edge's middle
    ASSERT_EQ(handler->GrabbedHandle(), 5);
    Move(QPoint(130, 110));
    EXPECT_EQ(handler->Selection().left(), 130);
    ExpectCropFollows();
    Move(QPoint(290, 110));
    // The pointer is 90 pixels past the right edge, but the left edge stops 16 short of it, at
    // 184, and does not cross over.
    EXPECT_EQ(handler->Selection().left(), 200 - 16);
    ExpectCropFollows();
    Release(QPoint(290, 110));

    // Moving the whole rectangle stops at the picture's edges at its size.
    Select(QRect(QPoint(100, 60), QPoint(200, 160)));
    Press(QPoint(150, 120));
    Move(QPoint(400, 130));
    // The pointer went 250 right and 10 down; the left edge would be at 350, so it stops at 199,
    // where the right edge meets 299.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(199, 70), QPoint(299, 170)));
    ExpectCropFollows();
    Move(QPoint(100, -100));
    // Moves count from the last pointer position, not from the press: 199 minus 300 is below zero,
    // so the left edge stops at 0. Counted from the press it would be at 50.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(0, 0), QPoint(100, 100)));
    Release(QPoint(100, -100));
    ExpectCropFollows();
}

TEST_F(CropHandlerGl, NewRectanglesOutsideThePictureOrTooSmallChangeNothing)
{
    Show(QSize(300, 200), QSize(300, 300)); // a square picture between bars
    const QRect picture = handler->PictureRect();
    // The 300 by 300 image is scaled to the view's height of 200, which leaves bars of 50 pixels
    // at the left and right.
    ASSERT_EQ(picture.width(), 200);
    ASSERT_EQ(picture.left(), 50);
    Select(QRect(QPoint(100, 40), QPoint(160, 100)));
    const QRect before = handler->Selection();
    const QRectF crop = transform().GetCropRect();

    Drag(QPoint(10, 150), QPoint(40, 190)); // in the left bar
    EXPECT_EQ(handler->Selection(), before);
    EXPECT_EQ(transform().GetCropRect(), crop);

    // The press is about 28 pixels from the nearest handle, so it starts a new rectangle. A drawn
    // one must be wider than 16, whereas dragging an edge may shrink a selection to exactly 16.
    Drag(QPoint(180, 120), QPoint(180 + 16, 120 + 40)); // 16 wide: not enough
    EXPECT_EQ(handler->Selection(), before);
    Drag(QPoint(180, 120), QPoint(180 + 17, 120 + 40));
    EXPECT_EQ(handler->Selection(), QRect(QPoint(180, 120), QPoint(197, 160)));
    ExpectCropFollows();
}

TEST_F(CropHandlerGl, AspectDragsAndSmallestRatioRectangle)
{
    Show(QSize(300, 200), QSize(600, 400));
    Select(QRect(QPoint(200, 100), QPoint(260, 140)));
    handler->SetAspect(true, 3, 2);
    const QRect before = handler->Selection();
    // QRect's width counts both end pixels, so 200 to 260 is 61; the ratio applies to the distance
    // between the corners.
    ASSERT_EQ(before.width() - 1, 60);
    ASSERT_EQ(before.height() - 1, 40) << "already 3:2";

    // Up to the top: 140 pixels high would need 210 wide from x 200.
    Press(QPoint(260, 100));
    ASSERT_EQ(handler->GrabbedHandle(), 1);
    Move(QPoint(280, -50));
    // The top stops at 0, and the 210 pixels of width would end at 410, beyond the picture's 299.
    // Such a move is dropped whole, but the drag goes on and the next move can still fit.
    EXPECT_EQ(handler->Selection(), before);
    Move(QPoint(280, 90)); // 50 high: 75 wide fits
    // The height decides: 50 times 3/2 puts the right edge at 275, although the pointer is at 280.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(200, 90), QPoint(275, 140)));
    Release(QPoint(280, 90));

    // 1:1 drawn from 5 pixels left of the picture's right edge.
    handler->SetAspect(true, 1, 1);
    Select(QRect(QPoint(20, 20), QPoint(80, 80)));
    Drag(QPoint(299 - 5, 150), QPoint(299 - 2, 153));
    // With a ratio set, a drawing that is too small is not dropped but grows to 16 by 16. From x
    // 294 that would end at 310, so it is shifted left to end at 299.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(299 - 16, 150), QPoint(299, 166)));
    ExpectCropFollows();
}

TEST_F(CropHandlerGl, SetAspectFitsTheSelectionOrFallsBackToACorner)
{
    Show(QSize(800, 400), QSize(800, 400));
    Select(QRect(QPoint(10, 10), QPoint(310, 310)));
    EXPECT_FALSE(handler->AspectChangesHeight(1, 1));
    EXPECT_TRUE(handler->AspectChangesHeight(16, 9));
    handler->SetAspect(true, 16, 9);
    // The selection grows to the ratio: the height of 300 stays and the width becomes 300 times
    // 16/9, rounded to 533.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(10, 10), QPoint(10 + 533, 310)));

    // From x 500 the 533 pixels do not fit: the right edge is the picture's.
    handler->SetAspect(true, 3, 2);
    Select(QRect(QPoint(500, 10), QPoint(800 - 1 - 1, 310)));
    const QRectF fitted = handler->SetAspect(true, 16, 9);
    const QRect s = handler->Selection();
    EXPECT_TRUE(handler->PictureRect().contains(s.bottomRight()));
    EXPECT_EQ(s.right(), 799);
    // The width left is 299, so the height shrinks from 300 to 168.
    EXPECT_EQ(s.bottom() - s.top(), int(std::lround(9.0 / 16 * (799 - 500))));
    EXPECT_FALSE(fitted.isEmpty());

    Select(QRect(QPoint(10, 10), QPoint(310, 210)));
    EXPECT_FALSE(handler->AspectChangesHeight(3, 2));
    EXPECT_TRUE(handler->SetAspect(false, 3, 2).isEmpty());
    EXPECT_FALSE(handler->UsesAspect());
    EXPECT_TRUE(handler->SetAspect(true, 0, 2).isEmpty()) << "numbers below 1 are ignored";
    EXPECT_FALSE(handler->UsesAspect());

    // Through the transform: a ratio the selection has changes nothing.
    transform().SetCropAspect(true, 3, 2);
    // The selection is 300 by 200, already 3:2, so the transform does not even switch the ratio
    // on.
    EXPECT_FALSE(transform().Current().useCropAspect);
    transform().SetCropAspect(true, 1, 1);
    EXPECT_TRUE(transform().Current().useCropAspect);
    // Here the width of 300 stays and the height grows from 200 to 300.
    EXPECT_EQ(handler->Selection(), QRect(QPoint(10, 10), QPoint(310, 310)));
    transform().SwapCropAspect();
    EXPECT_EQ(handler->AspectWidth(), 1);
}

TEST_F(CropHandlerGl, CursorShowsWhatAPressWouldDo)
{
    Show(QSize(300, 200), QSize(600, 400));
    Select(QRect(QPoint(100, 60), QPoint(200, 160)));
    for (int index = 0; index < SelectCropHandler::HandleCount; ++index) {
        Move(handler->Handle(index));
        EXPECT_EQ(widget->cursor().shape(), SelectCropHandler::HandleCursor(index)) << index;
    }
    // Qt's cursor shapes as plain numbers, so the table does not lean on HandleCursor: 8 and 7 are
    // the two diagonals for the corners, 5 is vertical and 6 horizontal for the edges.
    const int expected[] = {8, 7, 7, 8, 5, 6, 6, 5};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(SelectCropHandler::HandleCursor(index), expected[index]);
    Move(QPoint(150, 120));
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeAllCursor);
    Move(QPoint(20, 20));
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}
