/*
 * Encodes gradient pictures with known pixels and focal tags, then checks what the reader decodes,
 * computes and logs for them. JPEG is lossy, so pixels are compared by their largest difference
 * against a limit suited to the quality used. Damaged input must give a failure with an empty
 * pixel buffer, and the same reader must decode a good picture afterwards. Log lines are gathered
 * in a global list that is emptied before each test, which lets a test count how often a message
 * appeared.
 */
#include "Sources/Device/Canon/JpegDecodeToBuffer.h"
#include "Sources/Device/Canon/JpegExifReader.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Device/Canon/JpegTestFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using jpegtest::ToBuffer;

// Guards g_lines, which the log listener fills and the tests read and clear.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void CollectLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(text.toStdString());
}

// Counts whole lines that match exactly, so the expected text must equal the logged one to the
// last character.
int CountLogged(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    int count = 0;
    for (const std::string& l : g_lines)
        count += l == line ? 1 : 0;
    return count;
}

const char* const kNotAJpeg = "Data does not seem to be a normal JPEG";

class JpegExifReaderTest : public ::testing::Test
{
protected:
    // gtest runs this once for the suite, so the listener isn't added anew for every test. The
    // checks for exactly one message rely on each line being stored once.
    static void SetUpTestSuite() { LogHub::AddLogListener(CollectLine); }
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines.clear();
    }
};

// Largest difference between decoded and original pixels.
int MaxDifference(const BiBuffer<unsigned char>& decoded, const std::vector<unsigned char>& original)
{
    // Runs over the original's length, so decoded must hold at least that many values. A decoded
    // 250 against an original 255 counts as 5; an empty original gives 0.
    int worst = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        worst = std::max(worst, std::abs(int(decoded[static_cast<int32_t>(i)]) - int(original[i])));
    return worst;
}

TEST_F(JpegExifReaderTest, DecodesColourAndGrey)
{
    for (int components : {3, 1}) {
        const int width = 33, height = 17; // not multiples of the 8 x 8 blocks
        const std::vector<unsigned char> original = jpegtest::Gradient(width, height, components);
        const BiBuffer<unsigned char> jpeg =
            ToBuffer(jpegtest::EncodeJpeg(original, width, height, components, 100));

        JpegExifReader reader;
        BiBuffer<unsigned char> pixels;
        ASSERT_TRUE(JpegDecodeToBuffer(reader, jpeg, pixels)) << components;
        EXPECT_EQ(reader.OutputWidth(), width);
        EXPECT_EQ(reader.OutputHeight(), height);
        EXPECT_EQ(reader.OutputComponents(), components);
        // 33 * 17 * 3 = 1683 values in colour and 561 in grey, so rows follow each other without
        // padding. This is an ASSERT because the comparison below reads that far.
        ASSERT_EQ(pixels.Length(), width * height * components);
        EXPECT_LE(MaxDifference(pixels, original), 6) << components;
        EXPECT_EQ(reader.GetFocalLength(), 0.0f) << "no EXIF data yet";
        EXPECT_EQ(reader.SensorWidthMm(), 0.0f);
    }
}

TEST_F(JpegExifReaderTest, PixelBufferIsReusedOrReplacedByExactSize)
{
    const std::vector<unsigned char> original = jpegtest::Gradient(16, 8, 3);
    const BiBuffer<unsigned char> jpeg = ToBuffer(jpegtest::EncodeJpeg(original, 16, 8, 3, 90));
    const int32_t size = 16 * 8 * 3;
    JpegExifReader reader;

    // A capacity of 1000 covers the 384 bytes needed, so the decoder must write into the same
    // block and change only the length.
    BiBuffer<unsigned char> roomy(1000);
    const unsigned char* block = roomy.Data();
    ASSERT_TRUE(JpegDecodeToBuffer(reader, jpeg, roomy));
    EXPECT_EQ(roomy.Data(), block);
    EXPECT_EQ(roomy.Capacity(), 1000);
    EXPECT_EQ(roomy.Length(), size);

    BiBuffer<unsigned char> small;
    const unsigned char old[] = {1, 2, 3};
    small.Append(old, 3);
    ASSERT_TRUE(JpegDecodeToBuffer(reader, jpeg, small));
    // A buffer that is too small is replaced by one of exactly 384 bytes with a grow step of 384 /
    // 4 + 1 = 97. The three old bytes don't add to the length.
    EXPECT_EQ(small.Capacity(), size);
    EXPECT_EQ(small.GrowStep(), size / 4 + 1);
    EXPECT_EQ(small.Length(), size);
    EXPECT_LE(MaxDifference(small, original), 24); // chroma is subsampled
}

