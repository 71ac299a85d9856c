/*
 * Builds synthetic legacy sessions chunk by chunk, runs them through the converter and compares
 * the reopened result with the values that went in. The fixture's Convert saves a Builder to disk,
 * converts it to a separate target, opens that target as a new container and parses its three JSON
 * parts, so the tests look at a single Conversion value. Chunks 25 to 28 make up the newer layout,
 * chunks 21 to 24 the older one, and a session with neither falls back to a default record.
 * Progress values are collected in call order and compared as exact sequences.
 */
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/VexaFormatConverter.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace legacyphoto;
using Json = nlohmann::json;

namespace {

// Returns an empty array when the file cannot be opened, so the first test asserts that there is
// data before it relies on it.
QByteArray TinyVideo()
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/vxmlegacy/tiny.avi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A mask as an image container: one JPEG and its index.
struct Mask
{
    QByteArray data = Jpeg(8, 6, 5);
    QByteArray Index() const
    {
        vimage::ImageContainerEntry entry;
        entry.size = data.size();
        entry.width = 8;
        entry.height = 6;
        entry.channelsCount = 3;
        entry.format = "jpg";
        // The signature is the start of the JPEG, cut at 256 bytes; the minimum keeps the range
        // inside the data when the file is shorter.
        entry.signature.assign(data.begin(), data.begin() + std::min(256, data.size()));
        const auto bytes = vimage::WriteContainerIndex({entry});
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
};

// The container stays null when the conversion yields nothing or the target cannot be opened, so
// tests assert on it before they use the JSON. Progress is kept even then.
struct Conversion
{
    std::shared_ptr<vexaformat::IVXMContainer> container;
    std::vector<double> progress;
    Json parameters;
    Json canvas;
    Json info;
};

class ConverterTest : public ::testing::Test
{
protected:
    // The legacy file is overwritten on each run, while the temp folder and the target carry the
    // run number, so several conversions in one test do not meet each other's output.
    Conversion Convert(const Builder& builder)
    {
        builder.Save(dir.File("legacy.vxm"));
        // The counter is raised here and only read for the target name below, so both get the same
        // number; keep this order.
        auto converter = vexaformat::CreateVexaFormatConverter(vstreams::MakeTempFolder(dir.File("tmp" + std::to_string(++runs))));
        EXPECT_TRUE(converter);
        Conversion result;
        const std::string target = dir.File("out" + std::to_string(runs) + ".vxm");
        auto archive = converter->Convert(dir.File("legacy.vxm"), target,
                                          [&](double value) { result.progress.push_back(value); });
        if (!archive)
            return result;
        // Dropped before the target is opened again, so that the checks go through a newly opened
        // container and not the object the converter handed back.
        archive.reset();
        result.container = vexaformat::OpenVXMContainer(target);
        if (result.container) {
            // With exceptions turned off, malformed text gives a discarded JSON value instead of
            // throwing, and the comparisons in the test then fail.
            result.parameters = Json::parse(result.container->GetParameters(), nullptr, false);
            result.canvas = Json::parse(result.container->GetCanvas(), nullptr, false);
            result.info = Json::parse(result.container->GetInfo(), nullptr, false);
        }
        lastTarget = target;
        return result;
    }

