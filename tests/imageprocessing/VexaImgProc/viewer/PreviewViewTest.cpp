/*
 * Draws a preview view in a real render widget and checks it by reading pixels back. SetUp builds
 * the view once the base fixture has made a GL context current; ShowPhoto lays out one panel or
 * two and hands over a photo; RenderFrame draws; the tests then compare pixels from ReadSurface
 * with expected colours at points found through ViewRect. View 1 is the single panel, views 2 and
 * 3 are the left and right of the dual one. A read shows the frame last drawn, so a change of
 * state needs a RenderFrame before the next read.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "render/multiview/MultiView.h"
#include "render/surface/RenderSurface.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/imageprocessing/VexaImgProc/viewer/ViewerGlFixture.h"

#include <QDir>

using namespace VexaImgProc;

namespace {

// Three different channel values, so swapped red and blue would show, and neither white, black nor
// grey, so the photo cannot pass for a frame, border or grid line.
const QColor kPhoto(100, 150, 200);

// A preview view in a shown render widget, rendered a frame at a time.
class PreviewViewGl : public viewertest::ViewerGl
{
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        // A skip or failed assertion in the base SetUp returns from that function only, so it has
        // to be looked up here; after a skip the manager is still null.
        if (IsSkipped() || HasFatalFailure())
            return;
        widget = manager->GetWidget();
        ShowWidget(widget, QSize(400, 200));
        if (HasFatalFailure())
            return;
        view = std::make_unique<PreviewView>(engine.get(), manager);
        view->Init();
        view->SetSharpen(false);
    }
    void ReleaseGlObjects() override
    {
        // TearDown calls this before it destroys the engine and the managers, whose raw pointers
        // the view was given. It also runs after a skipped SetUp, when widget is still null.
        view.reset();
        if (widget)
            widget->hide();
    }

    // Shows the panel, lays it out, sizes the scenes to it and draws the
    // photo into them.
    void ShowPhoto(bool dual, const cv::Mat& photo)
    {
        view->SetDualView(dual);
        RenderFrame();
        view->ResizeToViews();
        // The transform learns the photo's size separately from its pixels: the crop frame is
        // placed by this size, while the photo itself is drawn even when it is zero.
        engine->GetTransform().SetImageSize(photo.cols, photo.rows);
        ASSERT_TRUE(view->SetImage(photo));
        view->ClearOverlay();
        RenderFrame();
    }

    void RenderFrame()
    {
        manager->SetUpdateMode(VexaRender::OnDemand);
        manager->StartRendering();
        manager->RequestUpdate();
        // Delivers just the posted frame request, so the frame is drawn before this returns and
        // not at a later turn of the event loop.
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), VexaRender::RenderSurface::FrameRequestEvent());
    }

    QImage ReadSurface() { return ViewerGl::ReadSurface(widget->GetPixelSize()); }

    QRect ViewRect(int number)
    {
        // Counted from the top of the surface, as ReadSurface returns its rows; hence GetTop.
        auto v = view->View(number);
        return QRect(v->GetX(), v->GetTop(), v->GetWidth(), v->GetHeight());
    }

    VexaRender::RenderWidget* widget = nullptr;
    std::unique_ptr<PreviewView> view;
};

cv::Mat Flat(QColor colour, int width = 64, int height = 32)
{
    // OpenCV takes rows before columns and keeps the channels as blue, green, red, so both orders
    // are turned round here.
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(colour.blue(), colour.green(), colour.red()));
}

// Runs of frame-line pixels (pure white or black) along a row or column.
int LineRuns(const QImage& shot, QPoint from, QPoint to)
{
    // Counts the changes from photo to line, not the line pixels: white, black, photo, white gives
    // 2, since touching white and black pixels are one line. The two points must differ, as their
    // distance is the divisor.
    int runs = 0;
    bool inLine = false;
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        const QColor c(shot.pixel(p));
        const bool line = c == Qt::white || c == Qt::black;
        runs += line && !inLine;
        inLine = line;
    }
    return runs;
}

// The colour at x or one pixel either side equals `colour`: Qt's OpenGL
// paint engine may put aliased vertical lines one pixel off.
bool NearColumn(const QImage& shot, int x, int y, QColor colour)
{
    for (int dx : {0, -1, 1})
        if (x + dx >= 0 && x + dx < shot.width() && QColor(shot.pixel(x + dx, y)) == colour)
            return true;
    return false;
}

} // namespace

TEST_F(PreviewViewGl, LayerIndicesOutsideTheFourChangeNothing)
{
    const auto snapshot = [&] {
        std::vector<QRgb> colours;
        for (int k = 0; k < PreviewView::LayerCount; ++k)
            colours.insert(colours.end(), {view->LayerKey(k).rgba(), view->LayerDisplay(k).rgba()});
        return colours;
    };
    const auto before = snapshot();
    // 4 and -1 are the nearest indices on either side of the valid 0 to 3. The snapshot holds the
    // key and display colour of each layer, so a write that landed on a neighbour would show.
    EXPECT_FALSE(view->SetLayerColors(4, Qt::green, Qt::green, true));
    EXPECT_FALSE(view->SetLayerColors(-1, Qt::green, Qt::green, true));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(view->LayerKey(0), QColor(0, 0, 0, 0)) << "off until enabled";
    EXPECT_EQ(view->LayerDisplay(1), QColor(Qt::red));
    EXPECT_TRUE(view->SetLayerColors(3, Qt::green, Qt::yellow, true));
    EXPECT_EQ(view->LayerKey(3).alpha(), 255);
}

TEST_F(PreviewViewGl, EnabledLayersFlagExactColoursInEveryView)
{
    // Left half pure black, right half red 1 of 255.
    cv::Mat photo = Flat(Qt::black);
    // Red 1 is the smallest possible step away from the black key, so a match with any tolerance
    // would turn this half blue too.
    photo(cv::Rect(32, 0, 32, 32)).setTo(cv::Scalar(0, 0, 1));
    ASSERT_TRUE(view->SetLayerColors(0, Qt::black, Qt::blue, true));
    for (bool dual : {false, true}) {
        ShowPhoto(dual, photo);
        if (dual) { // scene B has its own textures
            view->SetImage(photo);
            RenderFrame();
        }
        const QImage shot = ReadSurface();
        for (int number : dual ? std::vector<int>{2, 3} : std::vector<int>{1}) {
            const QRect r = ViewRect(number);
            ASSERT_GT(r.width(), 20) << number;
            // A quarter and three quarters across are the middles of the two halves. A third of
            // the way down keeps off the horizontal grid line that view 2 has at a quarter of its
            // height.
            const QPoint black(r.left() + r.width() / 4, r.top() + r.height() / 3);
            const QPoint nearBlack(r.left() + r.width() * 3 / 4, r.top() + r.height() / 3);
            EXPECT_EQ(QColor(shot.pixel(black)), QColor(Qt::blue)) << "view " << number;
            EXPECT_EQ(QColor(shot.pixel(nearBlack)), QColor(1, 0, 0)) << "view " << number;
        }
    }

    // The loop ends on the dual panel, so view 2 is on screen. The image is not set again: one new
    // frame must be enough to bring the black back.
    ASSERT_TRUE(view->SetLayerColors(0, Qt::black, Qt::blue, false));
    EXPECT_EQ(view->LayerDisplay(0), QColor(Qt::blue)) << "colours kept";
    RenderFrame();
    const QRect r = ViewRect(2);
    EXPECT_EQ(QColor(ReadSurface().pixel(r.left() + r.width() / 4, r.top() + r.height() / 3)), QColor(Qt::black));
}

TEST_F(PreviewViewGl, CropFrameGuidesGridAndBorderOverTheViews)
{
    engine->GetTransform().SetCropRect(QRectF(0.25, 0.25, 0.5, 0.5));
    view->Overlay().SetGuides(2, 2);
    ShowPhoto(true, Flat(kPhoto, 200, 200));
    view->SetImage(Flat(kPhoto, 200, 200));
    RenderFrame();
    QImage dual = ReadSurface();
    ASSERT_TRUE(dual.save(QDir::current().filePath(QStringLiteral("preview-dual.png"))));

    // The right view: the whole photo, the crop frame over it.
    const QRect right = ViewRect(3);
    const QRect frame = engine->GetTransform()
                            .NormalizedToWidgetRect(engine->GetTransform().GetCropRect())
                            .translated(right.topLeft())
                            .translated(1, 0);
    ASSERT_GT(frame.width(), 40);
    // Two guides make three cells, so a sixth of the frame is the middle of the first cell. A scan
    // along that row crosses the upright guides only, and starting 2 pixels inside keeps the
    // frame's own edges out of the count.
    const int cellRowY = frame.top() + frame.height() / 6;
    const int cellColumnX = frame.left() + frame.width() / 6;
    EXPECT_EQ(LineRuns(dual, QPoint(frame.left() + 2, cellRowY), QPoint(frame.right() - 2, cellRowY)), 2)
        << "2 guide columns: 3 cells";
    EXPECT_EQ(LineRuns(dual, QPoint(cellColumnX, frame.top() + 2), QPoint(cellColumnX, frame.bottom() - 2)), 2);
    EXPECT_EQ(QColor(dual.pixel(frame.center())), kPhoto) << "inside the crop: the photo as it is";
    // Ten pixels outside the frame's corner but still on the photo; its green of 150 must fall
    // below 110.
    const QColor shaded(dual.pixel(frame.left() - 10, frame.top() - 10));
    EXPECT_LT(shaded.green(), kPhoto.green() - 40) << "outside the crop: shaded";
    EXPECT_TRUE(NearColumn(dual, right.left(), right.center().y(), Qt::black)) << "border";
    EXPECT_EQ(QColor(dual.pixel(right.center().x(), right.bottom())), QColor(Qt::black)) << "border";

    // The left view: the quarter grid, no crop frame.
    const QRect left = ViewRect(2);
    EXPECT_TRUE(NearColumn(dual, left.left() + left.width() / 2, left.top() + 5, Qt::darkGray));
    EXPECT_EQ(QColor(dual.pixel(left.left() + 5, left.top() + left.height() / 4)), QColor(Qt::darkGray));
    EXPECT_EQ(QColor(dual.pixel(left.left() + left.width() / 4 + 3, left.top() + left.height() / 4 + 3)), kPhoto);

    // Without image sizes the transform maps nothing: no crop frame.
    engine->GetTransform().SetImageSize(0, 0);
    RenderFrame();
    const QImage noFrame = ReadSurface();
    // The same points as before: the shaded one has the plain photo colour again, and the row that
    // crossed two guides crosses none.
    EXPECT_EQ(QColor(noFrame.pixel(frame.left() - 10, frame.top() - 10)), kPhoto);
    EXPECT_EQ(LineRuns(noFrame, QPoint(frame.left() + 2, cellRowY), QPoint(frame.right() - 2, cellRowY)), 0);

    // The single panel: only the border.
    engine->GetTransform().SetImageSize(200, 200);
    ShowPhoto(false, Flat(kPhoto, 200, 200));
    const QImage single = ReadSurface();
    ASSERT_TRUE(single.save(QDir::current().filePath(QStringLiteral("preview-single.png"))));
    const QRect only = ViewRect(1);
    // The rows at a quarter and at half the height are where a quarter grid would lie; the first
    // and last rows check that the border is no thicker than its one line.
    for (int y : {only.top() + 1, only.top() + only.height() / 4, only.center().y(), only.bottom() - 1})
        for (int x = only.left() + 2; x < only.right() - 2; ++x)
            ASSERT_EQ(QColor(single.pixel(x, y)), kPhoto) << x << "," << y;
    EXPECT_TRUE(NearColumn(single, only.right(), only.center().y(), Qt::black));
    EXPECT_EQ(QColor(single.pixel(only.center().x(), only.top())), QColor(Qt::black));
    EXPECT_EQ(QColor(single.pixel(only.center().x(), only.bottom())), QColor(Qt::black));
}