TEST_F(JpegExifReaderTest, DamagedJpegsFailAndTheNextGoodOneDecodes)
{
    const std::vector<unsigned char> original = jpegtest::Gradient(64, 48, 3);
    const std::vector<unsigned char> good = jpegtest::EncodeJpeg(original, 64, 48, 3, 85);
    // The cases below cut at byte 100 and overwrite bytes 100 and 99 from the end, so the file has
    // to be comfortably longer than that.
    ASSERT_GT(good.size(), 400u);

    std::vector<unsigned char> zeroWidth = good;
    // Start of frame: FF C0, length (2), precision (1), height (2), width (2).
    for (std::size_t i = 0; i + 8 < zeroWidth.size(); ++i) {
        if (zeroWidth[i] == 0xFF && zeroWidth[i + 1] == 0xC0) {
            // Counted from the FF at i, the length is at i + 2, the precision at i + 4, the height
            // at i + 5 and the width at i + 7 and i + 8. Zeroing these two leaves the rest of the
            // header as it was.
            zeroWidth[i + 7] = 0;
            zeroWidth[i + 8] = 0;
            break;
        }
    }
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // An end marker in the middle of the image data: the library would fill
    // the rest of the picture with grey.
    std::vector<unsigned char> endInData = good;
    endInData[good.size() - 100] = 0xFF;
    endInData[good.size() - 99] = 0xD9;

    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        // True where the failure comes while reading the header, which must log the message once.
        // Damage in the image data must fail without that message.
        bool badHeader;
    } cases[] = {
        {"empty", {}, true},
        {"not a JPEG", png, true},
        {"start marker only", {good.begin(), good.begin() + 2}, true},
        {"cut inside the header", {good.begin(), good.begin() + 100}, true},
        {"zero width", zeroWidth, true},
        {"cut inside the image data", {good.begin(), good.begin() + good.size() * 2 / 3}, false},
        {"end marker missing", {good.begin(), good.end() - 2}, false},
        {"end marker inside the image data", endInData, false},
    };
    // One reader serves all cases, so anything a failed decode leaves behind would show in the
    // good decode that follows it.
    JpegExifReader reader;
    for (const auto& c : cases) {
        const BiBuffer<unsigned char> jpeg = ToBuffer(c.bytes);
        BiBuffer<unsigned char> pixels;
        // The buffer starts with two stale bytes, so a length of 0 afterwards proves that the
        // failure cleared it.
        const unsigned char stale[] = {5, 5};
        pixels.Append(stale, 2);
        // Lines pile up during the test, so each case looks at the increase and not at the total.
        const int loggedBefore = CountLogged(kNotAJpeg);
        EXPECT_FALSE(JpegDecodeToBuffer(reader, jpeg, pixels)) << c.name;
        EXPECT_EQ(pixels.Length(), 0) << c.name;
        EXPECT_EQ(CountLogged(kNotAJpeg) - loggedBefore, c.badHeader ? 1 : 0) << c.name;
        EXPECT_EQ(reader.Decompressor(), nullptr) << c.name;

        BiBuffer<unsigned char> goodPixels;
        ASSERT_TRUE(JpegDecodeToBuffer(reader, ToBuffer(good), goodPixels)) << "after " << c.name;
        EXPECT_LE(MaxDifference(goodPixels, original), 16) << "after " << c.name;
    }
}

// Damage anywhere in the file must end in a clean answer either way (the
// sanitizer pass checks the "clean"), and the reader stays usable.
TEST_F(JpegExifReaderTest, ByteDamageAnywhereNeverBreaksTheReader)
{
    const std::vector<unsigned char> original = jpegtest::Gradient(40, 24, 3);
    const std::vector<unsigned char> good = jpegtest::EncodeJpeg(original, 40, 24, 3, 75);
    JpegExifReader reader;
    // Kept across all rounds: a failed round must also clear the pixels of an earlier successful
    // one.
    BiBuffer<unsigned char> pixels;
    unsigned seed = 12345;
    // Starts at 2 to leave the start marker FF D8 whole, then damages every third byte, one per
    // file.
    for (std::size_t at = 2; at < good.size(); at += 3) {
        std::vector<unsigned char> damaged = good;
        // A fixed seed and wrapping unsigned arithmetic give the same damage on every run, so a
        // failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        // The mask lies between 1 and 255 and is never 0, so the XOR always changes the byte.
        damaged[at] ^= static_cast<unsigned char>(1 + (seed >> 16) % 255);
        const bool ok = JpegDecodeToBuffer(reader, ToBuffer(damaged), pixels);
        if (ok) {
            // A damaged file may still decode, perhaps to other pixels or another size, so only
            // the agreement between length and reported size is checked.
            EXPECT_EQ(pixels.Length(), reader.OutputWidth() * reader.OutputHeight() * reader.OutputComponents());
        } else {
            EXPECT_EQ(pixels.Length(), 0);
        }
    }
    ASSERT_TRUE(JpegDecodeToBuffer(reader, ToBuffer(good), pixels));
    EXPECT_LE(MaxDifference(pixels, original), 20);
}

