/*
 * Draws small synthetic frames with a VideoWidget in a real OpenGL window and compares pixels of
 * the grabbed picture. The pass-through table shows Y, U and V as red, green and blue, so an
 * expected colour is simply the three plane bytes. Tests show the widget, hand it video info, a
 * table source and a frame in varying order, and call Grab to draw and read back. The renderer's
 * build count tells whether a change made it build again. Without a display the tests are skipped.
 */
#include "widgets/videowidget/VideoWidget.h"

#include "SyntheticFrames.h"
#include "video/engine/IVideo.h"
#include "video/engine/VideoFragment.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using vexawidgets::VideoWidget;
using vvideo::PlaneVideoFrame;

namespace {

// In a 200-pixel window each frame pixel covers 25 screen pixels. The probes at 50 and 150 sit in
// the middle of a half, where neighbouring frame pixels are equal and smoothing cannot change the
// value.
constexpr int Side = 8;
// All different, so swapped planes or halves give a wrong colour.
constexpr uint8_t YLeft = 40, YRight = 200, UTop = 60, UBottom = 180, VAll = 150;

// An 8 x 8 frame: Y dark on the left and bright on the right, U low in the
// top half and high in the bottom half, V constant; lines padded.
std::shared_ptr<PlaneVideoFrame> YuvFrame(int format)
{
    auto frame = std::make_shared<PlaneVideoFrame>(Side, Side, format);
    // Lines are 11 bytes long for 8 pixels, and Plane fills the rest with 0xEE. Reading them as if
    // they were packed would shift each row and bring the filler into the picture.
    frame->AddPlane(Plane(Side, Side, 1, Side + 3, [](int x, int) {
                        return std::vector<uint8_t>{x < Side / 2 ? YLeft : YRight};
                    }),
                    Side + 3);
    // Chroma is 4 x 4 for format 1, 4 x 8 for format 2 and 8 x 8 for format 3; formats 5 and 6
    // also get 4 x 4.
    const int chromaW = format == 3 ? Side : Side / 2;
    const int chromaH = format == 2 || format == 3 ? Side : Side / 2;
    // Here U and V alternate in one plane, U first, so the frame is complete with two planes. A
    // line has 4 * 2 + 6 = 14 bytes.
    if (format == 6) {
        frame->AddPlane(Plane(chromaW, chromaH, 2, chromaW * 2 + 6, [&](int, int y) {
                            return std::vector<uint8_t>{y < chromaH / 2 ? UTop : UBottom, VAll};
                        }),
                        chromaW * 2 + 6);
        return frame;
    }
    // U has padded lines and V below has none, so the line size must be taken from each plane
    // separately.
    frame->AddPlane(Plane(chromaW, chromaH, 1, chromaW + 5, [&](int, int y) {
                        return std::vector<uint8_t>{y < chromaH / 2 ? UTop : UBottom};
                    }),
                    chromaW + 5);
    frame->AddPlane(Plane(chromaW, chromaH, 1, chromaW, [](int, int) { return std::vector<uint8_t>{VAll}; }),
                    chromaW);
    // Format 5 has a fourth plane of full size. At 255 throughout it must leave the colours as
    // they are.
    if (format == 5)
        frame->AddPlane(Plane(Side, Side, 1, Side, [](int, int) { return std::vector<uint8_t>{255}; }), Side);
    return frame;
}

// Quadrants of distinct brightness: top-left 10, top-right 60, bottom-left
// 110, bottom-right 160 (4:4:4).
std::shared_ptr<PlaneVideoFrame> QuadrantFrame()
{
    auto frame = std::make_shared<PlaneVideoFrame>(Side, Side, 3);
    frame->AddPlane(Plane(Side, Side, 1, Side, [](int x, int y) {
                        // The column adds 50 and the row adds 100, so the bottom-right quadrant is
                        // 10 + 50 + 100 = 160.
                        return std::vector<uint8_t>{uint8_t(10 + (x >= Side / 2 ? 50 : 0) + (y >= Side / 2 ? 100 : 0))};
                    }),
                    Side);
    // U and V are constant, so only the red channel tells the quadrants apart.
    for (int i = 0; i < 2; ++i)
        frame->AddPlane(Plane(Side, Side, 1, Side, [](int, int) { return std::vector<uint8_t>{128}; }), Side);
    return frame;
}

// Left half (10, 20, 30), right half (200, 100, 50), stored blue first, in
// lines that are no whole number of pixels long.
std::shared_ptr<PlaneVideoFrame> BgrFrame()
{
    auto frame = std::make_shared<PlaneVideoFrame>(Side, Side, 8);
    // A line is 29 bytes, no multiple of 3. OpenGL's row length counts pixels and cannot express
    // that.
    frame->AddPlane(Plane(Side, Side, 3, Side * 3 + 5, [](int x, int) {
                        return x < Side / 2 ? std::vector<uint8_t>{30, 20, 10} : std::vector<uint8_t>{50, 100, 200};
                    }),
                    Side * 3 + 5);
    return frame;
}

// Left half transparent red, right half opaque (10, 200, 30); alpha first.
std::shared_ptr<PlaneVideoFrame> ArgbFrame()
{
    auto frame = std::make_shared<PlaneVideoFrame>(Side, Side, 9);
    frame->AddPlane(Plane(Side, Side, 4, Side * 4, [](int x, int) {
                        // The hidden half is full red, so alpha that is ignored or read from the
                        // wrong byte shows up at once.
                        return x < Side / 2 ? std::vector<uint8_t>{0, 255, 0, 0}
                                            : std::vector<uint8_t>{255, 10, 200, 30};
                    }),
                    Side * 4);
    return frame;
}

::testing::AssertionResult PixelIs(const QImage& image, int x, int y, QColor expected, int tolerance = 1)
{
    const QColor actual = image.pixelColor(x, y);
    // Alpha is not compared. The default tolerance of 1 per channel allows for rounding in the
    // drawing; checks for an untouched white background pass 0.
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << actual.red() << ", "
                                         << actual.green() << ", " << actual.blue() << "), expected ("
                                         << expected.red() << ", " << expected.green() << ", " << expected.blue()
                                         << ")";
}

// The checkerboard under transparent pixels: 10-pixel cells counted from
// the bottom-left of the window, white and grey 0.7.
QColor Checker(int x, int y, int height)
{
    const int cx = int(std::floor((x + 0.5) / 10.0)) % 2;
    // Image rows count from the top and cells from the bottom, hence the flip; 0.5 moves to the
    // pixel centre. For x = 0, y = 0 and height 200 the row cell is 19, so c is 1 and the cell is
    // white. At x = 10 the sum is 20, c is 0 and the cell is grey 179.
    const int c = (int(std::floor((height - 1 - y + 0.5) / 10.0)) + cx) % 2;
    const int grey = c == 1 ? 255 : int(0.7 * 255 + 0.5);
    return QColor(grey, grey, grey);
}

class VideoWidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    }

    // The default window is square like the 8 x 8 frames, so these fill it without bands. A
    // failing ASSERT leaves only this helper and not the test that called it.
    void Show(int width = 200, int height = 200)
    {
        widget = std::make_unique<VideoWidget>();
        widget->resize(width, height);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }

    QImage Grab()
    {
        // grabFramebuffer draws the widget anew, so the image shows the state set just before the
        // call. Readiness is checked afterwards for the same reason.
        QImage image = widget->grabFramebuffer();
        EXPECT_TRUE(widget->IsGlReady());
        return image;
    }

    void ExpectYuvQuadrants(const QImage& image)
    {
        // The table passes the bytes through, so top-left must be (40, 60, 150) and bottom-right
        // (200, 180, 150).
        EXPECT_TRUE(PixelIs(image, 50, 50, QColor(YLeft, UTop, VAll)));
        EXPECT_TRUE(PixelIs(image, 150, 50, QColor(YRight, UTop, VAll)));
        EXPECT_TRUE(PixelIs(image, 50, 150, QColor(YLeft, UBottom, VAll)));
        EXPECT_TRUE(PixelIs(image, 150, 150, QColor(YRight, UBottom, VAll)));
    }

    std::unique_ptr<VideoWidget> widget;
};

