/*
 * Tests how a whole editing state (colours, transform, strokes, frame list and shift) is loaded
 * from JSON, written to and read from binary records, and imported from an older photo stream. The
 * engine owns the editors and its cache set fills them, so the tests load through the cache set
 * and then look at the editors. Several loads fail part of the way on purpose, to pin down which
 * editors have changed by then. The older stream is built by hand, byte for byte, in the layout
 * the importer expects.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QRect>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

namespace {

using namespace VexaImgProc;

const char* const kStrokes = R"([{"brushRadius":0.25,"color":[255,0,0,255],"points":[[0.5,0.5]]}])";
const char* const kTransform =
    R"({"crop":{"x":0.1,"y":0.2,"width":0.5,"height":0.5},"flip":"none","rotation":90,"shift":{"x":0,"y":0}})";

TEST(EditingState, LoadProcessingStateStopsWhereTheTextFails)
{
    ImgProcLib engine;
    engine.GetColorSettings().SetBrightness(0.3f);
    std::string filter = engine.GetColorSettings().ToFilterJson(false, false, false);
    // Position 1 is just behind the opening brace; the background is added because ToFilterJson
    // writes none.
    filter.insert(1, "\"background\":[255,255,255],");

    // Parameters that are no object: the strokes are loaded, colours untouched.
    EXPECT_FALSE(engine.Caches().LoadProcessingState("[1, 2]", kStrokes));
    EXPECT_EQ(engine.GetMaskPainter().GetStrokes().size(), 1u);
    EXPECT_FLOAT_EQ(engine.GetColorSettings().GetBrightness(), 0.3f);

    // Strokes that are no array: nothing further is touched.
    engine.GetColorSettings().SetBrightness(0.7f);
    // The filter text was taken at brightness 0.3 and the live value is now 0.7, so the value
    // shows whether the filter was applied.
    const std::string both = "{\"filter\":" + filter + ",\"transform\":" + kTransform + "}";
    // Strokes are handled before colours, so bad strokes leave both the 0.7 and the stroke loaded
    // earlier.
    EXPECT_FALSE(engine.Caches().LoadProcessingState(both, "{}"));
    EXPECT_FLOAT_EQ(engine.GetColorSettings().GetBrightness(), 0.7f);
    EXPECT_EQ(engine.GetMaskPainter().GetStrokes().size(), 1u);

    // A text with one of the two blocks fails just as one that does not parse.
    for (const char* broken : {"{", "{\"filter\":{}}", "{\"transform\":{}}"})
        EXPECT_FALSE(engine.Caches().LoadProcessingState(broken, "[]")) << broken;

    // An empty array is a valid stroke list and clears the earlier stroke.
    ASSERT_TRUE(engine.Caches().LoadProcessingState(both, "[]"));
    EXPECT_FLOAT_EQ(engine.GetColorSettings().GetBrightness(), 0.3f);
    EXPECT_EQ(engine.GetTransform().Current().rotation, 90);
    EXPECT_DOUBLE_EQ(engine.GetTransform().GetCropRect().x(), 0.1);
    EXPECT_TRUE(engine.GetMaskPainter().GetStrokes().empty());
}

TEST(EditingState, BinaryRecords)
{
    ImgProcLib engine;
    ImageCacheSet& caches = engine.Caches();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(caches.WriteFrameList(&buffer));
    EXPECT_EQ(buffer.data(), QByteArray(8, '\0'));

    caches.SetFrameList({3, -1, 7});
    // Back to the start, so the new record overwrites the eight zero bytes and does not follow
    // them.
    buffer.seek(0);
    ASSERT_TRUE(caches.WriteFrameList(&buffer));
    // Little-endian: an 8-byte count of 3, then 4 bytes for each entry, with -1 as ffffffff.
    EXPECT_EQ(buffer.data().toHex(), QByteArray("0300000000000000" "03000000" "ffffffff" "07000000"));
    caches.SetFrameList({});
    buffer.seek(0);
    ASSERT_TRUE(caches.ReadFrameList(&buffer));
    EXPECT_EQ(caches.FrameList(), (std::vector<int32_t>{3, -1, 7}));
    // The count promises 4294967295 entries and one follows. This read fails and leaves the list
    // empty, where a curve would cut the count to the bytes left.
    QByteArray tooMany = QByteArray::fromHex("ffffffff00000000" "01000000");
    QBuffer damaged(&tooMany);
    damaged.open(QIODevice::ReadOnly);
    EXPECT_FALSE(caches.ReadFrameList(&damaged));
    EXPECT_TRUE(caches.FrameList().empty());

    engine.GetTransform().SetShift(0.25, -2.5);
    QBuffer shift;
    shift.open(QIODevice::ReadWrite);
    ASSERT_TRUE(caches.WriteShift(&shift));
    // Two little-endian doubles: 0.25 is 3fd0000000000000 and -2.5 is c004000000000000.
    EXPECT_EQ(shift.data().toHex(), QByteArray("000000000000d03f" "00000000000004c0"));
    // One byte short of the 16 needed. The read must not apply x alone, so the shift stays at (1,
    // 1).
    QByteArray fifteen = shift.data().left(15);
    engine.GetTransform().SetShift(1, 1);
    QBuffer shortShift(&fifteen);
    shortShift.open(QIODevice::ReadOnly);
    EXPECT_FALSE(caches.ReadShift(&shortShift));
    EXPECT_EQ(engine.GetTransform().GetShift(), std::make_pair(1.0, 1.0));
    shift.seek(0);
    ASSERT_TRUE(caches.ReadShift(&shift));
    EXPECT_EQ(engine.GetTransform().GetShift(), std::make_pair(0.25, -2.5));

    // The whole editing state round trip into a second engine.
    engine.GetColorSettings().SetContrast(0.4f);
    ASSERT_TRUE(engine.GetMaskPainter().FromJson(kStrokes));
    QBuffer state;
    state.open(QIODevice::ReadWrite);
    ASSERT_TRUE(caches.WriteState(&state));
    // A new engine starts from defaults, so contrast 0.4 and the stroke can come from the stream
    // alone.
    ImgProcLib other;
    state.seek(0);
    ASSERT_TRUE(other.Caches().ReadState(&state));
    EXPECT_FLOAT_EQ(other.GetColorSettings().GetContrast(), 0.4f);
    EXPECT_EQ(other.GetMaskPainter().GetStrokes().size(), 1u);
    EXPECT_FALSE(other.Caches().ReadState(nullptr));
}

// Carries the stream along with the byte positions of its two trailing sections, because the
// importer is given these positions as arguments.
struct LegacyStream
{
    QByteArray bytes;
    qint64 strokes = -1;
    qint64 extra = -1;
};

// An older photo stream: the editing values, `frames` JPEG frames of
// 1001 x 751, then the extra values and the strokes as separate sections.
LegacyStream MakeLegacyStream(int frames, int announced = -1)
{
    LegacyStream legacy;
    QBuffer buffer(&legacy.bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // QDataStream writes each value at the width of its type, so the casts are part of the layout:
    // a plain int for a qint64 would shift everything after it. In order: the Frames pair 2 and 9,
    // the rotation, the crop, two colours with the white point first, three adjustments, two curve
    // points behind their count, and the frame count, which may be announced wrongly on purpose.
    out << qint32(2) << qint32(9) << qint32(-90) << QRect(100, 50, 500, 500) << QColor(250, 240, 230)
        << QColor(5, 6, 7) << 0.1 << 0.2 << 0.3 << qint64(2) << 0.0 << 0.1 << 1.0 << 0.9 << qint64(announced < 0 ? frames : announced);
    for (int i = 0; i < frames; ++i) {
        std::vector<uchar> jpeg;
        cv::imencode(".jpg", cv::Mat(751, 1001, CV_8UC3, cv::Scalar(40 * i, 100, 200)), jpeg);
        // Frames follow one another with no length between them, so the reader has to find where
        // each JPEG ends. QDataStream has no buffer of its own, so raw writes and streamed values
        // land in order and pos() is exact.
        buffer.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
    }
    legacy.extra = buffer.pos();
    // Vibrance, then sharpness.
    out << 0.6 << 0.8;
    legacy.strokes = buffer.pos();
    // Collected separately because streaming a QByteArray puts its length in front, which a direct
    // write to the buffer would not do.
    QByteArray strokeBytes;
    QBuffer strokeBuffer(&strokeBytes);
    strokeBuffer.open(QIODevice::WriteOnly);
    BrushStrokes strokes;
    BrushStroke stroke;
    stroke.points = {QPointF(0.5, 0.5)};
    stroke.color = 0xFFFF0000u;
    stroke.brushRadius = 0.2f;
    strokes.push_back(stroke);
    WriteBrushStrokes(&strokeBuffer, strokes);
    out << strokeBytes;
    return legacy;
}

TEST(EditingState, ImportsTheOlderPhotoStream)
{
    ImgProcLib engine;
    ImageCacheSet& caches = engine.Caches();
    // Filled beforehand so that the empty list after the import shows it was cleared.
    caches.SetFrameList({1, 2});
    LegacyStream legacy = MakeLegacyStream(2);
    QBuffer device(&legacy.bytes);
    device.open(QIODevice::ReadOnly);
    ASSERT_TRUE(caches.ImportLegacyPhotoStream(&device, 0, legacy.strokes, legacy.extra, -1));

    EXPECT_TRUE(caches.FrameList().empty());
    EXPECT_EQ(caches.GetCache(UncompressedImages)->Count(), 2);
    EXPECT_EQ(caches.GetFrameSize(), QSize(1001, 751));
    cv::Mat second;
    ASSERT_TRUE(caches.GetCache(UncompressedImages)->GetImage(1, second));
    // Frame 1 was painted with 40 * 1 in the first channel; the tolerance allows for JPEG loss.
    EXPECT_NEAR(second.at<cv::Vec3b>(300, 300)[0], 40, 3);
    EXPECT_NEAR(second.at<cv::Vec3b>(300, 300)[2], 200, 3);

    EXPECT_EQ(caches.Property("Frames").kind, 0);
    EXPECT_EQ(caches.Property("Frames").first, 2);
    EXPECT_EQ(caches.Property("Frames").second, 9);

    // The stored -90 is brought into the positive range: -90 + 360 = 270.
    EXPECT_EQ(engine.GetTransform().Current().rotation, 270);
    const QRectF crop = engine.GetTransform().GetCropRect();
    // The position is divided by the size less one, 100 / 1000 and 50 / 750, but the extent by the
    // full size, 500 / 1001 and 500 / 751.
    EXPECT_NEAR(crop.x(), 0.1, 1e-6);
    EXPECT_NEAR(crop.y(), 0.066667, 1e-6);
    EXPECT_NEAR(crop.width(), 0.4995, 1e-4);
    EXPECT_NEAR(crop.height(), 0.66578, 1e-5);

    const ColorSettings& colors = engine.GetColorSettings();
    EXPECT_FLOAT_EQ(colors.GetBrightness(), 0.1f);
    EXPECT_FLOAT_EQ(colors.GetSaturation(), 0.3f);
    EXPECT_FLOAT_EQ(colors.GetVibrance(), 0.6f);
    EXPECT_FLOAT_EQ(colors.GetSharpness(), 0.8f);
    EXPECT_EQ(colors.GetWhitePoint().rgb(), QColor(250, 240, 230).rgb());
    ASSERT_EQ(colors.GetCurve()->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(colors.GetCurve()->GetPoints()[1].y, 0.9f);

    // The stroke moves from the square crop (side 500, centre (349, 299))
    // onto the whole picture.
    const BrushStrokes strokes = engine.GetMaskPainter().GetStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(strokes[0].points.size(), 1u);
    // QRect's integer centre of 100 to 599 is 349, so the square starts at 349 - 250 = 99, and
    // likewise at 49 vertically. The stroke lies 0.5 * 500 = 250 pixels further in.
    EXPECT_NEAR(strokes[0].points[0].x(), (250.0 + 99.0) / 1001.0, 1e-9);
    EXPECT_NEAR(strokes[0].points[0].y(), (250.0 + 49.0) / 751.0, 1e-9);
    // The radius is scaled by the width: 0.2 * 500 = 100 pixels of 1001.
    EXPECT_NEAR(strokes[0].brushRadius, 0.2 * 500 / 1001, 1e-6);
    EXPECT_FALSE(engine.GetMaskPainter().HasChanges()) << "the moved strokes are the saved ones";
    // The mask shows the stroke where it now lies.
    const QImage mask = engine.GetMaskPainter().GetMaskCopy();
    ASSERT_EQ(mask.size(), QSize(1001, 751));
    EXPECT_GT(qAlpha(mask.pixel(349, 299)), 0);
    // The picture's centre is about 169 pixels from the stroke, beyond its radius of 100. A stroke
    // that had not been moved would cover it.
    EXPECT_EQ(qAlpha(mask.pixel(500, 375)), 0);
}

TEST(EditingState, OlderStreamsThatDoNotImport)
{
    ImgProcLib engine;
    ImageCacheSet& caches = engine.Caches();
    ASSERT_TRUE(caches.ReopenCaches());
    ASSERT_TRUE(caches.AddFrame(cv::Mat(4, 4, CV_8UC3)));

    LegacyStream none = MakeLegacyStream(0);
    QBuffer device(&none.bytes);
    device.open(QIODevice::ReadOnly);
    // A stream that announces no frames fails, although the values before the count are complete.
    EXPECT_FALSE(caches.ImportLegacyPhotoStream(&device, 0, -1, -1, -1));
    EXPECT_EQ(caches.GetCache(PreviewImages)->Count(), 0) << "the caches were reopened";

    LegacyStream two = MakeLegacyStream(2);
    QBuffer whole(&two.bytes);
    whole.open(QIODevice::ReadOnly);
    // The position of the strokes lies ten bytes past the end of the data.
    EXPECT_FALSE(caches.ImportLegacyPhotoStream(&whole, 0, two.bytes.size() + 10, -1, -1)) << "unseekable section";
    EXPECT_FALSE(caches.ImportLegacyPhotoStream(nullptr, 0, -1, -1, -1));

    // Three frames announced, two present.
    LegacyStream missing = MakeLegacyStream(2, 3);
    // Cut right behind the second frame, so the search for a third meets the end of the data and
    // not the bytes of the later sections.
    QByteArray cut = missing.bytes.left(missing.extra);
    QBuffer truncated(&cut);
    truncated.open(QIODevice::ReadOnly);
    EXPECT_FALSE(caches.ImportLegacyPhotoStream(&truncated, 0, -1, -1, -1));
}

} // namespace

namespace {

TEST(EditingState, StoredSessionParametersReachTheEditors)
{
    VexaImgProc::ImgProcLib engine;
    engine.GetColorSettings().SetBrightness(0.9f);
    std::string filter = engine.GetColorSettings().ToFilterJson(false, false, false);
    filter.insert(1, "\"background\":[255,255,255],");
    // Brightness goes back to 0 after the text was taken at 0.9, so the 0.9 checked below must
    // come from the parameters.
    engine.GetColorSettings().SetBrightness(0.0f);
    const std::string parameters = "{\"filter\":" + filter + ",\"transform\":" + kTransform + "}";
    ASSERT_TRUE(engine.ApplyParameters(parameters, ""));
    EXPECT_FLOAT_EQ(engine.GetColorSettings().GetBrightness(), 0.9f);
    EXPECT_EQ(engine.GetTransform().Current().rotation, 90);
    // Parameters without both blocks are only kept.
    EXPECT_TRUE(engine.ApplyParameters(R"({"filter":{}})", "[]"));
}

} // namespace