TEST_F(JpegExifReaderTest, FocalDataFromExif)
{
    using jpegtest::FocalTags;
    // The sensor width is pixels / resolution * unit in mm: 6000 / 2500 * 10 = 24 for centimetres
    // (unit 3), and 25.4 replaces the 10 for inches (unit 2). With unit 4 the quotient is taken as
    // it is, 6000 / 250 = 24. A tag given as -1 is left out of the file, and a missing or zero
    // input to the quotient gives a sensor width of 0.
    const struct
    {
        const char* name;
        FocalTags tags;
        float focal, sensor;
    } cases[] = {
        // 5472 pixels at 5472 / (22.3 / 25.4) pixels per inch: a 22.3 mm sensor.
        {"inches", {50, 5472, 6232.61, 2, false}, 50.0f, 22.3f},
        {"centimetres", {18, 6000, 2500, 3, false}, 18.0f, 24.0f},
        {"big-endian, short width", {35.5, 4000, 2000, 3, true}, 35.5f, 20.0f},
        {"unit missing: no sensor width", {24, 1000, 1000, -1, false}, 24.0f, 0.0f},
        {"other unit: as is", {24, 6000, 250, 4, false}, 24.0f, 24.0f},
        {"no resolution", {24, 6000, -1, 2, false}, 24.0f, 0.0f},
        {"zero resolution", {24, 6000, 0, 2, false}, 24.0f, 0.0f},
        {"no width", {24, -1, 2500, 3, false}, 24.0f, 0.0f},
        {"no focal length", {-1, 6000, 2500, 3, false}, 0.0f, 24.0f},
    };
    // The real picture is only 16 pixels wide, so the expected sensor widths can come only from
    // the width tag and not from the JPEG header.
    const std::vector<unsigned char> pixels = jpegtest::Gradient(16, 16, 3);
    for (const auto& c : cases) {
        const BiBuffer<unsigned char> jpeg =
            ToBuffer(jpegtest::EncodeJpeg(pixels, 16, 16, 3, 90, jpegtest::MakeExif(c.tags)));
        JpegExifReader reader;
        ASSERT_TRUE(reader.LoadFromBuffer(&jpeg)) << c.name;
        EXPECT_NE(reader.Exif(), nullptr) << c.name;
        EXPECT_NEAR(reader.GetFocalLength(), c.focal, 1e-3) << c.name;
        EXPECT_NEAR(reader.SensorWidthMm(), c.sensor, 1e-3) << c.name;
        EXPECT_EQ(reader.OutputWidth(), 16) << "the header is read too: " << c.name;
    }
}

TEST_F(JpegExifReaderTest, LoadWithoutExifKeepsTheLastFocalData)
{
    const std::vector<unsigned char> pixels = jpegtest::Gradient(16, 16, 3);
    const BiBuffer<unsigned char> withExif =
        ToBuffer(jpegtest::EncodeJpeg(pixels, 16, 16, 3, 90, jpegtest::MakeExif({50, 6000, 2500, 3, false})));
    const BiBuffer<unsigned char> withoutExif = ToBuffer(jpegtest::EncodeJpeg(pixels, 16, 16, 3, 90));
    // This file has an EXIF block without focal tags, unlike withoutExif, which has no block at
    // all. The first resets the stored values, the second leaves them alone.
    const BiBuffer<unsigned char> lacking =
        ToBuffer(jpegtest::EncodeJpeg(pixels, 16, 16, 3, 90, jpegtest::MakeExif({-1, -1, -1, -1, false})));

    JpegExifReader reader;
    EXPECT_FALSE(reader.LoadFromBuffer(nullptr));
    ASSERT_TRUE(reader.LoadFromBuffer(&withExif));
    ASSERT_TRUE(reader.LoadFromBuffer(&withoutExif));
    EXPECT_EQ(reader.Exif(), nullptr);
    EXPECT_FLOAT_EQ(reader.GetFocalLength(), 50.0f);
    EXPECT_FLOAT_EQ(reader.SensorWidthMm(), 24.0f);

    BiBuffer<unsigned char> decoded;
    // Decoding loads the picture again, and that load must keep the earlier focal data too.
    ASSERT_TRUE(JpegDecodeToBuffer(reader, withoutExif, decoded));
    EXPECT_FLOAT_EQ(reader.SensorWidthMm(), 24.0f);

    ASSERT_TRUE(reader.LoadFromBuffer(&lacking));
    EXPECT_EQ(reader.GetFocalLength(), 0.0f) << "EXIF data without the tags clear the values";
    EXPECT_EQ(reader.SensorWidthMm(), 0.0f);

    // The second release finds nothing left to free and must be harmless.
    reader.ReleaseDecompressor();
    reader.ReleaseDecompressor();
    EXPECT_EQ(reader.Decompressor(), nullptr);
    EXPECT_EQ(reader.OutputWidth(), 0);
}

} // namespace

