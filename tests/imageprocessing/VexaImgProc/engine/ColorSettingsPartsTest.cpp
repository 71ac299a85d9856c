/*
 * Tests the colour settings through their change tracking, their JSON filter text, the calls to
 * the processors and the binary record. Two stub processors keep the texts and the rectangle they
 * are handed, so the tests can read back what the settings sent. The JSON tests take the settings'
 * own filter text, patch it and load it into fresh objects, which ties the writer and the reader
 * together.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cmath>

using namespace VexaImgProc;

namespace {

// Records what the engine hands to the image processor.
struct RecordingImageProcessor : IImageProcessor
{
    // The answer of SetParameters; a test clears it to see a refusal make ProcessImage fail.
    bool accept = true;
    std::string texts[3];
    cv::Rect rect;
    bool sharpen = false;
    bool SetParameters(const std::string& a, const std::string& b, const std::string& c) override
    {
        texts[0] = a;
        texts[1] = b;
        texts[2] = c;
        return accept;
    }
    bool Process(cv::Mat, bool skipSharpen, const cv::Rect& r) override
    {
        // Stored inverted, so true means the filter stage was asked to sharpen.
        sharpen = !skipSharpen;
        rect = r;
        return true;
    }
    void SetHistogramConsumer(std::unique_ptr<IHistogramImageConsumer>) override {}
};

// Halves every channel, or fails for a text that asks to skip the rest.
struct HalvingColorProcessor : IColorProcessor
{
    std::string lastText;
    QColor ProcessColor(const QColor& input, const std::string& text) override
    {
        lastText = text;
        return QColor::fromRgbF(input.redF() / 2, input.greenF() / 2, input.blueF() / 2);
    }
};

// Text that is no JSON object gives an empty object, so key lookups yield undefined values, not an
// error.
QJsonObject Parse(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// A complete filter stage as the processing profile stores it.
std::string FilterStage(const ColorSettings& settings, const QJsonValue& curves)
{
    QJsonObject stage = Parse(settings.ToFilterJson(false, false, false));
    // The settings' own filter text has no background, so it is added here, next to a brightness
    // and curves that differ from the source's.
    stage["background"] = QJsonArray{255, 0, 0};
    stage["brightness"] = 0.5;
    stage["curves"] = curves;
    return QJsonDocument(stage).toJson().toStdString();
}

} // namespace

TEST(ColorSettingsTest, NewObjectAgainstSavedAndNoOpValues)
{
    ColorSettings settings;
    EXPECT_FALSE(settings.HasChanges(0x7FFFF));
    // HasChanges compares with the saved state, IsModified with the values that have no effect. A
    // new object can therefore be modified yet unchanged: sharpness starts at 0.1, not 0.
    EXPECT_TRUE(settings.IsModified(0x10)); // default sharpness 0.1
    // 0x7EF is 0x7FF without 0x10, so sharpness is the one modified value among the low eleven
    // bits.
    EXPECT_FALSE(settings.IsModified(0x7EF));
    EXPECT_FALSE(settings.IsModifiedFromDefaults());
    EXPECT_FALSE(settings.HasUnsavedChanges());

    // Zero sharpness has no effect but differs from the saved 0.1, so the two answers swap.
    settings.SetSharpness(0);
    EXPECT_FALSE(settings.IsModified(0x10));
    EXPECT_TRUE(settings.HasChanges(0x10));
    EXPECT_FALSE(settings.HasChanges(0x7EF));
    settings.SaveState();
    EXPECT_FALSE(settings.HasChanges(0x10));

    // NaN is unequal to itself, so comparing by value reports a change even straight after saving.
    settings.SetBrightness(std::nanf(""));
    settings.SaveState();
    EXPECT_TRUE(settings.HasChanges(0x1)); // NaN stays a change
    EXPECT_FALSE(settings.HasUnsavedChanges()); // same bytes

    settings.SetBrightness(0.0f);
    settings.SaveState();
    // Negative zero equals zero as a float but has another sign bit, so the two checks disagree
    // here.
    settings.SetBrightness(-0.0f);
    EXPECT_FALSE(settings.HasChanges(0x1));
    EXPECT_TRUE(settings.HasUnsavedChanges()); // byte-wise

    // The pointer leads to the live record: an edit through it raises bit 0x200 and not 0x400, and
    // Restore undoes it.
    settings.GetLevels()->Channel(0).inBlack = 3;
    EXPECT_TRUE(settings.HasChanges(0x200));
    EXPECT_FALSE(settings.HasChanges(0x400));
    settings.Restore();
    EXPECT_EQ(settings.GetLevels()->Channel(0).inBlack, 0);
}

TEST(ColorSettingsTest, FilterTextCarriesEverythingWhateverTheSkipFlags)
{
    ColorSettings settings;
    settings.SetTint(0.25f);
    settings.SetWhitePoint(QColor::fromRgbF(0.5, 1, 1));
    // With all three skip flags on, the values must still be written in full; the flags travel
    // beside them as booleans.
    const QJsonObject filter = Parse(settings.ToFilterJson(true, true, true));
    EXPECT_TRUE(filter["skipBalance"].toBool());
    EXPECT_TRUE(filter["skipLevelsCurves"].toBool());
    for (const char* key : {"sharpness", "tint", "temperature", "brightness", "contrast", "saturation", "vibrance"})
        EXPECT_TRUE(filter[key].isDouble()) << key;
    EXPECT_DOUBLE_EQ(filter["tint"].toDouble(), 0.25);
    EXPECT_NEAR(filter["whitePoint"].toArray()[0].toDouble(), 0.5, 1e-4); // QColor keeps 16 bits
    EXPECT_EQ(filter["blackPoint"].toArray().size(), 3);
    EXPECT_EQ(filter["curves"].toArray().size(), 4);
    EXPECT_EQ(filter["levels"].toObject()["rgb"].toObject()["input"].toObject()["white"].toInt(), 255);
    EXPECT_FALSE(filter.contains("background"));
}

TEST(ColorSettingsTest, FromFilterJsonSavesOnlyAWholeLoad)
{
    ColorSettings source;
    // Two points in place of the default four, so the size check below proves that the curve was
    // loaded.
    source.GetCurve()->SetPoints({{0, 0.1f}, {1, 0.9f}});
    ColorSettings settings;
    ASSERT_TRUE(settings.FromFilterJson(FilterStage(source, Parse(source.ToFilterJson(0, 0, 0))["curves"])));
    EXPECT_EQ(settings.GetBackgroundColor(), QColor(255, 0, 0));
    EXPECT_FLOAT_EQ(settings.GetBrightness(), 0.5f);
    EXPECT_EQ(settings.GetCurve()->GetPoints().size(), 2u);
    EXPECT_FALSE(settings.HasUnsavedChanges());

    ColorSettings failing;
    // Curves given as an object fail the load after brightness was assigned. The load does not
    // roll back, so a caller that needs the old values must call Restore.
    EXPECT_FALSE(failing.FromFilterJson(FilterStage(source, QJsonObject{})));
    EXPECT_FLOAT_EQ(failing.GetBrightness(), 0.5f); // assigned, unsaved
    EXPECT_TRUE(failing.HasChanges(0x1));

    ColorSettings untouched;
    for (const char* bad : {"not json", "[1]", "{}", R"({"tint": "x"})"})
        EXPECT_FALSE(untouched.FromFilterJson(bad)) << bad;
    QJsonObject shortArray = Parse(FilterStage(source, QJsonArray{}));
    // A colour needs three components; two make the load fail.
    shortArray["whitePoint"] = QJsonArray{1, 1};
    EXPECT_FALSE(untouched.FromFilterJson(QJsonDocument(shortArray).toJson().toStdString()));
}

TEST(ColorSettingsTest, ProcessorsGetTheFilterTextsAndTheCropInPixels)
{
    ImgProcLib engine;
    ColorSettings& settings = engine.GetColorSettings();
    cv::Mat image(201, 101, CV_8UC3, cv::Scalar::all(0));
    EXPECT_FALSE(settings.ProcessImage(image, true)); // no processor

    // The pointer is kept to inspect the recorded calls and is not deleted here.
    auto* processor = new RecordingImageProcessor;
    settings.SetImageProcessor(processor);
    engine.GetTransform().SetCropRect(QRectF(0.25, 0.5, 0.5, 0.5));
    ASSERT_TRUE(settings.ProcessImage(image, true));
    EXPECT_FALSE(processor->sharpen) << "the shader sharpens, the filter stage stays out";
    ASSERT_TRUE(settings.ProcessImage(image, false));
    EXPECT_TRUE(processor->sharpen) << "no shader pass, so the filter sharpens";
    // The image is 101 wide and 201 high: 0.25 * 101 = 25.25 gives 25, 0.5 * 201 = 100.5 gives
    // 100, and 0.5 * 101 = 50.5 gives 50.
    EXPECT_EQ(processor->rect, cv::Rect(25, 100, 50, 100)) << "truncated to whole pixels";
    // The three texts differ in their skip flags: the first keeps the balance and skips levels and
    // curves, the second keeps levels and curves, the third skips the rest.
    EXPECT_FALSE(Parse(processor->texts[0])["skipBalance"].toBool());
    EXPECT_TRUE(Parse(processor->texts[0])["skipLevelsCurves"].toBool());
    EXPECT_FALSE(Parse(processor->texts[1])["skipLevelsCurves"].toBool());
    EXPECT_TRUE(Parse(processor->texts[2])["skipRest"].toBool());
    processor->accept = false;
    EXPECT_FALSE(settings.ProcessImage(image, false));

    // Colours: unchanged without a colour processor, through it with one.
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
    EXPECT_EQ(settings.ProcessColor(grey), grey);
    EXPECT_EQ(settings.GetAdjustmentColor(), QColor(Qt::white));
    auto* colors = new HalvingColorProcessor;
    settings.SetColorProcessor(colors);
    // The colour goes through the processor before it is stored, so 0.5 becomes 0.25.
    settings.SetWhitePointBalanced(grey);
    EXPECT_NEAR(settings.GetWhitePoint().redF(), 0.25, 1e-4);
    EXPECT_TRUE(Parse(colors->lastText)["skipRest"].toBool());
    // White halved by the stub gives 0.5, this time with a text that skips the balance.
    EXPECT_NEAR(settings.GetAdjustmentColor().greenF(), 0.5, 1e-4);
    EXPECT_TRUE(Parse(colors->lastText)["skipBalance"].toBool());
}

TEST(ColorSettingsTest, BinaryRecordRoundTrip)
{
    ColorSettings settings;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(settings.WriteBinary(&buffer));
    const QByteArray bytes = buffer.data();
    // A fixed block of 1024 bytes, an 8-byte point count, four default points of 16 bytes and 96
    // bytes of levels make 1192.
    ASSERT_EQ(bytes.size(), 1024 + 8 + 4 * 16 + 96);
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("cdcccc3d")); // 0.1f little-endian
    // From byte 64 to the end of the fixed block there are zeros.
    EXPECT_EQ(bytes.mid(64, 960), QByteArray(960, '\0'));
    // The point count is big-endian, unlike the floats in the fixed block.
    EXPECT_EQ(bytes.mid(1024, 8), QByteArray::fromHex("0000000000000004"));

    // One change in each section of the record; two points also make it shorter than the default,
    // so the levels start at another offset.
    settings.SetContrast(0.3f);
    settings.GetLevels()->Channel(2).outBlack = 12;
    settings.GetCurve()->SetPoints({{0, 0}, {1, 0.5f}});
    QBuffer changed;
    changed.open(QIODevice::ReadWrite);
    ASSERT_TRUE(settings.WriteBinary(&changed));
    changed.seek(0);
    ColorSettings read;
    ASSERT_TRUE(read.ReadBinary(&changed));
    EXPECT_FLOAT_EQ(read.GetContrast(), 0.3f);
    EXPECT_EQ(read.GetLevels()->Channel(2).outBlack, 12);
    EXPECT_EQ(read.GetCurve()->GetPoints().size(), 2u);
    EXPECT_FALSE(read.HasUnsavedChanges());
    EXPECT_FALSE(read.ReadBinary(nullptr));
}