TEST_F(VideoWidgetFixture, PlanarAndTwoPlaneFramesGoThroughTheTable)
{
    Show();
    widget->SetVideoInfo(FixedVideoInfo(Side, Side, 0));
    widget->SetLutSource(PassThroughTable());
    // Small chroma planes, full-size ones, a fourth plane and interleaved chroma must all give the
    // same picture. One widget takes them in turn, so the change from one layout to the next is
    // covered too.
    for (int format : {1, 3, 5, 6}) {
        SCOPED_TRACE(format);
        widget->OnNewFrameReady(YuvFrame(format));
        ExpectYuvQuadrants(Grab());
    }
}

TEST_F(VideoWidgetFixture, Switching420To422KeepsTheProgramAndReallocatesChroma)
{
    Show();
    widget->SetVideoInfo(FixedVideoInfo(Side, Side, 0));
    widget->SetLutSource(PassThroughTable());
    widget->OnNewFrameReady(YuvFrame(1));
    ExpectYuvQuadrants(Grab());
    // Read after a grab, so the first build is already counted.
    const int builds = widget->Renderer().BuildCount();
    widget->OnNewFrameReady(YuvFrame(2));
    ExpectYuvQuadrants(Grab());
    // The chroma planes grew from 4 x 4 to 4 x 8. A correct picture with an unchanged count means
    // that new sizes were taken up without another build.
    EXPECT_EQ(widget->Renderer().BuildCount(), builds);
}