TEST_F(JpegExifReaderTest, FocalLengthInPixelsFromMemory)
{
    using jpegtest::FocalTags;
    // The focal length in pixels is focal length * width / sensor width: 6000 / 1500 * 10 = 40 mm,
    // then 35 * 6000 / 40 = 5250. Without a unit the sensor width is 0, and the result must be 0
    // instead of a division by zero.
    const struct
    {
        const char* name;
        int width;
        FocalTags tags;
        float sensor, focalPx;
    } cases[] = {
        {"centimetres", 6000, {35, 6000, 1500, 3, false}, 40.0f, 5250.0f},
        {"inches", 5184, {50, 5184, 3950, 2, false}, 33.335f, 7775.59f},
        {"unit missing", 6000, {35, 6000, 1500, -1, false}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The picture is as wide as its width tag says; one grey channel and 8 rows keep it small.
        const std::vector<unsigned char> pixels = jpegtest::Gradient(c.width, 8, 1);
        const std::vector<unsigned char> jpeg = jpegtest::EncodeJpeg(pixels, c.width, 8, 1, 80, jpegtest::MakeExif(c.tags));
        JpegExifReader reader;
        ASSERT_TRUE(reader.LoadFromMemory(jpeg)) << c.name;
        EXPECT_TRUE(reader.IsOk());
        EXPECT_EQ(reader.GetImageWidth(), c.width) << c.name;
        EXPECT_EQ(reader.GetImageHeight(), 8) << c.name;
        EXPECT_NEAR(reader.SensorWidthMm(), c.sensor, 1e-3) << c.name;
        EXPECT_NEAR(reader.GetFocalLengthPx(), c.focalPx, 0.01) << c.name;
    }
}

TEST_F(JpegExifReaderTest, LoadsAndRefusals)
{
    JpegExifReader reader;
    // Before the first load the sizes are -1, yet the success flag is already true.
    EXPECT_EQ(reader.GetImageWidth(), -1);
    EXPECT_EQ(reader.GetImageHeight(), -1);
    EXPECT_EQ(reader.GetFocalLengthPx(), 0.0f);
    EXPECT_TRUE(reader.IsOk());

    EXPECT_FALSE(reader.LoadFromMemory({}));
    EXPECT_TRUE(reader.IsOk()) << "an empty picture changes nothing";
    EXPECT_EQ(CountLogged(kNotAJpeg), 0);

    const std::vector<unsigned char> jpeg = jpegtest::EncodeJpeg(jpegtest::Gradient(32, 24, 3), 32, 24, 3, 90);
    ASSERT_TRUE(reader.LoadFromMemory(jpeg));
    EXPECT_EQ(reader.GetImageWidth(), 32);
    EXPECT_EQ(reader.GetFocalLength(), 0.0f) << "no EXIF data";
    EXPECT_EQ(reader.GetFocalLengthPx(), 0.0f);

    // Starts with the PNG signature instead of the JPEG start marker, so the load must fail, log
    // once and reset the width of 32 from the previous load to -1.
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                            0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xDE};
    EXPECT_FALSE(reader.LoadFromMemory(png));
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(CountLogged(kNotAJpeg), 1);
    EXPECT_EQ(reader.GetImageWidth(), -1);

    for (std::size_t cut : {std::size_t(2), std::size_t(20), jpeg.size() / 4}) {
        const std::vector<unsigned char> truncated(jpeg.begin(), jpeg.begin() + static_cast<long>(cut));
        EXPECT_FALSE(reader.LoadFromMemory(truncated)) << cut;
    }

    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/exif-reader-picture.jpg";
    // Binary mode keeps platforms that translate line ends from altering the JPEG bytes.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(jpeg.data(), 1, jpeg.size(), file);
    std::fclose(file);
    ASSERT_TRUE(reader.LoadFromFile(path.c_str()));
    EXPECT_EQ(reader.GetImageHeight(), 24);
    std::remove(path.c_str());

    // The file was just removed, so the same path now tests the failure to open and the message
    // that names it.
    EXPECT_FALSE(reader.LoadFromFile(path.c_str()));
    EXPECT_EQ(CountLogged("Could not open file " + path), 1);
    EXPECT_FALSE(reader.IsOk());

    // ReadFocalData leaves the success flag to its caller.
    const BiBuffer<unsigned char> buffer = ToBuffer(jpeg);
    // The flag is still false from the failed LoadFromFile. Reading focal data succeeds even
    // though this picture has no EXIF block, and must not turn the flag true.
    EXPECT_TRUE(reader.ReadFocalData(&buffer));
    EXPECT_FALSE(reader.IsOk());
}
