/*
 * Checks PngFile's Save and Load against real files in a temporary folder, with QImage as a second
 * PNG reader and writer. Pixels travel three ways, Save to Load, Save to QImage and QImage to
 * Load, so an error that Save and Load share still shows. Further tests give Load colour-mapped,
 * damaged or missing files and give Save bad arguments, and expect false. Log text is checked
 * through a shared, locked list that is emptied before each test.
 */
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PngFiles/PngFile.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The log hub is process-wide and keeps its listeners, so one listener
// collects every line for all tests.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

// The error flag becomes a text prefix, so a line reported as an error is found by Logged only
// when "[error] " is part of the text asked for.
void CollectLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(std::string(error ? "[error] " : "") + text.toStdString());
}

// Compares whole lines: one with more text before or after does not count as found.
bool Logged(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end();
}

class PngFileTest : public ::testing::Test
{
protected:
    // Registered once for the suite; doing it per test would add the listener again and store each
    // line several times.
    static void SetUpTestSuite() { LogHub::AddLogListener(CollectLine); }
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines.clear();
    }

    struct Loaded
    {
        // The defaults are values a successful Load can't report, so an output it leaves unset
        // fails the comparisons.
        bool ok = false;
        int32_t width = -1, height = -1, byteCount = -1, bytesPerComponent = -1, channels = -1;
        BiBuffer<unsigned char> pixels;
    };

    static Loaded Load(const std::string& path)
    {
        Loaded result;
        result.ok = PngFile::Load(path.c_str(), result.width, result.height, result.byteCount,
                                  result.bytesPerComponent, result.channels, result.pixels);
        return result;
    }

    static std::vector<unsigned char> Bytes(const BiBuffer<unsigned char>& buffer)
    {
        return std::vector<unsigned char>(buffer.Data(), buffer.Data() + buffer.Length());
    }

    static std::vector<char> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WriteFile(const std::string& path, const std::vector<char>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    velmoratest::TempDir m_dir;
};

TEST_F(PngFileTest, SixteenBitGreyRoundTripAndOutsideReader)
{
    const int32_t width = 640, height = 480;
    std::vector<uint16_t> depth(static_cast<std::size_t>(width) * height);
    // The product is shifted first and then cut to its low 16 bits, so neighbouring samples differ
    // widely and swapped bytes or a shifted row would show.
    for (std::size_t i = 0; i < depth.size(); ++i)
        depth[i] = static_cast<uint16_t>(i * 2654435761u >> 7); // every bit of both bytes in use
    depth[0] = 0;
    depth[1] = 65535;
    const std::string path = m_dir.File("depth.png");
    ASSERT_TRUE(PngFile::Save(path.c_str(), width, height, true, depth.data()));
    EXPECT_TRUE(Logged("Save PNG: " + path));

    Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.width, width);
    EXPECT_EQ(loaded.height, height);
    EXPECT_EQ(loaded.channels, 1);
    EXPECT_EQ(loaded.bytesPerComponent, 2);
    // 640 * 480 = 307200 samples of 2 bytes each, hence 614400.
    EXPECT_EQ(loaded.byteCount, 614400);
    ASSERT_EQ(loaded.pixels.Length(), 614400);
    // PNG stores 16-bit samples with the high byte first; equality with the array in memory means
    // Load returns them in the machine's own byte order.
    EXPECT_EQ(std::memcmp(loaded.pixels.Data(), depth.data(), 614400), 0);

    QImage outside(QString::fromStdString(path));
    ASSERT_FALSE(outside.isNull());
    // Must hold before the rows are read as uint16_t below; in an 8-bit format the cast would take
    // two pixels for one.
    ASSERT_EQ(outside.format(), QImage::Format_Grayscale16);
    for (int y : {0, 17, 479}) {
        const auto* row = reinterpret_cast<const uint16_t*>(outside.constScanLine(y));
        for (int x : {0, 1, 333, 639})
            EXPECT_EQ(row[x], depth[static_cast<std::size_t>(y) * width + x]) << x << "," << y;
    }
}

TEST_F(PngFileTest, RgbRoundTripAndOutsideReader)
{
    const int32_t width = 7, height = 5; // odd width: rows are not padded
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    // 7 * 5 * 3 = 105 bytes. As 37 is odd, the values don't repeat within 256 steps, so all 105
    // differ and swapped channels can't match by chance.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 37 + 11);
    const std::string path = m_dir.File("colour.png");
    ASSERT_TRUE(PngFile::Save(path.c_str(), width, height, false, rgb.data()));

    Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.channels, 3);
    EXPECT_EQ(loaded.bytesPerComponent, 1);
    EXPECT_EQ(loaded.byteCount, width * height * 3);
    EXPECT_EQ(Bytes(loaded.pixels), rgb);

    QImage outside(QString::fromStdString(path));
    ASSERT_FALSE(outside.isNull());
    ASSERT_EQ(outside.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Index of the pixel's red byte in the packed array: x = 2, y = 1 gives (1 * 7 + 2) *
            // 3 = 27.
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            EXPECT_EQ(outside.pixelColor(x, y), QColor(rgb[at], rgb[at + 1], rgb[at + 2])) << x << "," << y;
        }
    }
}