TEST_F(VideoWidgetFixture, PackedFramesNeedNoTableButATableSource)
{
    Show();
    widget->SetVideoInfo(FixedVideoInfo(Side, Side, 0));
    widget->SetLutSource(PassThroughTable());

    widget->OnNewFrameReady(BgrFrame());
    QImage image = Grab();
    // The bytes are stored as 30, 20, 10 and must come out in reverse order.
    EXPECT_TRUE(PixelIs(image, 50, 100, QColor(10, 20, 30)));
    EXPECT_TRUE(PixelIs(image, 150, 100, QColor(200, 100, 50)));

    // Same plane count, another program.
    widget->OnNewFrameReady(ArgbFrame());
    image = Grab();
    EXPECT_TRUE(PixelIs(image, 150, 100, QColor(10, 200, 30)));
    // The columns stay below 100, in the transparent half. Pairs such as 9 and 10 lie on both
    // sides of a cell edge, so a pattern shifted by one pixel fails.
    for (int y : {0, 5, 9, 10, 15, 20, 31, 47, 99, 120, 199})
        for (int x : {0, 9, 10, 19, 25, 60, 80})
            EXPECT_TRUE(PixelIs(image, x, y, Checker(x, y, 200)));
}

TEST_F(VideoWidgetFixture, AFrameWithoutTableIsKeptUntilATableArrives)
{
    Show();
    widget->SetVideoInfo(FixedVideoInfo(Side, Side, 0));
    widget->OnNewFrameReady(YuvFrame(1));
    QImage image = Grab();
    // Plain white with no tolerance: nothing of the frame is drawn yet.
    EXPECT_TRUE(PixelIs(image, 50, 50, Qt::white, 0));
    EXPECT_TRUE(PixelIs(image, 150, 150, Qt::white, 0));
    // No second frame is sent, so the picture below can only come from the one that was kept.
    widget->SetLutSource(PassThroughTable());
    ExpectYuvQuadrants(Grab());
}

TEST_F(VideoWidgetFixture, LayoutsItCannotUploadDrawNothing)
{
    Show();
    widget->SetLutSource(PassThroughTable());
    // Each pair is a plane count and a format. Format 1, for one, is drawn elsewhere with three
    // planes and is refused here with four and with five.
    for (auto [planes, format] : {std::pair{3, 4}, std::pair{4, 1}, std::pair{1, 0}, std::pair{5, 1}}) {
        auto frame = std::make_shared<PlaneVideoFrame>(Side, Side, format);
        // Each plane has room for 8 x 8 pixels of four bytes, so it is the layout that is refused
        // and not a short buffer.
        for (int i = 0; i < planes; ++i)
            frame->AddPlane(std::vector<uint8_t>(Side * Side * 4, 90), Side * 4);
        widget->OnNewFrameReady(frame);
        EXPECT_TRUE(PixelIs(Grab(), 100, 100, Qt::white, 0)) << planes << " planes, format " << format;
    }
}

TEST_F(VideoWidgetFixture, FitsTheVideoAspectWithWhiteBands)
{
    Show(1000, 1000);
    widget->SetLutSource(PassThroughTable());
    // The frame itself is square, so the scale of 1080 / 1920 = 0.5625 must come from the video
    // info.
    widget->SetVideoInfo(FixedVideoInfo(1920, 1080, 0));
    widget->OnNewFrameReady(YuvFrame(3));
    QImage image = Grab();
    EXPECT_FLOAT_EQ(widget->Renderer().ScaleY(), 0.5625f);
    EXPECT_FLOAT_EQ(widget->Renderer().ScaleX(), 1.0f);
    // 562.5 rows of picture in the middle.
    EXPECT_TRUE(PixelIs(image, 500, 200, Qt::white, 0));
    EXPECT_TRUE(PixelIs(image, 500, 800, Qt::white, 0));
    // The picture covers rows 218.75 to 781.25, so row 240 is inside it while 200 and 800 are in
    // the bands.
    EXPECT_FALSE(PixelIs(image, 500, 240, Qt::white, 0));

    // A quarter turn swaps width and height, so the bands move from top and bottom to left and
    // right.
    widget->SetOrientation(1);
    image = Grab();
    EXPECT_FLOAT_EQ(widget->Renderer().ScaleX(), 0.5625f);
    EXPECT_FLOAT_EQ(widget->Renderer().ScaleY(), 1.0f);
    EXPECT_TRUE(PixelIs(image, 200, 500, Qt::white, 0));
    EXPECT_FALSE(PixelIs(image, 240, 500, Qt::white, 0));

    // Without video info the frame's own size gives the aspect.
    widget->SetOrientation(0);
    widget->SetVideoInfo(nullptr);
    auto wide = std::make_shared<PlaneVideoFrame>(16, 8, 3);
    for (int i = 0; i < 3; ++i)
        wide->AddPlane(std::vector<uint8_t>(16 * 8, 128), 16);
    widget->OnNewFrameReady(wide);
    image = Grab();
    // 8 / 16 = 0.5 puts the picture in rows 250 to 750.
    EXPECT_FLOAT_EQ(widget->Renderer().ScaleY(), 0.5f);
    EXPECT_TRUE(PixelIs(image, 500, 200, Qt::white, 0));
    EXPECT_TRUE(PixelIs(image, 500, 500, QColor(128, 128, 128)));
}