    velmoratest::TempDir dir;
    std::string lastTarget;
    int runs = 0;
};

// Three bytes per pixel without row padding. Byte p of image i is (3p + 50i) mod 256, so image 1
// begins 50, 53, 56 and cannot be mistaken for image 0.
std::vector<QByteArray> RawBlobs(int count, int w, int h)
{
    std::vector<QByteArray> blobs;
    for (int i = 0; i < count; ++i) {
        QByteArray blob(w * h * 3, '\0');
        for (int p = 0; p < blob.size(); ++p)
            blob[p] = static_cast<char>(p * 3 + i * 50);
        blobs.push_back(blob);
    }
    return blobs;
}

// A newer-layout session with everything a session can hold; chunks 26..28
// in the compressed session buffer, as the program wrote them.
Builder FullNewLayout(const QByteArray& video, bool withStatic)
{
    Builder b;
    b.Add(0, PreviewChunk(Picture(20, 10, 1)));
    b.Add(20, SkuChunk("SKU-42"));
    b.Add(17, VideoChunk17(video, "clip.avi"));
    b.Add(37, FramesOrderChunk({2, 0, 1}));
    // The single zero byte of chunk 39 becomes isstaticobject = false; the older-layout test
    // leaves the chunk out and expects true.
    if (withStatic)
        b.Add(39, QByteArray(1, '\0'));
    // Two doubles in the host's byte order, which come out as shift x and y. The temporary array
    // lives until the end of the statement, and QByteArray has copied its 16 bytes by then.
    b.Add(40, QByteArray(reinterpret_cast<const char*>(std::array<double, 2>{0.25, -0.5}.data()), 16));
    b.Add(41, Block(QByteArray::fromHex("a16261720"  "1"))); // CBOR of {"ar":1}
    const Mask mask;
    // Index and data travel as separate chunks, 42 with 43 and 44 with 45. The two pairs come out
    // as the usermask and sourcemask containers.
    b.Add(42, Block(mask.Index()));
    b.Add(43, Block(mask.data));
    b.Add(44, Block(mask.Index()));
    b.Add(45, Block(mask.data));
    NewParameters parameters;
    // Alpha is the top byte: 0x80FF0000 is expected on the canvas as red 255, green 0, blue 0,
    // alpha 128.
    parameters.strokes = {Stroke{0x80FF0000, 3.0, {{0.1, 0.2}, {0.3, 0.4}}}};
    // Each slot gets its own value, so a converter that reads the wrong slot fails: slot 1 is
    // 0.05, slot 5 is 0.25 and slot 15 is 0.75.
    for (int i = 0; i < 16; ++i)
        parameters.colour[i] = 0.05f * static_cast<float>(i);
    parameters.curve = {{0.0, 0.1}, {1.0, 0.9}};
    // Channel 1 is expected back as green; the older-layout test sets channel 3 and finds it as
    // rgb.
    parameters.levels[1].gamma = 1.5;
    b.Add(25, QByteArray(1, '\1'), true);
    b.Add(26, NewParametersChunk(parameters), true);
    const std::vector<QByteArray> raw = RawBlobs(3, 4, 3);
    // The store holds absolute positions counted from the start of the session buffer.
    // NextDataOffset must therefore be asked for directly before this chunk is added, with the
    // same buffer flag; a chunk added in between would shift every position.
    b.Add(27, ImageStoreChunk(b.NextDataOffset(true), raw, 0, {{4, 3}, {4, 3}, {4, 3}}, {0, 1, 2}), true);
    const std::vector<QByteArray> jpegs = {Jpeg(16, 12, 1), Jpeg(16, 12, 2), Jpeg(16, 12, 3)};
    // The order differs from the 0, 1, 2 of chunk 27, and GetFrameOrder is later expected to give
    // 2, 0, 1.
    b.Add(28, ImageStoreChunk(b.NextDataOffset(true), jpegs, 1, {{16, 12}, {16, 12}, {16, 12}}, {2, 0, 1}), true);
    return b;
}

TEST_F(ConverterTest, NewerLayoutCarriesEverythingTheSessionHolds)
{
    const QByteArray video = TinyVideo();
    ASSERT_FALSE(video.isEmpty());
    const Conversion c = Convert(FullNewLayout(video, true));
    ASSERT_TRUE(c.container);

    const Json& filter = c.parameters["filter"];
    // The expected numbers follow from the ramp: brightness is slot 0, contrast slot 1, tint slot
    // 15 and the first white point component slot 5.
    EXPECT_NEAR(filter["brightness"].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(filter["contrast"].get<double>(), 0.05, 1e-6);
    EXPECT_NEAR(filter["tint"].get<double>(), 0.75, 1e-6);
    EXPECT_NEAR(filter["whitePoint"][0].get<double>(), 0.25, 1e-4); // through QColor's 16 bits
    // Slots 11 to 13 scaled to bytes and rounded: 0.55 * 255 = 140.25 gives 140, 0.6 * 255 gives
    // 153, and 0.65 * 255 = 165.75 gives 166.
    EXPECT_EQ(filter["background"], Json::array({140, 153, 166}));
    EXPECT_NEAR(filter["levels"]["green"]["gamma"].get<double>(), 1.5, 1e-6);
    EXPECT_EQ(filter["curves"].size(), 2u);
    const Json& transform = c.parameters["transform"];
    // Rotation, flip and crop come from the defaults of NewParameters, which the fixture leaves
    // alone; the shift comes from chunk 40.
    EXPECT_EQ(transform["rotation"], 90);
    EXPECT_EQ(transform["flip"], "mirror");
    EXPECT_NEAR(transform["crop"]["width"].get<double>(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(transform["shift"]["x"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(transform["shift"]["y"].get<double>(), -0.5);

    ASSERT_EQ(c.canvas.size(), 1u);
    EXPECT_EQ(c.canvas[0]["color"], Json::array({255, 0, 0, 128}));
    // Stroke coordinates are read through single precision.
    EXPECT_EQ(c.canvas[0]["points"][1], Json::array({double(0.3f), double(0.4f)}));

    ASSERT_EQ(c.container->GetVideoCount(), 1u);
    auto stream = c.container->GetVideo(0);
    ASSERT_TRUE(stream);
    // The buffer takes the stream's own size while the read is compared with the source length, so
    // both missing and surplus bytes are noticed.
    std::vector<char> copied(static_cast<size_t>(stream->Size()));
    stream->Seek(0);
    ASSERT_EQ(stream->Read(copied.data(), static_cast<int64_t>(copied.size())), video.size());
    EXPECT_EQ(QByteArray(copied.data(), static_cast<int>(copied.size())), video);
    EXPECT_EQ(c.container->GetVideoFrameInfo(0).framesOrder, (std::vector<int64_t>{2, 0, 1}));

    auto preview = c.container->GetImages("preview");
    auto compressed = c.container->GetImages("compressed");
    ASSERT_TRUE(preview && compressed);
    ASSERT_EQ(preview->Count(), 3u);
    ASSERT_EQ(compressed->Count(), 3u);
    std::vector<uint8_t> pixels;
    // Raw pixels must come back byte for byte, which also fixes the channel order and the absence
    // of row padding.
    preview->GetImage(1)->GetData(pixels);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pixels.data()), static_cast<int>(pixels.size())),
              RawBlobs(3, 4, 3)[1]);
    EXPECT_EQ(compressed->GetImage(2)->Width(), 16);
    EXPECT_EQ(c.container->GetFrameOrder(), (std::vector<int64_t>{2, 0, 1}));
    // The format follows the kind number given to ImageStoreChunk: 1 for the JPEG store, 0 for the
    // raw one.
    EXPECT_EQ(c.container->GetImageContainer("compressed")->GetEntries()[0].format, "jpg");
    EXPECT_EQ(c.container->GetImageContainer("preview")->GetEntries()[0].format, "raw");
    ASSERT_TRUE(c.container->GetImageContainer("usermask"));
    ASSERT_TRUE(c.container->GetImageContainer("sourcemask"));
    EXPECT_EQ(c.container->GetImageContainer("usermask")->GetImages()->GetImage(0)->Width(), 8);

    EXPECT_EQ(c.info["sku"], "SKU-42");
    EXPECT_EQ(c.info["isstaticobject"], false);
    EXPECT_EQ(c.container->GetArModelAttributes(), "{\"ar\":1}");
    // The fill colour is opaque white here, although the filter's own background is 140, 153, 166.
    EXPECT_EQ(c.container->GetBackgroundFillColor(), 0xFFFFFFFFu);
    ASSERT_TRUE(c.container->GetThumbnail());
    EXPECT_EQ(c.container->GetThumbnail()->Width(), 20);

    // Video 0, 1; images 0 .. <0.5, 0.5, .. <0.98, 1; two masks from 0;
    // then the writing steps, then the commit.
    const std::vector<double> steps = {0.0, 0.1, 0.3, 0.5, 0.7, 0.75, 0.8, 0.9, 1.0};
    // The search wants the values next to each other and exactly equal, so an extra report between
    // two writing steps fails the test. Everything before the match belongs to loading.
    auto at = std::search(c.progress.begin(), c.progress.end(), steps.begin(), steps.end());
    ASSERT_NE(at, c.progress.end());
    const std::vector<double> loading(c.progress.begin(), at);
    // Guards the fixed indexes below: the video reports 0 and 1, then the images start again from
    // 0.
    ASSERT_GE(loading.size(), 4u);
    EXPECT_EQ(loading[0], 0.0);
    EXPECT_EQ(loading[1], 1.0);
    EXPECT_EQ(loading[2], 0.0);
    EXPECT_NE(std::find(loading.begin(), loading.end(), 0.5), loading.end());
    for (double value : loading)
        EXPECT_TRUE(value >= 0.0 && value <= 1.0);
}

TEST_F(ConverterTest, OldLayoutRotationCropCurveAndStrokes)
{
    struct Case
    {
        int rotation;
        QRect crop;
        // Empty stands for no stored curve, where the four-point identity is expected. Otherwise
        // the points come back sorted by x: 0.8, 0.2, 0.5 turns into 0.2, 0.5, 0.8.
        std::vector<std::pair<double, double>> curve;
        // Normalised to a full turn: -90 becomes 270, and 450 becomes 90.
        int expectedRotation;
        // The position is divided by the size less one, the extent by the full size. A crop at
        // (10, 5) of 20 x 10 gives 10 / 39, 5 / 19, 20 / 40 and 10 / 20, and a left edge of 39
        // gives exactly 1.
        double x, y, width, height;
    };
    // Photos of 40 x 20 pixels.
    const Case cases[] = {
        {-90, QRect(0, 0, 40, 20), {}, 270, 0, 0, 1, 1},
        {450, QRect(39, 0, 1, 20), {{0.8, 0.7}, {0.2, 0.3}, {0.5, 0.5}}, 90, 1, 0, 0.025, 1},
        {0, QRect(10, 5, 20, 10), {{1, 1}}, 0, 10.0 / 39, 5.0 / 19, 0.5, 0.5},
    };
    const QByteArray video = TinyVideo();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.rotation);
        Builder b;
        b.Add(38, VideoChunk38("movie.avi", video));
        OldHeader header;
        header.rotation = test.rotation;
        header.crop = test.crop;
        header.white = QColor(200, 100, 50);
        header.curve = test.curve;
        b.Add(21, OldParametersChunk(header, {Jpeg(40, 20, 1), Jpeg(40, 20, 2)}));
        b.Add(22, QtByteArray(StrokesBytes({Stroke{0xFF00FF00, 10.0, {{0.0, 0.0}, {0.5, 0.5}}}})));
        // Big-endian, as QDataStream writes doubles; they are expected as vibrance and sharpness.
        b.Add(23, QByteArray::fromHex("3fd0000000000000" "3fe0000000000000")); // 0.25, 0.5
        Levels levels[4];
        levels[3].gamma = 2.0;
        b.Add(24, QtByteArray(LevelsBytes(levels)));
        const Conversion c = Convert(b);
        ASSERT_TRUE(c.container);
        const Json& transform = c.parameters["transform"];
        EXPECT_EQ(transform["rotation"], test.expectedRotation);
        EXPECT_NEAR(transform["crop"]["x"].get<double>(), test.x, 1e-6);
        EXPECT_NEAR(transform["crop"]["y"].get<double>(), test.y, 1e-6);
        EXPECT_NEAR(transform["crop"]["width"].get<double>(), test.width, 1e-6);
        EXPECT_NEAR(transform["crop"]["height"].get<double>(), test.height, 1e-6);
        const Json& curves = c.parameters["filter"]["curves"];
        if (test.curve.empty()) {
            EXPECT_EQ(curves, Json::parse("[[0,0],[0.25,0.25],[0.75,0.75],[1,1]]"));
        } else {
            for (size_t i = 1; i < curves.size(); ++i)
                EXPECT_LE(curves[i - 1][0].get<double>(), curves[i][0].get<double>());
            EXPECT_EQ(curves.size(), test.curve.size());
        }
        EXPECT_NEAR(c.parameters["filter"]["whitePoint"][0].get<double>(), 200.0 / 255, 1e-4);
        EXPECT_EQ(c.parameters["filter"]["background"], Json::array({255, 255, 255}));
        ASSERT_EQ(c.container->GetImages("compressed")->Count(), 2u);
        // This layout has no preview store, yet a preview is expected at the photo's own width.
        EXPECT_EQ(c.container->GetImages("preview")->GetImage(0)->Width(), 40);
        EXPECT_EQ(c.info["isstaticobject"], true); // no chunk 39
        EXPECT_NEAR(c.parameters["filter"]["vibrance"].get<double>(), 0.25, 1e-9);
        EXPECT_NEAR(c.parameters["filter"]["sharpness"].get<double>(), 0.5, 1e-9);
        EXPECT_NEAR(c.parameters["filter"]["levels"]["rgb"]["gamma"].get<double>(), 2.0, 1e-9);
        ASSERT_EQ(c.canvas.size(), 1u);
        if (test.rotation == -90) {
            // S = 40, M = 40: k = 1, sx = 1, sy = 2; centre (19, 9), h = 20.
            EXPECT_NEAR(c.canvas[0]["brushRadius"].get<double>(), 10.0, 1e-6);
            // The expected values fit x = (40p + 19 - 20) / 40 and y = (40p + 9 - 20) / 20. For p
            // = 0 that is -1 / 40 and -11 / 20, for p = 0.5 it is 19 / 40 and 9 / 20.
            EXPECT_NEAR(c.canvas[0]["points"][0][0].get<double>(), -0.025, 1e-6);
            EXPECT_NEAR(c.canvas[0]["points"][0][1].get<double>(), -0.55, 1e-6);
            EXPECT_NEAR(c.canvas[0]["points"][1][0].get<double>(), 0.475, 1e-6);
            EXPECT_NEAR(c.canvas[0]["points"][1][1].get<double>(), 0.45, 1e-6);
            // Old images: 0, i / n after each, 1.
            const std::vector<double> images = {0.0, 0.0, 0.5, 1.0};
            EXPECT_NE(std::search(c.progress.begin(), c.progress.end(), images.begin(), images.end()), c.progress.end());
        }
    }
}

TEST_F(ConverterTest, SessionsWithoutUsableImagesStillConvert)
{
    const QByteArray video = TinyVideo();
    struct Case
    {
        // Also the key for the extra checks on the undecodable photo below, so a rename has to be
        // made in both places.
        const char* name;
        // Builds the session when the loop reaches the case. The lambdas hold the video by
        // reference, so it has to outlive this table.
        std::function<Builder()> make;
        bool defaultRecord; // neither layout: the initial record replaces the base values
    };
    // The progress check at the end takes the "neither layout" case by its index, 3; inserting a
    // case ahead of it changes what is checked there.
    const Case cases[] = {
        {"version 4", [&] {
             // For version 4 the Builder appends the compressed buffer without a chunk header. The
             // video in it must be found, while the photo beside it is expected to give no image
             // container.
             Builder b(4);
             b.Add(0, PreviewChunk(Picture(6, 6, 2)));
             b.Add(17, VideoChunk17(video, "a.avi"), true);
             b.Add(21, OldParametersChunk(OldHeader{}, {Jpeg(8, 8, 1)}), true);
             return b;
         }, false},
        {"chunk 27 good, 28 bad", [&] {
             Builder b;
             b.Add(17, VideoChunk17(video, "a.avi"));
             b.Add(25, QByteArray(1, '\1'));
             b.Add(26, NewParametersChunk(NewParameters{}));
             // This store is valid by itself, but no container is expected: one broken store also
             // drops the other.
             b.Add(27, ImageStoreChunk(b.NextDataOffset(false), RawBlobs(1, 2, 2), 0, {{2, 2}}, {0}));
             QByteArray bad = ImageStoreChunk(b.NextDataOffset(false), {Jpeg(4, 4, 1)}, 1, {{4, 4}}, {0});
             // Bytes 16 to 23 are the third of the store's five leading numbers. Eight bytes
             // replace eight, so nothing behind them moves.
             bad.replace(16, 8, Le64(1LL << 40)); // entry table far past the end
             b.Add(28, bad);
             return b;
         }, false},
        {"empty image stores", [&] {
             Builder b;
             b.Add(17, VideoChunk17(video, "a.avi"));
             b.Add(25, QByteArray(1, '\1'));
             b.Add(26, NewParametersChunk(NewParameters{}));
             // With a count of 0 the entry table, the order table and the end all fall on the same
             // position.
             b.Add(27, ImageStoreChunk(b.NextDataOffset(false), {}, 0, {}, {}));
             b.Add(28, ImageStoreChunk(b.NextDataOffset(false), {}, 1, {}, {}));
             return b;
         }, false},
        {"neither layout", [&] {
             Builder b;
             b.Add(38, VideoChunk38("v.avi", video));
             return b;
         }, true},
        {"first photo does not decode", [&] {
             Builder b;
             b.Add(17, VideoChunk17(video, "../../x/evil.avi"));
             OldHeader header;
             // The crop can only become fractions when the photo's size is known. The bytes below
             // do not decode, so the crop is expected as 0 and the stroke point keeps its 3.0,
             // 4.0.
             header.crop = QRect(0, 0, 10, 10);
             b.Add(21, OldParametersChunk(header, {QByteArray("not a jpeg at all")}));
             b.Add(22, QtByteArray(StrokesBytes({Stroke{0xFF000000, 2.0, {{3.0, 4.0}}}})));
             return b;
         }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Conversion c = Convert(test.make());
        ASSERT_TRUE(c.container);
        EXPECT_TRUE(c.container->GetImageContainerNames().empty());
        EXPECT_EQ(c.container->GetVideoCount(), 1u);
        EXPECT_EQ(c.container->GetBackgroundFillColor(), 0xFFFFFFFFu);
        // The JSON library writes NaN and infinity as null, so this catches a division by a
        // missing image size.
        EXPECT_FALSE(c.container->GetParameters().find("null") != std::string::npos);
        if (test.defaultRecord) {
            // The default record differs from an older session without a curve: the background is
            // black instead of white, and the curve list is empty instead of holding the identity
            // points.
            const Json& filter = c.parameters["filter"];
            EXPECT_EQ(filter["brightness"], 0);
            EXPECT_EQ(filter["background"], Json::array({0, 0, 0}));
            EXPECT_EQ(filter["whitePoint"], Json::array({0, 0, 0}));
            EXPECT_EQ(filter["curves"], Json::array());
            EXPECT_EQ(filter["levels"]["red"]["input"]["white"], 255);
            EXPECT_EQ(c.parameters["transform"]["flip"], "no");
            EXPECT_EQ(c.parameters["transform"]["crop"]["width"], 0);
            EXPECT_EQ(c.canvas, Json::array());
        }
        if (std::string(test.name) == "first photo does not decode") {
            EXPECT_EQ(c.parameters["transform"]["crop"]["width"], 0);
            EXPECT_EQ(c.canvas[0]["points"][0], Json::array({3.0, 4.0})); // left unscaled
        }
    }
    // The writing steps without a preview store skip 0.5 and 0.7.
    const Conversion c = Convert(cases[3].make());
    const std::vector<double> steps = {0.0, 0.1, 0.3, 0.75, 0.8, 0.9, 1.0};
    EXPECT_NE(std::search(c.progress.begin(), c.progress.end(), steps.begin(), steps.end()), c.progress.end());
}

TEST_F(ConverterTest, RefusesWhatIsNotALegacySession)
{
    QFile file(QString::fromStdString(dir.File("plain.vxm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts with the four bytes that a converted container carries, followed by text that is
    // neither format.
    file.write("ORBQ not a legacy file at all");
    file.close();
    auto converter = vexaformat::CreateVexaFormatConverter(vstreams::MakeTempFolder(dir.File("t")));
    EXPECT_FALSE(converter->Convert(dir.File("plain.vxm"), dir.File("out.vxm"), {}));
    // A refused source must not leave a target file behind.
    EXPECT_FALSE(vstreams::FileExists(dir.File("out.vxm")));
    EXPECT_FALSE(vexaformat::CreateVexaFormatConverter(nullptr));
}

} // namespace