// Files written by another PNG writer, in the layouts Save does not make.
TEST_F(PngFileTest, ReadsFilesOfAnotherWriter)
{
    const int width = 5, height = 3;
    QImage grey(width, height, QImage::Format_Grayscale8);
    QImage rgba(width, height, QImage::Format_RGBA8888);
    QImage grey16(width, height, QImage::Format_Grayscale16);
    std::vector<unsigned char> greyBytes, rgbaBytes;
    std::vector<uint16_t> grey16Values;
    // Each image is filled beside a packed copy of its pixels. QImage pads rows to a multiple of
    // four bytes, so a grey row of 5 pixels takes 8 bytes there but 5 in greyBytes; Load is
    // expected to return the packed form.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = (y * width + x) * 17;
            grey.scanLine(y)[x] = static_cast<uchar>(v);
            greyBytes.push_back(static_cast<unsigned char>(v));
            // Alpha stays between 40 and 227 here, so no pixel is fully opaque or transparent and
            // a lost alpha channel would show.
            const QColor colour(v, 255 - v, (v * 3) & 255, 40 + v % 200);
            rgba.setPixelColor(x, y, colour);
            rgbaBytes.insert(rgbaBytes.end(), {static_cast<unsigned char>(colour.red()),
                                               static_cast<unsigned char>(colour.green()),
                                               static_cast<unsigned char>(colour.blue()),
                                               static_cast<unsigned char>(colour.alpha())});
            // v * 257 puts v in both bytes and the 3 makes them differ, so a byte swap is visible:
            // v = 17 gives 0x1111 + 3 = 0x1114. The largest value, 238 * 257 + 3 = 61169, still
            // fits.
            const uint16_t deep = static_cast<uint16_t>(v * 257 + 3);
            reinterpret_cast<uint16_t*>(grey16.scanLine(y))[x] = deep;
            grey16Values.push_back(deep);
        }
    }
    std::vector<unsigned char> grey16Bytes(grey16Values.size() * 2);
    std::memcpy(grey16Bytes.data(), grey16Values.data(), grey16Bytes.size());

    const struct
    {
        const char* name;
        const QImage& image;
        int channels, bytesPerComponent;
        const std::vector<unsigned char>& pixels;
    } cases[] = {
        {"grey8.png", grey, 1, 1, greyBytes},
        {"rgba8.png", rgba, 4, 1, rgbaBytes},
        {"grey16.png", grey16, 1, 2, grey16Bytes},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.File(c.name);
        ASSERT_TRUE(c.image.save(QString::fromStdString(path), "PNG")) << c.name;
        Loaded loaded = Load(path);
        ASSERT_TRUE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.width, width) << c.name;
        EXPECT_EQ(loaded.height, height) << c.name;
        EXPECT_EQ(loaded.channels, c.channels) << c.name;
        EXPECT_EQ(loaded.bytesPerComponent, c.bytesPerComponent) << c.name;
        EXPECT_EQ(loaded.byteCount, width * height * c.channels * c.bytesPerComponent) << c.name;
        EXPECT_EQ(Bytes(loaded.pixels), c.pixels) << c.name;
    }
}

TEST_F(PngFileTest, ColourMappedFileIsRefusedAndLogged)
{
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 200, 30), qRgb(10, 20, 250)});
    palette.fill(1);
    const std::string path = m_dir.File("palette.png");
    ASSERT_TRUE(palette.save(QString::fromStdString(path), "PNG"));

    Loaded loaded;
    // Content put in beforehand shows whether a refused load clears, replaces or extends the
    // caller's buffer; it must do none of these.
    const unsigned char before[] = {1, 2, 3};
    loaded.pixels.Append(before, 3);
    loaded.ok = PngFile::Load(path.c_str(), loaded.width, loaded.height, loaded.byteCount, loaded.bytesPerComponent,
                              loaded.channels, loaded.pixels);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(Logged("ERROR ColorMapped png not supported"));
    EXPECT_EQ(Bytes(loaded.pixels), std::vector<unsigned char>(before, before + 3));
}

