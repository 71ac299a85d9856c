/*
 * Paints strokes into a MaskPainter and checks the results as stroke lists, pixels, JSON text and
 * binary records. Points are stored as fractions of the picture, so the same list can be drawn at
 * several sizes: into the live mask, a QPainter rectangle, a BGRA matrix or a packed BGR buffer.
 * Loading and saving also set the baseline that HasChanges compares with. Selected pixels are
 * checked directly, and whole pictures against stored golden images. The last test shares one
 * painter between two threads.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/MaskPainter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace VexaImgProc;

namespace {

const QColor kRed(255, 0, 0);
// A fully transparent colour makes a stroke an eraser: it clears what lies under it instead of
// painting nothing.
const QColor kEraser(0, 0, 0, 0);

QString GoldenPath(const char* name)
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/imageprocessing/VexaImgProc/masks/") + QLatin1String(name);
}

// Every pixel within `tolerance` per channel of the golden image.
void ExpectMatchesGolden(const QImage& image, const char* name, int tolerance = 0)
{
    const QString path = GoldenPath(name);
    // With the variable set, the picture is written before the golden file is loaded, so the
    // comparison then reads back what was just saved.
    if (qEnvironmentVariableIsSet("VELMORA_WRITE_GOLDEN"))
        image.save(path);
    // Converting to the format of the tested image puts the channels in the same byte order, which
    // the bytewise comparison relies on.
    const QImage golden = QImage(path).convertToFormat(image.format());
    // A failed ASSERT leaves just this helper, and the calling test carries on after it.
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    ASSERT_EQ(golden.size(), image.size());
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* a = image.constScanLine(y);
        const uchar* b = golden.constScanLine(y);
        // Four bytes per pixel are assumed, so callers must pass a 32-bit format. Going row by row
        // through constScanLine keeps any row padding out of the comparison.
        for (int x = 0; x < image.width() * 4; ++x)
            worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
    }
    EXPECT_LE(worst, tolerance) << name;
}

// Builds a stroke without a painter. The colour is packed as 0xAARRGGBB, and the spare fields keep
// the defaults of BrushStroke.
BrushStroke Stroke(uint32_t color, float radius, std::vector<QPointF> points)
{
    BrushStroke stroke;
    stroke.color = color;
    stroke.brushRadius = radius;
    stroke.points = std::move(points);
    return stroke;
}

TEST(MaskPainterTest, BeginningTwiceWithoutAPointRestylesTheSameStroke)
{
    MaskPainter painter;
    painter.BeginStroke(kRed, 0.1f);
    painter.BeginStroke(QColor(0, 0, 255, 128), 0.3f);
    BrushStrokes strokes = painter.GetStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    // Alpha 128 is 0x80 in the top byte and blue 255 is 0xFF in the lowest, giving 0x800000FF.
    EXPECT_EQ(strokes[0].color, 0x800000FFu);
    EXPECT_EQ(strokes[0].brushRadius, 0.3f);
    EXPECT_TRUE(std::isnan(strokes[0].spare1));

    painter.AddPoint(0.5f, 0.5f);
    // The stroke now has a point, so beginning again appends a second stroke instead of restyling
    // the first.
    painter.BeginStroke(kRed, 0.1f);
    EXPECT_EQ(painter.GetStrokes().size(), 2u);
}

TEST(MaskPainterTest, AOnePointStrokeIsARoundDotOfTheRadiusTimesTheLongerSide)
{
    MaskPainter painter;
    painter.InitMask(201, 101);
    painter.BeginStroke(kRed, 0.1f); // 20 pixels across on a 201-pixel side
    painter.AddPoint(0.5f, 0.5f);    // (100, 50)
    const QImage mask = painter.GetMaskCopy();
    const auto alphaAt = [&](int x, int y) { return qAlpha(mask.pixel(x, y)); };
    EXPECT_EQ(mask.pixel(100, 50), qRgba(255, 0, 0, 255));
    // The dot reaches about 10 pixels from its centre, since the scaled radius is used as the full
    // width. Samples at 9 pixels must be solid and those at 12 clear.
    for (const QPoint& inside : {QPoint(91, 50), QPoint(109, 50), QPoint(100, 41), QPoint(100, 59)})
        EXPECT_EQ(alphaAt(inside.x(), inside.y()), 255) << inside.x() << "," << inside.y();
    // The diagonal samples are 8 pixels off on both axes, about 11.3 from the centre: inside the
    // bounding square but outside the circle.
    for (const QPoint& outside : {QPoint(88, 50), QPoint(112, 50), QPoint(100, 38), QPoint(100, 62),
                                  QPoint(92, 42), QPoint(108, 58)}) // the corners of the square are left out
        EXPECT_EQ(alphaAt(outside.x(), outside.y()), 0) << outside.x() << "," << outside.y();
}

TEST(MaskPainterTest, AnEraserClearsTheStrokesUnderIt)
{
    MaskPainter painter;
    painter.InitMask(100, 100);
    painter.BeginStroke(kRed, 0.1f);
    painter.AddPoint(0.0f, 0.5f);
    painter.AddPoint(1.0f, 0.5f);
    // The eraser is 0.2 * 100 = 20 pixels wide and runs down the middle, so it clears roughly
    // columns 40 to 60. Column 45 lies in that band, while column 10 keeps its red.
    painter.BeginStroke(kEraser, 0.2f);
    painter.AddPoint(0.5f, 0.0f);
    painter.AddPoint(0.5f, 1.0f);
    QImage mask = painter.GetMaskCopy();
    EXPECT_EQ(mask.pixel(10, 50), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(mask.pixel(50, 50)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(45, 50)), 0);

    // Redrawing the list gives the same picture as painting it live.
    painter.Redraw();
    EXPECT_EQ(painter.GetMaskCopy(), mask);
    ExpectMatchesGolden(mask, "eraser-cross.png");
}

TEST(MaskPainterTest, PixelPointsAreFractionsOfTheEditedPhotoAndMapToAnyRectangle)
{
    ImgProcLib engine;
    engine.GetTransform().SetImageSize(1001, 501);
    MaskPainter& painter = engine.GetMaskPainter();
    painter.BeginStroke(kRed, 0.001f);
    // These are pixels of the 1001 by 501 photo, divided by the side less one: 1000 / 1000 and 500
    // / 500 give exactly 1.0 for the last pixel.
    painter.AddPoint(1000, 500);
    painter.AddPoint(0, 0);
    const BrushStrokes strokes = painter.GetStrokes();
    ASSERT_EQ(strokes[0].points.size(), 2u);
    EXPECT_EQ(strokes[0].points[0], QPointF(1.0, 1.0));
    EXPECT_EQ(strokes[0].points[1], QPointF(0.0, 0.0));

    painter.SetStrokes({Stroke(0xFFFF0000u, 0.002f, {{1.0, 1.0}})});
    QImage target(2001, 1001, QImage::Format_RGBA8888);
    // The opaque white background makes the clearing visible: a pixel the stroke misses must end
    // with alpha 0.
    target.fill(Qt::white);
    {
        // The inner scope ends the QPainter before the pixels of its target are read.
        QPainter qp(&target);
        painter.DrawTo(qp, target.rect());
    }
    EXPECT_EQ(target.pixel(2000, 1000), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(target.pixel(1990, 990)), 0); // the rectangle was cleared first
}

TEST(MaskPainterTest, JsonFormIsCompactWithSortedKeysAndLoadsAsTheSavedState)
{
    MaskPainter painter;
    painter.SetStrokes({Stroke(0x00000000u, 0.5f, {{0.0, 0.0}, {1.0, 1.0}})});
    const std::string text = painter.ToJson();
    EXPECT_EQ(text, R"([{"brushRadius":0.5,"color":[0,0,0,0],"points":[[0.0,0.0],[1.0,1.0]]}])");

    MaskPainter loaded;
    loaded.InitMask(10, 10);
    // Two lenient readings are covered: the boolean true counts as the coordinate 1.0, and null
    // points give a stroke without points. JSON lists colours as red, green, blue, alpha, so
    // [1,2,3,4] becomes 0x04010203.
    ASSERT_TRUE(loaded.FromJson(R"([{"brushRadius":0.25,"color":[255,0,0,255],"points":[[0.5,true]]},)"
                                R"({"brushRadius":0.1,"color":[1,2,3,4],"points":null}])"));
    const BrushStrokes strokes = loaded.GetStrokes();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, 0xFFFF0000u);
    EXPECT_EQ(strokes[0].points[0], QPointF(0.5, 1.0));
    EXPECT_EQ(strokes[1].color, 0x04010203u);
    EXPECT_TRUE(strokes[1].points.empty());
    EXPECT_FALSE(loaded.HasChanges());
    // On the 10 by 10 mask the point (0.5, 1.0) lands at about (4.5, 9), so the dot covers pixel
    // (5, 9) if loading has redrawn the mask.
    EXPECT_EQ(qAlpha(loaded.GetMaskCopy().pixel(5, 9)), 255); // redrawn

    ASSERT_TRUE(loaded.FromJson(text));
    EXPECT_EQ(loaded.ToJson(), text);
}

TEST(MaskPainterTest, JsonThatDoesNotReadWholeChangesNothing)
{
    MaskPainter painter;
    painter.SetStrokes({Stroke(0xFFFF0000u, 0.5f, {{0.1, 0.1}})});
    const std::string before = painter.ToJson();
    // Besides wrong top-level values, the list has a colour with three parts, a missing radius, a
    // point with one coordinate and a text coordinate. The last entry puts a bad element after a
    // good stroke, so strokes may not be taken over until the whole text has been read.
    for (const char* text : {"{}", "", "[", "null", "[1]", R"([{"brushRadius":1,"color":[1,2,3]}])",
                             R"([{"color":[1,2,3,4]}])", R"([{"brushRadius":1,"color":[1,2,3,4],"points":[[0.5]]}])",
                             R"([{"brushRadius":1,"color":[1,2,3,4],"points":[["a",1]]}])",
                             R"([{"brushRadius":1,"color":[1,2,3,4],"points":[[0,0]]},7])"}) {
        EXPECT_FALSE(painter.FromJson(text)) << text;
        EXPECT_EQ(painter.ToJson(), before) << text;
    }
    // An empty array is valid input, unlike the texts above, and replaces the strokes with none.
    EXPECT_TRUE(painter.FromJson("[]"));
    EXPECT_FALSE(painter.HasStrokes());
    EXPECT_TRUE(painter.IsEmpty());
}

TEST(MaskPainterTest, DataStreamRoundTripsInSinglePrecisionAndSaves)
{
    MaskPainter painter;
    BrushStroke stroke = Stroke(0x80102030u, 0.125f, {{0.1, 0.2}, {1.0 / 3.0, 0.75}});
    stroke.spare1 = 7.0f;
    painter.SetStrokes({stroke, Stroke(0u, 0.5f, {})});
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(painter.Write(&buffer));
    // An 8-byte count, 36 bytes for each stroke's fixed part and 16 for each point make 8 + 72 +
    // 32 = 112 bytes. Both points belong to the first stroke.
    EXPECT_EQ(buffer.size(), 8 + 2 * 36 + 2 * 16);
    ASSERT_TRUE(buffer.seek(0));

    MaskPainter read;
    // The reader starts with a stroke of its own, which must be replaced and not added to.
    read.BeginStroke(kRed, 0.2f);
    read.AddPoint(0.5f, 0.5f);
    ASSERT_TRUE(read.Read(&buffer));
    const BrushStrokes strokes = read.GetStrokes();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, 0x80102030u);
    EXPECT_EQ(strokes[0].spare1, 7.0f);
    EXPECT_TRUE(std::isnan(strokes[0].spare2));
    // The expected value is narrowed to float and widened again, because the coordinate loses its
    // double precision on the way through the stream.
    EXPECT_EQ(strokes[0].points[0].x(), double(0.1f));
    EXPECT_EQ(strokes[0].points[1].x(), double(float(1.0 / 3.0)));
    EXPECT_FALSE(read.HasChanges());

    QBuffer closed;
    EXPECT_FALSE(read.Write(&closed));
    EXPECT_FALSE(read.Read(&closed));
    EXPECT_FALSE(read.Read(nullptr));
    // Eight bytes are used up by the stroke count alone, so no stroke data follows. The failed
    // read must keep the two strokes loaded earlier.
    QByteArray damaged = QByteArray::fromHex("00000000000000ff");
    QBuffer short_(&damaged);
    ASSERT_TRUE(short_.open(QIODevice::ReadOnly));
    EXPECT_FALSE(read.Read(&short_));
    EXPECT_EQ(read.GetStrokes().size(), 2u);
}

TEST(MaskPainterTest, ChangesComparePointsAsQtDoesAndRadiiExactly)
{
    MaskPainter painter;
    painter.SetStrokes({Stroke(0xFF000000u, 0.5f, {{0.25, 0.0}})});
    painter.SaveState();
    // Both coordinates move by 1e-14, one of them away from zero, where a purely relative
    // comparison would see a difference.
    painter.SetStrokes({Stroke(0xFF000000u, 0.5f, {{0.25 + 1e-14, 1e-14}})});
    EXPECT_FALSE(painter.HasChanges());
    painter.SetStrokes({Stroke(0xFF000000u, 0.5f, {{0.26, 0.0}})});
    EXPECT_TRUE(painter.HasChanges());
    painter.SetStrokes({Stroke(0xFE000000u, 0.5f, {{0.25, 0.0}})});
    EXPECT_TRUE(painter.HasChanges());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    painter.SetStrokes({Stroke(0xFF000000u, nan, {})});
    painter.SaveState();
    // NaN never equals itself, so a stroke with such a radius still counts as changed straight
    // after SaveState.
    EXPECT_TRUE(painter.HasChanges());

    painter.Clear();
    EXPECT_TRUE(painter.HasChanges());
    // Clear leaves the saved state alone, which is why Restore can bring the stroke back.
    painter.Restore();
    EXPECT_EQ(painter.GetStrokes().size(), 1u);
}

// Shared by the render and burn tests: an opaque red path, a half-transparent green dot in the
// centre and an eraser over the start of the red path.
BrushStrokes GoldenStrokes()
{
    return {Stroke(0xFFFF0000u, 0.1f, {{0.1, 0.2}, {0.9, 0.2}, {0.5, 0.9}}),
            Stroke(0x8000FF00u, 0.2f, {{0.5, 0.5}}), Stroke(0x00000000u, 0.05f, {{0.0, 0.2}, {0.4, 0.2}})};
}

TEST(MaskPainterTest, RendersPremultipliedBgraOverAnyImage)
{
    MaskPainter painter;
    painter.SetStrokes(GoldenStrokes());
    cv::Mat image(60, 80, CV_8UC4, cv::Scalar(9, 9, 9, 9));
    painter.RenderToImage(image);
    // Premultiplied B, G, R, A: the half-transparent green dot is (0, 128, 0, 128).
    const cv::Vec4b centre = image.at<cv::Vec4b>(30, 40);
    EXPECT_EQ(centre, cv::Vec4b(0, 128, 0, 128));
    // The corner is away from all strokes, so zeros here show that the old fill of 9s was cleared.
    EXPECT_EQ(image.at<cv::Vec4b>(59, 0), cv::Vec4b(0, 0, 0, 0));
    // The QImage wraps the matrix memory without copying, so the matrix must outlive it, and the
    // row step is passed along explicitly.
    const QImage asQt(image.data, image.cols, image.rows, int(image.step[0]), QImage::Format_ARGB32_Premultiplied);
    // Turning premultiplied colours back into plain ones rounds, hence the tolerance of one level
    // per channel.
    ExpectMatchesGolden(asQt.convertToFormat(QImage::Format_RGBA8888), "render-80x60.png", 1);

    cv::Mat untouched(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    painter.RenderToImage(untouched);
    EXPECT_EQ(untouched.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    // Without strokes the target is not even cleared, unlike a render that has something to draw.
    MaskPainter empty;
    cv::Mat kept(4, 4, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    empty.RenderToImage(kept);
    EXPECT_EQ(kept.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 4));
}

TEST(MaskPainterTest, BurnsStrokeColoursIntoABgrBuffer)
{
    MaskPainter painter;
    painter.SetStrokes(GoldenStrokes());
    cv::Mat image(60, 80, CV_8UC3, cv::Scalar(200, 150, 100));
    // No row stride is passed, so the rows must be packed without gaps, as they are in a freshly
    // allocated matrix.
    painter.BurnInto(image.data, image.cols, image.rows);
    EXPECT_EQ(image.at<cv::Vec3b>(30, 40), cv::Vec3b(0, 255, 0)); // replaced, not blended
    EXPECT_EQ(image.at<cv::Vec3b>(59, 0), cv::Vec3b(200, 150, 100));
    const QImage asQt(image.data, image.cols, image.rows, int(image.step[0]), QImage::Format_BGR888);
    ExpectMatchesGolden(asQt.convertToFormat(QImage::Format_RGBA8888), "burn-80x60.png");

    MaskPainter().BurnInto(image.data, image.cols, image.rows); // no strokes: nothing to do
    // A null buffer or a zero width must return without touching memory.
    painter.BurnInto(nullptr, 10, 10);
    painter.BurnInto(image.data, 0, 10);
}

TEST(MaskPainterTest, WorkersRenderWhilePointsAreAdded)
{
    MaskPainter painter;
    painter.InitMask(64, 64);
    std::atomic<bool> done{false};
    std::atomic<int> renders{0};
    std::thread worker([&] {
        cv::Mat image(48, 48, CV_8UC4);
        std::vector<uint8_t> burn(32 * 32 * 3);
        // The worker goes on until the strokes are finished and it has made at least ten renders,
        // so a fast main thread cannot end the test before any work was done.
        while (!done.load() || renders.load() < 10) {
            painter.RenderToImage(image);
            painter.BurnInto(burn.data(), 32, 32);
            (void)painter.GetMaskCopy();
            ++renders;
        }
    });
    for (int stroke = 0; stroke < 20; ++stroke) {
        // Hues go up in steps of 17 to 19 * 17 = 323, which stays within the 0 to 359 that fromHsv
        // accepts.
        painter.BeginStroke(QColor::fromHsv(stroke * 17, 255, 255), 0.05f);
        for (int i = 0; i < 50; ++i)
            painter.AddPoint(float(i) / 49.0f, float(stroke) / 19.0f);
    }
    done = true;
    worker.join();
    EXPECT_EQ(painter.GetStrokes().size(), 20u);
    const QImage live = painter.GetMaskCopy();
    painter.Redraw();
    // The mask built point by point during the concurrent reads must equal one redrawn from the
    // stored list.
    EXPECT_EQ(painter.GetMaskCopy(), live);
}

} // namespace
