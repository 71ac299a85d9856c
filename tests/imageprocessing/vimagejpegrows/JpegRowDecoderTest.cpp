/*
 * Feeds the row decoder JPEGs built in memory and checks the pixels, the error state and the EXIF
 * hand-over. Pictures are encoded from flat colours or random noise, then optionally cut, patched
 * or given an extra segment, and wrapped in a BiString for the decoder. A failed decoder refuses
 * further work until Load succeeds, so tests that go on after a failure call Load before the next
 * Decompress. Log texts are gathered in a list shared by the whole suite.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

using vimage::PixelFormat;
using vimage::libjpeg::JpegRowDecoder;

namespace {

std::mutex g_logMutex;
// Nothing clears this list, so a test has to compare counts taken before and after its own step.
std::vector<QString> g_log;

void CollectLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text);
}

int CountLogged(const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return static_cast<int>(std::count(g_log.begin(), g_log.end(), text));
}

// Encodes a flat picture. Colours are given in blue, green, red order; a gray picture takes its
// value from b and ignores the other two. The coding is lossy, so tests compare with a small
// tolerance.
std::vector<uint8_t> Jpeg(int width, int height, PixelFormat format, uint8_t b, uint8_t g, uint8_t r,
                          bool progressive = false)
{
    auto image = vimage::opencv::CreateImage(width, height, format);
    uint8_t* data = image->LockData();
    const int channels = image->BytesPerPixel();
    for (size_t i = 0; i < image->DataSize(); i += channels) {
        data[i] = b;
        // A gray pixel is one byte, so writing g and r here would spill into the next pixels and
        // past the end of the buffer.
        if (channels >= 3) {
            data[i + 1] = g;
            data[i + 2] = r;
        }
    }
    image->UnlockData();
    std::vector<char> bytes;
    vimage::libjpeg::CreateJpegEncoder(100, false, progressive)->Encode(*image, vstreams::MakeVectorStream(&bytes));
    // The bytes become unsigned here; with a signed char, the later searches for the marker byte
    // 0xFF would never match.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A varied picture, so a cut lands in entropy-coded data.
std::vector<uint8_t> DetailedJpeg(bool progressive)
{
    cv::Mat pixels(96, 128, CV_8UC3);
    // The upper bound is exclusive, so values run from 0 to 255. OpenCV's shared generator moves
    // on with each call, so two calls give different pictures.
    cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(256));
    std::vector<char> bytes;
    vimage::libjpeg::CreateJpegEncoder(90, false, progressive)
        ->Encode(*vimage::opencv::MakeImage(pixels), vstreams::MakeVectorStream(&bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

BiString Buffer(const std::vector<uint8_t>& bytes)
{
    BiString buffer;
    buffer.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

// Inserts an APP1 segment right after SOI.
std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg, const unsigned char* payload, unsigned int size)
{
    std::vector<uint8_t> result(jpeg.begin(), jpeg.begin() + 2);
    // The length field counts its own two bytes but not the marker, high byte first: a payload of
    // 300 bytes gives 302, stored as 01 2E. The field ends at 65535, so the payload may have at
    // most 65533 bytes.
    const unsigned int length = size + 2;
    result.insert(result.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    result.insert(result.end(), payload, payload + size);
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

std::vector<uint8_t> WithFocalLength(const std::vector<uint8_t>& jpeg, uint32_t numerator, uint32_t denominator)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    // The entry must belong to a directory before it is initialised, because libexif takes the
    // byte order from the parent. Initialising also creates the storage that the rational is
    // written to.
    exif_content_add_entry(exif->ifd[EXIF_IFD_EXIF], entry);
    exif_entry_initialize(entry, EXIF_TAG_FOCAL_LENGTH);
    exif_set_rational(entry->data, EXIF_BYTE_ORDER_INTEL, ExifRational{numerator, denominator});
    // The directory holds its own reference, so the entry lives on until the EXIF data is
    // released.
    exif_entry_unref(entry);
    unsigned char* payload = nullptr;
    unsigned int size = 0;
    // libexif allocates the payload separately, so it outlives the EXIF data and must be freed
    // here once it has been copied.
    exif_data_save_data(exif, &payload, &size);
    exif_data_unref(exif);
    auto result = WithApp1(jpeg, payload, size);
    std::free(payload);
    return result;
}

// Records what the decoder hands over. A focalLength of -1 means no call yet, and 0 means a call
// without EXIF data, without the tag or with a zero denominator.
class FocalReader : public vimage::libjpeg::IJpegExif
{
public:
    void ReadFocalValues(const ExifData* exif) override
    {
        ++calls;
        focalLength = 0;
        if (!exif)
            return;
        ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_FOCAL_LENGTH);
        if (!entry)
            return;
        // The libexif getter takes a non-const pointer although it only reads.
        const ExifRational value = exif_get_rational(entry->data, exif_data_get_byte_order(const_cast<ExifData*>(exif)));
        focalLength = value.denominator ? float(value.numerator) / float(value.denominator) : 0.0f;
    }
    int calls = 0;
    float focalLength = -1;
};

class JpegRowDecoderTest : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so the listener is not added again for each
    // test.
    static void SetUpTestSuite() { LogHub::AddLogListener(CollectLog); }
};

} // namespace

TEST_F(JpegRowDecoderTest, ColourRowsAreRedGreenBlue)
{
    JpegRowDecoder decoder;
    EXPECT_TRUE(decoder.IsOk());
    BiString pixels;
    ASSERT_TRUE(decoder.Decompress(Buffer(Jpeg(4, 2, PixelFormat::BGR, 10, 20, 200)), pixels));
    // 4 x 2 pixels of three bytes, with no padding between rows.
    ASSERT_EQ(pixels.Length(), 24);
    for (int i = 0; i < 24; i += 3) {
        // The cast matters where char is signed: 200 would otherwise read as -56.
        EXPECT_NEAR(static_cast<uint8_t>(pixels.Data()[i]), 200, 3);
        EXPECT_NEAR(static_cast<uint8_t>(pixels.Data()[i + 1]), 20, 3);
        EXPECT_NEAR(static_cast<uint8_t>(pixels.Data()[i + 2]), 10, 3);
    }
    EXPECT_STREQ(decoder.LastError(), "");

    // The same decoder and buffer now take a one-channel picture, and the length must drop from 24
    // to 8.
    ASSERT_TRUE(decoder.Decompress(Buffer(Jpeg(4, 2, PixelFormat::Gray, 77, 0, 0)), pixels));
    ASSERT_EQ(pixels.Length(), 8);
    EXPECT_NEAR(static_cast<uint8_t>(pixels.Data()[7]), 77, 1);
}

TEST_F(JpegRowDecoderTest, PixelBufferKeepsLargeStorageAndGrowsSmallOneExactly)
{
    const BiString jpeg = Buffer(Jpeg(4, 2, PixelFormat::BGR, 1, 2, 3));
    JpegRowDecoder decoder;

    BiString roomy(99);
    ASSERT_EQ(roomy.Capacity(), 100);
    const char* storage = roomy.Data();
    ASSERT_TRUE(decoder.Decompress(jpeg, roomy));
    // An unchanged address shows that the old storage was reused and not replaced by a block of
    // equal size.
    EXPECT_EQ(roomy.Data(), storage);
    EXPECT_EQ(roomy.Capacity(), 100);
    EXPECT_EQ(roomy.Length(), 24);

    BiString tight(9);
    // The old text must not count towards the result: the length ends at 24, not 27.
    tight.Append("abc", 3);
    ASSERT_EQ(tight.Capacity(), 10);
    ASSERT_TRUE(decoder.Decompress(jpeg, tight));
    EXPECT_EQ(tight.Capacity(), 24);
    EXPECT_EQ(tight.GrowStep(), 7);
    EXPECT_EQ(tight.Length(), 24);
}

TEST_F(JpegRowDecoderTest, NotAJpegIsLoggedAndTheFlagSticksUntilALoad)
{
    const int before = CountLogged("Data does not seem to be a normal JPEG");
    const BiString good = Buffer(Jpeg(8, 8, PixelFormat::BGR, 50, 60, 70));
    JpegRowDecoder decoder;
    BiString pixels;
    // A hundred equal bytes rule out a refusal for shortness; what they lack is the JPEG start
    // marker.
    EXPECT_FALSE(decoder.Decompress(Buffer(std::vector<uint8_t>(100, 0x42)), pixels));
    EXPECT_EQ(CountLogged("Data does not seem to be a normal JPEG"), before + 1);
    EXPECT_FALSE(decoder.IsOk());
    EXPECT_FALSE(decoder.Decompress(good, pixels)) << "a failed reader must refuse until a load succeeds";

    // Neither a null pointer nor a buffer without a JPEG clears the failed state. Only the load of
    // a good picture below does.
    EXPECT_FALSE(decoder.Load(nullptr));
    EXPECT_FALSE(decoder.Load(&pixels));
    ASSERT_TRUE(decoder.Load(&good));
    ASSERT_TRUE(decoder.Decompress(good, pixels));
    EXPECT_EQ(pixels.Length(), 8 * 8 * 3);

    EXPECT_FALSE(decoder.ReadHeader(nullptr));
    BiString empty;
    EXPECT_FALSE(decoder.ReadHeader(&empty));
}

TEST_F(JpegRowDecoderTest, DamagedStreamsAfterAValidHeaderFailAndTheReaderRecovers)
{
    const std::vector<uint8_t> baseline = DetailedJpeg(false);
    const std::vector<uint8_t> progressive = DetailedJpeg(true);

    // Cut inside the entropy-coded data: the library would fill with grey.
    std::vector<uint8_t> truncated(baseline.begin(), baseline.begin() + baseline.size() / 2);
    // A later scan of a progressive file names a component the frame lacks:
    // a fatal library error, which by default ends the process.
    std::vector<uint8_t> badScan = progressive;
    size_t scans = 0;
    // Finds the second scan header. After the marker FF DA come two length bytes and the component
    // count, so the first component id is at i + 5; the loop bound keeps that index inside the
    // vector. The counter rises only when both marker bytes match.
    for (size_t i = 0; i + 5 < badScan.size(); ++i) {
        if (badScan[i] == 0xFF && badScan[i + 1] == 0xDA && ++scans == 2) {
            badScan[i + 5] = 0x7F;
            break;
        }
    }
    // Without a second scan nothing would have been damaged, and the checks below would test a
    // good file.
    ASSERT_EQ(scans, 2u);

    for (const auto* damaged : {&truncated, &badScan}) {
        JpegRowDecoder decoder;
        BiString pixels;
        const BiString bytes = Buffer(*damaged);
        ASSERT_TRUE(decoder.ReadHeader(&bytes)) << "the header itself is valid";
        EXPECT_FALSE(decoder.Decompress(bytes, pixels));
        EXPECT_STRNE(decoder.LastError(), "");

        // After each kind of damage the same decoder must handle both a baseline and a progressive
        // picture, so no state of the broken run may linger.
        for (const auto* good : {&baseline, &progressive}) {
            const BiString goodBytes = Buffer(*good);
            ASSERT_TRUE(decoder.Load(&goodBytes));
            ASSERT_TRUE(decoder.Decompress(goodBytes, pixels));
            EXPECT_EQ(pixels.Length(), 128 * 96 * 3);
        }
    }
}

TEST_F(JpegRowDecoderTest, ExifDataReachTheFocalReader)
{
    // Declared before the decoder, which is given its address, so it is destroyed after it.
    FocalReader focal;
    JpegRowDecoder decoder;
    decoder.SetExifReader(&focal);
    const std::vector<uint8_t> plain = Jpeg(16, 16, PixelFormat::BGR, 1, 2, 3);
    const BiString withExif = Buffer(WithFocalLength(plain, 70, 2));
    BiString pixels;
    ASSERT_TRUE(decoder.Decompress(withExif, pixels));
    EXPECT_EQ(pixels.Length(), 16 * 16 * 3);
    EXPECT_EQ(focal.calls, 1);
    // 70 / 2 from the rational written into the segment.
    EXPECT_FLOAT_EQ(focal.focalLength, 35.0f);
    EXPECT_NE(decoder.Exif(), nullptr);

    const BiString without = Buffer(plain);
    ASSERT_TRUE(decoder.Load(&without));
    // The reader is called for a picture without EXIF data too, with a null pointer, which resets
    // the earlier 35 to 0.
    EXPECT_EQ(focal.calls, 2);
    EXPECT_FLOAT_EQ(focal.focalLength, 0.0f);
    EXPECT_EQ(decoder.Exif(), nullptr) << "EXIF data of an earlier JPEG survived";
}

// The library patches damaged image data with made-up pixels and only warns;
// such warnings fail, while oddities that lose no pixel are tolerated.
TEST_F(JpegRowDecoderTest, OnlyWarningsThatMakeUpPixelsFail)
{
    const std::vector<uint8_t> good = DetailedJpeg(false);
    size_t sos = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    }
    ASSERT_GT(sos, 0u);
    // Skips the two marker bytes and the scan header, whose big-endian length includes its own two
    // bytes. With a length of 12 the image data starts at sos + 14.
    const size_t dataStart = sos + 2 + (size_t(good[sos + 2]) << 8) + good[sos + 3];
    // Halfway between the first data byte and the end marker, which takes up the last two bytes.
    const size_t middle = (dataStart + good.size() - 2) / 2;

    // An end marker in the middle of the entropy-coded data: the rows after
    // it would be grey.
    std::vector<uint8_t> endInData = good;
    endInData[middle] = 0xFF;
    endInData[middle + 1] = 0xD9;
    // Padding between the image data and the end marker, as some cameras write.
    std::vector<uint8_t> padded(good.begin(), good.end() - 2);
    padded.insert(padded.end(), 32, 0x00);
    padded.insert(padded.end(), {0xFF, 0xD9});

    const struct
    {
        const char* name;
        // A reference, so the vectors above must outlive this table.
        const std::vector<uint8_t>& bytes;
        bool decodes;
        const char* message;
    } cases[] = {
        {"end marker inside the image data", endInData, false, "premature end of data segment"},
        {"padding before the end marker", padded, true, "extraneous bytes"},
    };
    for (const auto& c : cases) {
        JpegRowDecoder decoder;
        BiString pixels;
        EXPECT_EQ(decoder.Decompress(Buffer(c.bytes), pixels), c.decodes) << c.name;
        // A failed decode hands out no partial rows: the length is 0.
        EXPECT_EQ(pixels.Length(), c.decodes ? 128 * 96 * 3 : 0) << c.name;
        // The message is there even when decoding succeeds, so a non-empty LastError alone does
        // not mean failure.
        EXPECT_NE(std::string(decoder.LastError()).find(c.message), std::string::npos)
            << c.name << ": " << decoder.LastError();
    }
}

TEST_F(JpegRowDecoderTest, HeaderDeclaringMoreThanTheBytesCanCarryIsRefused)
{
    // Found by fuzzing: 177 bytes declaring 12275 x 14895 x 3, which made
    // the decoder allocate the whole coefficient memory.
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/imageprocessing/vimagecodecs/jpeg-huge-declared-size.jpg",
                     std::ios::binary);
    const std::vector<uint8_t> huge{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened gives an empty vector, which would be refused as well and let
    // the test pass for the wrong reason.
    ASSERT_EQ(huge.size(), 177u);
    JpegRowDecoder decoder;
    BiString pixels;
    // The declared size comes to 548,508,375 bytes of pixels, far beyond what 177 bytes can
    // describe.
    EXPECT_FALSE(decoder.Decompress(Buffer(huge), pixels));
    EXPECT_EQ(pixels.Length(), 0);
    // The next good image still decodes.
    const BiString good = Buffer(Jpeg(8, 8, PixelFormat::BGR, 50, 60, 70));
    ASSERT_TRUE(decoder.Load(&good));
    EXPECT_TRUE(decoder.Decompress(good, pixels));
}