// PNG's CRC-32 (as zlib computes it), for patching a chunk by hand.
uint32_t Crc32(const char* bytes, std::size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        // Without the cast, a char above 0x7F would be sign-extended where char is signed and
        // disturb the upper 24 bits of crc.
        crc ^= static_cast<unsigned char>(bytes[i]);
        // Works from the lowest bit up. 0u - (crc & 1u) is all ones when that bit is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes four bytes without a range check, so at + 4 must not exceed the size. 20000 is 0x4E20 and
// becomes 00 00 4E 20.
void PutBigEndian(std::vector<char>& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST_F(PngFileTest, DamagedFilesFailAndLoseNothing)
{
    std::vector<unsigned char> rgb(32 * 32 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>((i * 7919) >> 3);
    const std::string goodPath = m_dir.File("good.png");
    ASSERT_TRUE(PngFile::Save(goodPath.c_str(), 32, 32, false, rgb.data()));
    const std::vector<char> good = ReadFile(goodPath);
    ASSERT_GT(good.size(), 100u);

    // IHDR sits at bytes 8..32: length, "IHDR", width, height, ..., CRC.
    std::vector<char> huge = good;
    PutBigEndian(huge, 16, 20000);
    PutBigEndian(huge, 20, 20000);
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // It has to be computed after both sizes are patched, or the file would be rejected for its
    // checksum and the huge size never tested.
    PutBigEndian(huge, 29, Crc32(huge.data() + 12, 17));
    std::vector<char> flippedData = good;
    // The closing IEND chunk takes the last 12 bytes and the CRC before it 4 more, so 20 from the
    // end still hits chunk data.
    flippedData[good.size() - 20] ^= 0x5A; // inside the image data: its CRC no longer matches
    std::vector<char> notPng(good.begin(), good.end());
    notPng[1] = 'Q';

    // The cuts follow the layout: 8 bytes of signature, 20 ends after the width and before the
    // height, 33 is the end of the IHDR chunk with its CRC.
    const struct
    {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", std::vector<char>(good.begin(), good.begin() + 8)},
        {"cut inside the header", std::vector<char>(good.begin(), good.begin() + 20)},
        {"cut after the header", std::vector<char>(good.begin(), good.begin() + 33)},
        {"cut inside the image data", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
        {"wrong signature", notPng},
        {"flipped image byte", flippedData},
        {"header promises 20000 x 20000", huge},
        {"text", std::vector<char>{'h', 'e', 'l', 'l', 'o'}},
    };
    const std::string path = m_dir.File("bad.png");
    for (const auto& c : cases) {
        // The path is reused, so WriteFile has to truncate; otherwise the tail of a longer case
        // would follow a shorter one.
        WriteFile(path, c.bytes);
        Loaded loaded;
        const unsigned char before[] = {9, 8, 7, 6};
        loaded.pixels.Append(before, 4);
        loaded.ok = PngFile::Load(path.c_str(), loaded.width, loaded.height, loaded.byteCount,
                                  loaded.bytesPerComponent, loaded.channels, loaded.pixels);
        EXPECT_FALSE(loaded.ok) << c.name;
        EXPECT_EQ(Bytes(loaded.pixels), std::vector<unsigned char>(before, before + 4)) << c.name;
    }

    EXPECT_FALSE(Load(m_dir.File("missing.png")).ok);
    EXPECT_FALSE(Load(m_dir.Path()).ok) << "a folder is not a file";
    Loaded unnamed;
    EXPECT_FALSE(PngFile::Load(nullptr, unnamed.width, unnamed.height, unnamed.byteCount, unnamed.bytesPerComponent,
                               unnamed.channels, unnamed.pixels));

    Loaded again = Load(goodPath);
    ASSERT_TRUE(again.ok) << "a good file still loads after the failures";
    EXPECT_EQ(Bytes(again.pixels), rgb);
}

TEST_F(PngFileTest, SaveFailuresReportFalse)
{
    // A valid pixel, so that each call below has a single wrong argument to fail on.
    const uint16_t pixel = 7;
    EXPECT_FALSE(PngFile::Save(m_dir.File("no/such/folder/x.png").c_str(), 1, 1, true, &pixel));
    EXPECT_FALSE(PngFile::Save(m_dir.File("empty.png").c_str(), 0, 1, true, &pixel));
    EXPECT_FALSE(PngFile::Save(m_dir.File("null.png").c_str(), 1, 1, true, nullptr));
    // Refusing a zero width must not leave a file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_dir.File("empty.png"))));
    EXPECT_FALSE(PngFile::Save(nullptr, 1, 1, true, &pixel));
}

} // namespace
