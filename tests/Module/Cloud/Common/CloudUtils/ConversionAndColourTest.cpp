/*
 * Checks that model parameters and the 3D view description convert into each other, and that a
 * background colour is reported as it looks after JPEG compression. The conversion tests fill one
 * side, preset the other with different values, convert and compare field by field. The colour
 * test sets the upload options in the shared settings, which GetJpegBackgroundColor is not passed,
 * and repeats the same options in its own encode and decode of one pixel to get the expected text.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using cloud::CloudUtils::GetJpegBackgroundColor;
using cloud::CloudUtils::ToModelParams;
using cloud::CloudUtils::ToViewDescription;

TEST(CloudUtilsConversion, ZoomFlagsAndLevelLimitBothWays)
{
    struct FlagsCase
    {
        bool zoom;
        bool hd;
        int limit;
    };
    // The limit equals the number of flags set: zoom alone and HD alone both give 1, both together
    // give 2.
    for (const FlagsCase& c : {FlagsCase{false, false, 0}, FlagsCase{true, false, 1}, FlagsCase{false, true, 1},
                               FlagsCase{true, true, 2}}) {
        CloudModelParams params;
        params.zoom = c.zoom;
        params.hdZoom = c.hd;
        cloud::model3dview::ViewDescription description;
        // 7 is none of the expected results, so the case that expects 0 fails if the limit is left
        // unwritten.
        description.levelLimit = 7;
        ToViewDescription(params, description);
        EXPECT_EQ(description.levelLimit, c.limit) << c.zoom << c.hd;
    }
    struct LimitCase
    {
        int limit;
        bool zoom;
        bool hd;
    };
    // The way back is not a full inverse: HD without zoom gives limit 1, and limit 1 reads as zoom
    // without HD.
    for (const LimitCase& c : {LimitCase{0, false, false}, LimitCase{1, true, false}, LimitCase{2, true, true}}) {
        cloud::model3dview::ViewDescription description;
        description.levelLimit = c.limit;
        CloudModelParams params;
        // Both flags start as the opposite of what is expected, so a flag that should become false
        // has to be written too.
        params.zoom = !c.zoom;
        params.hdZoom = !c.hd;
        ToModelParams(description, params);
        EXPECT_EQ(params.zoom, c.zoom) << c.limit;
        EXPECT_EQ(params.hdZoom, c.hd) << c.limit;
    }
}

TEST(CloudUtilsConversion, EveryFieldCrossesAndForeignFieldsStay)
{
    CloudModelParams params;
    params.modelType = 3;
    // Cyrillic text in the name and in a tag shows that strings cross as UTF-8 bytes and come back
    // unharmed.
    params.name = QString::fromUtf8("Стул №1");
    params.alias = QStringLiteral("CH-01");
    params.description = QStringLiteral("oak");
    params.tags = QStringList{QStringLiteral("chair"), QString::fromUtf8("дуб")};
    params.access = 2;
    params.backgroundImage = QStringLiteral("https://img/bg.jpg");
    params.backgroundColor = QStringLiteral("#A0B0C0");
    params.startViewFrame = 17;
    params.autoRotateTime = 12.5;
    params.rotateMode = 2;
    params.ttc = 1.25;
    params.arEnabled = true;
    params.maskEnabled = true;
    params.maskColor = {{1, 2, 3, 4}};
    params.maskMode = 1;
    auto masks = std::make_shared<int>(5); // only the pointer travels
    params.arSettings = masks;

    cloud::model3dview::ViewDescription description;
    // CloudModelParams supplies nothing for this flag here; a conversion that rebuilt the whole
    // description would lose it.
    description.staticFlag = true;
    ToViewDescription(params, description);
    EXPECT_EQ(description.name, QByteArray("Стул №1"));
    EXPECT_EQ(description.tags, (QList<QByteArray>{"chair", "дуб"}));
    EXPECT_EQ(description.accessMode, 2);
    EXPECT_EQ(description.playerSettings.startViewFrame, 17);
    EXPECT_EQ(description.playerSettings.autoRotateTime, 12.5);
    EXPECT_EQ(description.playerSettings.rotateMode, 2);
    EXPECT_EQ(description.playerSettings.ttc, 1.25);
    EXPECT_TRUE(description.arFlag);
    EXPECT_TRUE(description.useMasks);
    EXPECT_EQ(description.color, (std::array<uint8_t, 4>{{1, 2, 3, 4}}));
    EXPECT_EQ(description.maskKind, 1);
    // Compared as plain addresses: both sides must share one object, and an equal copy would fail.
    EXPECT_EQ(static_cast<void*>(description.maskSet.get()), static_cast<void*>(masks.get()));
    EXPECT_TRUE(description.staticFlag);

    CloudModelParams back;
    // These three fields are not expected from the description. They hold values beforehand so
    // that a conversion that resets its target is noticed at the end.
    back.controlsData = {1.0f, 2.0f};
    back.previewSize = QSize(64, 48);
    back.maskInverted = true;
    ToModelParams(description, back);
    // The type 3 set above does not make the way back; the new target reads 0.
    EXPECT_EQ(back.modelType, 0);
    EXPECT_EQ(back.name, params.name);
    EXPECT_EQ(back.alias, params.alias);
    EXPECT_EQ(back.description, params.description);
    EXPECT_EQ(back.tags, params.tags);
    EXPECT_EQ(back.backgroundImage, params.backgroundImage);
    EXPECT_EQ(back.backgroundColor, params.backgroundColor);
    EXPECT_EQ(back.access, 2);
    EXPECT_EQ(back.autoRotateTime, 12.5);
    EXPECT_EQ(back.arSettings, params.arSettings);
    EXPECT_EQ(back.maskColor, params.maskColor);
    EXPECT_EQ(back.controlsData, (QList<float>{1.0f, 2.0f}));
    EXPECT_EQ(back.previewSize, QSize(64, 48));
    EXPECT_TRUE(back.maskInverted);
}

// The colour Qt's own JPEG reader finds in our encoder's one-pixel page.
QString DecodedByQt(const QColor& colour, int quality, bool optimize, bool progressive)
{
    auto pixel = vimage::opencv::CreateImage(1, 1, vimage::PixelFormat::BGRA);
    // The bytes follow the BGRA format of the image, so blue comes first; swapping red and blue
    // would encode another colour.
    const uint8_t bgra[4] = {uint8_t(colour.blue()), uint8_t(colour.green()), uint8_t(colour.red()), 255};
    pixel->SetData(bgra, 4);
    auto bytes = std::make_shared<QByteArray>();
    auto stream = vstreams::MakeMemoryStream(bytes);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(stream->Open());
    EXPECT_GT(vimage::libjpeg::CreateJpegEncoder(quality, optimize, progressive)->Encode(*pixel, stream), 0u);
    stream->Close();
    const QImage decoded = QImage::fromData(*bytes, "JPG");
    // An unreadable image gives a null string, which cannot equal a "#RRGGBB" text. QColor::name()
    // writes lower-case digits, hence toUpper.
    return decoded.isNull() ? QString() : decoded.pixelColor(0, 0).name().toUpper();
}

TEST(CloudUtilsColour, JpegRoundTripGivesTheDecodedColourInUpperCase)
{
    // A reference to the shared settings, so these values are what the function under test sees.
    // The DecodedByQt calls below must use the same three: 20, true, false.
    Image3DViewParams& view = Settings::Image3DView();
    view.UploadQuality = 20;
    view.UploadOptimize = 1;
    view.UploadProgressive = 0;
    const QByteArray changed = GetJpegBackgroundColor("#1f7a3c");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(QString::fromUtf8(changed)).hasMatch())
        << changed.constData();
    // If the quality left this colour as it was, merely returning the input in upper case would
    // pass the comparison that follows.
    EXPECT_NE(changed, QByteArray("#1F7A3C")) << "pick a colour this quality changes";
    EXPECT_EQ(QString::fromUtf8(changed), DecodedByQt(QColor(0x1f, 0x7a, 0x3c), 20, true, false));
    const QColor result(QString::fromUtf8(changed));
    // Guards against a matching but absurd result: the three channel distances may add up to 40,
    // so 10 off in each channel (30) passes and 15 in each (45) fails.
    EXPECT_LE(std::abs(result.red() - 0x1f) + std::abs(result.green() - 0x7a) + std::abs(result.blue() - 0x3c), 40);

    // Qt's other colour forms are colours too.
    EXPECT_EQ(QString::fromUtf8(GetJpegBackgroundColor("white")), DecodedByQt(Qt::white, 20, true, false));

    // Text that is no colour comes back unchanged, not even in upper case. "#12345" has a digit
    // count Qt does not take, "#GGGGGG" the right length but no hex digits.
    for (const char* text : {"", "not a colour", "#12345", "#GGGGGG"})
        EXPECT_EQ(GetJpegBackgroundColor(text), QByteArray(text)) << text;
}

} // namespace