TEST_F(VideoWidgetFixture, OrientationsTurnTheFrameByQuarterTurns)
{
    Show();
    widget->SetLutSource(PassThroughTable());
    widget->SetVideoInfo(FixedVideoInfo(Side, Side, 0));
    widget->OnNewFrameReady(QuadrantFrame());
    // Screen quadrants top-left, top-right, bottom-left, bottom-right hold
    // these image quadrants (10 top-left, 60 top-right, 110 bottom-left,
    // 160 bottom-right) after k quarter turns counter-clockwise.
    const int expected[4][4] = {
        {10, 60, 110, 160},
        {60, 160, 10, 110},
        {160, 110, 60, 10},
        {110, 10, 160, 60},
    };
    for (int k = 0; k < 4; ++k) {
        // Passing k + 4 checks that whole turns are dropped: 4 gives 0 and 7 gives 3.
        widget->SetOrientation(k + 4);
        EXPECT_EQ(widget->GetOrientation(), k);
        const QImage image = Grab();
        // For k = 1 the top-right quadrant, 60, moves to the top left, and the top-left one, 10,
        // moves to the bottom left.
        const int* y = expected[k];
        EXPECT_TRUE(PixelIs(image, 50, 50, QColor(y[0], 128, 128))) << k;
        EXPECT_TRUE(PixelIs(image, 150, 50, QColor(y[1], 128, 128))) << k;
        EXPECT_TRUE(PixelIs(image, 50, 150, QColor(y[2], 128, 128))) << k;
        EXPECT_TRUE(PixelIs(image, 150, 150, QColor(y[3], 128, 128))) << k;
    }
    // Negative turns wrap as well: one step back from 0 is 3.
    widget->SetOrientation(-1);
    EXPECT_EQ(widget->GetOrientation(), 3);
}

TEST_F(VideoWidgetFixture, ASwitchedVideoBringsItsInfoAndTableAndRebuilds)
{
    Show();
    widget->SetLutSource(PassThroughTable());
    widget->OnNewFrameReady(YuvFrame(1));
    Grab();
    const int builds = widget->Renderer().BuildCount();

    // The fragment brings its own table and info with rotation 2. The orientation is expected to
    // follow at once, before any frame of the new video.
    widget->OnVideoSwitched(
        vvideo::MakeVideoFragment(std::make_shared<FixedVideo>(FixedVideoInfo(Side, Side, 2)), 0, PassThroughTable(), 0, -1));
    EXPECT_EQ(widget->GetOrientation(), 2);
    widget->OnNewFrameReady(YuvFrame(1));
    const QImage image = Grab();
    // The new frame has the same layout as the old one, so the extra build is due to the switch.
    EXPECT_EQ(widget->Renderer().BuildCount(), builds + 1);
    // Half a turn: the bright right half is now on the left, low U below.
    EXPECT_TRUE(PixelIs(image, 50, 50, QColor(YRight, UBottom, VAll)));
    EXPECT_TRUE(PixelIs(image, 150, 150, QColor(YLeft, UTop, VAll)));
}

TEST_F(VideoWidgetFixture, ReleaseGlDropsTheFrameAndTheNextFrameRebuilds)
{
    Show();
    widget->SetLutSource(PassThroughTable());
    widget->OnNewFrameReady(YuvFrame(1));
    Grab();
    const int builds = widget->Renderer().BuildCount();
    // Drops the frame along with the OpenGL objects. The grab below makes the widget ready again
    // but finds nothing to draw.
    widget->ReleaseGl();
    EXPECT_FALSE(widget->Renderer().IsInitialized());
    EXPECT_TRUE(PixelIs(Grab(), 100, 100, Qt::white, 0));
    // Only the frame is sent again, so the table source has to survive the release.
    widget->OnNewFrameReady(YuvFrame(1));
    ExpectYuvQuadrants(Grab());
    // One more build in total: the count goes on across ReleaseGl, and the empty grab in between
    // adds nothing.
    EXPECT_EQ(widget->Renderer().BuildCount(), builds + 1);
}

} // namespace
