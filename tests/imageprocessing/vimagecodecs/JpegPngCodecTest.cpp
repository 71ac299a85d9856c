/*
 * Encodes and decodes images as JPEG and PNG, in memory and through files, and checks pixels,
 * stream structure and behaviour on failure. Encode and Decode wrap the codecs around vectors,
 * ParseJpeg reads the headers of an encoded stream without using a decoder, and the difference
 * helpers measure the loss. Several tests reuse one codec after a failure, since an error must not
 * spoil the next image. Others check that a failed call puts the stream back where it was, and
 * that declared sizes are refused when the data cannot plausibly hold them.
 */
#include "CodecTestSupport.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/ImageLimits.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

using namespace codectest;
using vimage::PixelFormat;

namespace {

// A sampling value of 0x11 means one by one, a component at full resolution; 0x22 in the first
// component would mean chroma at half the width and height.
struct JpegFrame
{
    int marker = 0; // 0xC0 baseline, 0xC2 progressive
    int width = 0;
    int height = 0;
    std::vector<int> sampling; // per component, H << 4 | V
};

// The markers of a JPEG stream up to its first scan.
struct JpegLayout
{
    JpegFrame frame;
    std::vector<std::vector<int>> quantTables;
    // Becomes true once the start of a scan is reached. A stream that is cut off or malformed
    // before that keeps false, whatever was collected up to then.
    bool valid = false;
};

// Walks the header segments one after another, collects quantisation tables and the frame header,
// and stops at the first scan, because the compressed data after it is not divided into segments
// with a length.
JpegLayout ParseJpeg(const std::vector<uint8_t>& bytes)
{
    JpegLayout layout;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return layout;
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const int marker = bytes[at + 1];
        // The length is stored high byte first and counts its own two bytes but not the two marker
        // bytes. A segment of length 67 therefore ends 69 bytes after its marker begins.
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const uint8_t* body = bytes.data() + at + 4;
        if (at + 2 + length > bytes.size())
            return layout;
        if (marker == 0xDB) {
            // A table takes 65 bytes: one for precision and number, then 64 values of 8 bits. One
            // segment can carry several, so a length of 132 holds two, at offsets 0 and 65.
            for (size_t p = 0; p + 65 <= length - 2; p += 65)
                layout.quantTables.emplace_back(body + p + 1, body + p + 65);
        } else if (marker == 0xC0 || marker == 0xC2) {
            layout.frame.marker = marker;
            // The first body byte is the sample precision. Height comes before width, then the
            // component count, then three bytes per component, of which the middle one is the
            // sampling.
            layout.frame.height = body[1] << 8 | body[2];
            layout.frame.width = body[3] << 8 | body[4];
            for (int c = 0; c < body[5]; ++c)
                layout.frame.sampling.push_back(body[6 + 3 * c + 1]);
        } else if (marker == 0xDA) {
            layout.valid = true;
            return layout;
        }
        at += 2 + length;
    }
    return layout;
}

std::vector<uint8_t> Encode(vimage::IImageEncoder& encoder, const vimage::IImage& image)
{
    std::vector<char> bytes;
    const size_t written = encoder.Encode(image, StreamOver(bytes));
    // The vector starts empty, so the returned count must equal everything that reached the
    // stream.
    EXPECT_EQ(written, bytes.size());
    return Unsigned(bytes);
}

std::shared_ptr<vimage::IImage> Decode(const std::vector<uint8_t>& encoded, const char* extension)
{
    // A named copy is needed, because the stream points into the vector and must be able to use it
    // until Decode returns.
    std::vector<char> bytes = Signed(encoded);
    return vimage::CreateDecoder(extension)->Decode(StreamOver(bytes), bytes.size());
}

int MaxDifference(const vimage::IImage& a, const vimage::IImage& b)
{
    // cv::norm throws when size or type differ, so images of unlike format do not yield a number
    // here.
    return static_cast<int>(cv::norm(vimage::opencv::ToMat(&a), vimage::opencv::ToMat(&b), cv::NORM_INF));
}

double MeanDifference(const vimage::IImage& a, const vimage::IImage& b)
{
    // NORM_L1 sums the absolute differences; dividing by the byte count gives the mean per
    // channel, since these images have one byte per channel.
    return cv::norm(vimage::opencv::ToMat(&a), vimage::opencv::ToMat(&b), cv::NORM_L1) / double(a.DataSize());
}

// Noise hardly compresses, which makes it the way to get a large encoded stream from a moderate
// image.
std::shared_ptr<vimage::IImage> Noise(int width, int height)
{
    cv::Mat noise(height, width, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    return vimage::opencv::MakeImage(noise);
}

} // namespace

TEST(JpegCodecTest, LibJpegEncoderWritesFullQualityUnsubsampledBaseline)
{
    const auto image = Gradient(64, 48, PixelFormat::BGR);
    const auto encoder = vimage::CreateEncoder("jpg", {});
    const auto encoded = Encode(*encoder, *image);
    const JpegLayout layout = ParseJpeg(encoded);
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.frame.marker, 0xC0);
    EXPECT_EQ(layout.frame.width, 64);
    EXPECT_EQ(layout.frame.height, 48);
    EXPECT_EQ(layout.frame.sampling, (std::vector<int>{0x11, 0x11, 0x11})) << "chroma must not be subsampled";
    ASSERT_FALSE(layout.quantTables.empty());
    for (const auto& table : layout.quantTables)
        EXPECT_EQ(table, std::vector<int>(64, 1)) << "quality 100 quantises by 1";

    const auto decoded = Decode(encoded, "jpg");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Format(), PixelFormat::BGR);
    EXPECT_TRUE(decoded->IsSameLayout(image.get()));
    // Even with divisors of 1 the colour conversion and the DCT round their values, so a JPEG is
    // compared within a tolerance and not exactly.
    EXPECT_LE(MaxDifference(*decoded, *image), 4);
}

TEST(JpegCodecTest, ProgressiveAndOptimizedStreamsDecode)
{
    const auto image = Gradient(80, 60, PixelFormat::BGR);
    // The three encoders share quality 80, so differences in size or marker come from the flags
    // alone.
    const auto plain = Encode(*vimage::libjpeg::CreateJpegEncoder(80, false, false), *image);
    const auto progressive = Encode(*vimage::libjpeg::CreateJpegEncoder(80, false, true), *image);
    const auto optimized = Encode(*vimage::libjpeg::CreateJpegEncoder(80, true, false), *image);
    EXPECT_EQ(ParseJpeg(progressive).frame.marker, 0xC2);
    EXPECT_EQ(ParseJpeg(optimized).frame.marker, 0xC0);
    // Optimising fits the Huffman tables to this image, which shortens the stream but leaves it
    // baseline.
    EXPECT_LT(optimized.size(), plain.size());
    // Shows that the quality setting arrives: at 80 the table is no longer all ones as at 100.
    EXPECT_NE(ParseJpeg(plain).quantTables.at(0), std::vector<int>(64, 1));
    for (const auto* bytes : {&plain, &progressive, &optimized}) {
        const auto decoded = Decode(*bytes, "jpeg");
        ASSERT_TRUE(decoded);
        EXPECT_LE(MaxDifference(*decoded, *image), 16);
    }
}

TEST(JpegCodecTest, GreyStaysGreyAndAlphaIsDropped)
{
    const auto grey = Gradient(16, 8, PixelFormat::Gray);
    const auto greyJpeg = Encode(*vimage::CreateEncoder("jpg", {}), *grey);
    // One component means that grey is stored without chroma planes.
    EXPECT_EQ(ParseJpeg(greyJpeg).frame.sampling.size(), 1u);
    const auto decodedGrey = Decode(greyJpeg, "jpg");
    ASSERT_TRUE(decodedGrey);
    EXPECT_EQ(decodedGrey->Format(), PixelFormat::Gray);
    EXPECT_LE(MaxDifference(*decodedGrey, *grey), 2);

    const auto bgra = Gradient(16, 8, PixelFormat::BGRA);
    const auto decodedColour = Decode(Encode(*vimage::CreateEncoder("jpg", {}), *bgra), "jpg");
    ASSERT_TRUE(decodedColour);
    EXPECT_EQ(decodedColour->Format(), PixelFormat::BGR);
}

TEST(JpegCodecTest, OutputBufferGrowsPastItsFirstThreeMegabytes)
{
    // The raw pixels take 1600 * 1000 * 3 = 4800000 bytes, and noise at full quality shrinks
    // little, so the encoded stream passes 3145728 bytes.
    const auto image = Noise(1600, 1000);
    const auto encoded = Encode(*vimage::CreateEncoder("jpg", {}), *image);
    // Guards the premise of the test: a smaller stream would never make the buffer grow, and the
    // checks below would pass without testing it.
    ASSERT_GT(encoded.size(), 3145728u) << "the image no longer overflows the first buffer";
    const auto decoded = Decode(encoded, "jpg");
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->IsSameLayout(image.get()));
    // Fast DCT on pure noise is off by a few levels; a badly joined buffer
    // would not decode or be off by about 85.
    EXPECT_LT(MeanDifference(*decoded, *image), 8.0);
}

TEST(JpegCodecTest, LibraryErrorsGiveZeroAndTheNextImageEncodes)
{
    // The same encoder serves the whole loop, so an error state left by a bad image would show in
    // the good one encoded right after it.
    const auto encoder = vimage::CreateEncoder("jpg", {});
    const auto good = Gradient(8, 8, PixelFormat::BGR);
    const std::shared_ptr<vimage::IImage> bad[] = {
        vimage::opencv::MakeImage(cv::Mat(8, 8, CV_16UC1, cv::Scalar(3))), // format None
        vimage::opencv::MakeImage(cv::Mat()),                              // no pixels
        vimage::opencv::CreateImage(70000, 1, PixelFormat::Gray),           // beyond the library's limit
    };
    for (const auto& image : bad) {
        ASSERT_TRUE(image);
        std::vector<char> bytes = {'k'};
        auto stream = StreamOver(bytes);
        // Starting at 1 tells a restored position from one reset to 0, and the byte already stored
        // must remain the sole content after the failure.
        stream->Seek(1);
        EXPECT_EQ(encoder->Encode(*image, stream), 0u);
        EXPECT_EQ(stream->Position(), 1);
        EXPECT_EQ(bytes.size(), 1u);
        EXPECT_STRNE(dynamic_cast<vimage::libjpeg::JpegEncoderImp&>(*encoder).LastError(), "");

        const auto decoded = Decode(Encode(*encoder, *good), "jpg");
        ASSERT_TRUE(decoded) << "the encoder did not recover";
        EXPECT_LE(MaxDifference(*decoded, *good), 4);
    }
}

TEST(JpegCodecTest, EncodersPutTheStreamBackWhenBytesAreRefused)
{
    const auto image = Gradient(32, 32, PixelFormat::BGR);
    std::vector<std::shared_ptr<vimage::IImageEncoder>> encoders = {
        vimage::CreateEncoder("jpg", {}), std::make_shared<vimage::opencv::CvJpegEncoderImp>(90, false, false),
        vimage::CreateEncoder("png", {})};
    for (const auto& encoder : encoders) {
        // A capacity of 100 bytes is too small for any of these encoded images, so the encoder
        // sees a refused or shortened write and has to seek back to the start.
        LimitedStream stream(100);
        // The stream lives on the stack, so the deleter does nothing; the default one would call
        // delete on it.
        std::shared_ptr<vstreams::IStream> shared(&stream, [](vstreams::IStream*) {});
        EXPECT_EQ(encoder->Encode(*image, shared), 0u);
        EXPECT_EQ(stream.Position(), 0);
    }
}

TEST(JpegCodecTest, OpenCvJpegEncoderOutputDecodes)
{
    const auto image = Gradient(40, 30, PixelFormat::BGR);
    vimage::opencv::CvJpegEncoderImp encoder(95, true, true);
    const auto encoded = Encode(encoder, *image);
    // Quality 95 comes with both flags set, and the progressive marker shows that the flag reached
    // OpenCV.
    EXPECT_EQ(ParseJpeg(encoded).frame.marker, 0xC2);
    const auto decoded = Decode(encoded, "jpg");
    ASSERT_TRUE(decoded);
    EXPECT_LE(MaxDifference(*decoded, *image), 12);
}

TEST(JpegCodecTest, CorruptJpegFailsCleanlyAndTheNextOneDecodes)
{
    // One decoder handles the damaged data, the plain text and then the good image, so the last
    // decode shows that nothing was left over from the failures.
    const auto decoder = vimage::CreateDecoder("jpg");
    const auto good = Encode(*vimage::CreateEncoder("jpg", {}), *Gradient(24, 16, PixelFormat::BGR));
    // The first 20 bytes stay as they were, so the data still begins like a JPEG. The rest becomes
    // a fixed pattern, i * 37 modulo 256 (byte 20 turns into 228), which is the same in each run.
    std::vector<uint8_t> corrupt(good.begin(), good.begin() + 200);
    // A frame header that claims a zero-sized image, then nothing valid.
    for (size_t i = 20; i < corrupt.size(); ++i)
        corrupt[i] = static_cast<uint8_t>(i * 37);
    std::vector<char> bad = Signed(corrupt);
    EXPECT_FALSE(decoder->Decode(StreamOver(bad), bad.size()));

    std::vector<char> notAnImage(64, 'z');
    EXPECT_FALSE(decoder->Decode(StreamOver(notAnImage), notAnImage.size()));

    std::vector<char> bytes = Signed(good);
    const auto decoded = decoder->Decode(StreamOver(bytes), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 24);
}

TEST(DecodeImageTest, SizesTheStreamCannotGiveAreRefusedWithoutMovingIt)
{
    const auto encoded = Encode(*vimage::CreateEncoder("png", {}), *Gradient(8, 8, PixelFormat::BGR));
    // Two bytes in front of the record make the start position 2, so a size check against the
    // whole stream instead of the remaining part would be caught.
    std::vector<char> bytes = {'a', 'b'};
    const auto record = Signed(encoded);
    bytes.insert(bytes.end(), record.begin(), record.end());
    auto stream = StreamOver(bytes);
    stream->Seek(2);
    // Exactly record.size() bytes remain after the position, so one more cannot be delivered.
    EXPECT_FALSE(vimage::opencv::DecodeImage(stream, record.size() + 1));
    EXPECT_EQ(stream->Position(), 2);
    EXPECT_FALSE(vimage::opencv::DecodeImage(stream, 0));
    EXPECT_EQ(stream->Position(), 2);
    // The refused calls left the stream on the record, so this read succeeds and consumes exactly
    // that record.
    EXPECT_TRUE(vimage::opencv::DecodeImage(stream, record.size()));
    EXPECT_EQ(stream->Position(), static_cast<int64_t>(bytes.size()));
}

TEST(PngCodecTest, AlphaAndGreyRoundTripExactly)
{
    for (PixelFormat format : {PixelFormat::BGRA, PixelFormat::BGR, PixelFormat::Gray}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto image = Gradient(21, 13, format);
        if (format == PixelFormat::BGRA) {
            uint8_t* data = image->LockData();
            // Starting at 3 with a step of 4 touches just the alpha bytes, giving 3, 7, 11 and so
            // on. The constant 255 from Gradient would hide an alpha channel that was dropped and
            // filled in again.
            for (size_t i = 3; i < image->DataSize(); i += 4)
                data[i] = static_cast<uint8_t>(i);
            image->UnlockData();
        }
        const auto encoded = Encode(*vimage::CreateEncoder("png", {}), *image);
        ASSERT_GT(encoded.size(), 8u);
        // These eight bytes are the signature that begins a PNG file.
        EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
        const auto decoded = Decode(encoded, "png");
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Format(), format);
        // PNG is lossless, so the bytes must match without a tolerance.
        EXPECT_EQ(PixelsOf(*decoded), PixelsOf(*image));
    }
}

TEST(PngCodecTest, CompressionLevelReachesTheEncoder)
{
    const auto image = Gradient(200, 100, PixelFormat::BGR);
    // Level 0 stores the data uncompressed and level 9 compresses hardest, so the sizes differ
    // clearly if the level is passed on.
    const auto fast = Encode(*vimage::opencv::CreatePngEncoder(0), *image);
    const auto small = Encode(*vimage::opencv::CreatePngEncoder(9), *image);
    EXPECT_LT(small.size(), fast.size());
}

TEST(ImageFilesTest, SaveAndLoadEachFormat)
{
    velmoratest::TempDir dir;
    const auto image = Gradient(30, 20, PixelFormat::BGR);
    for (const char* extension : {"jpg", "png", "raw"}) {
        SCOPED_TRACE(extension);
        const std::string path = dir.File(std::string("image.") + extension);
        ASSERT_TRUE(vimage::SaveImage(image, path, vimage::CreateEncoder(extension, {})));
        const auto loaded = vimage::LoadImage(path, vimage::CreateDecoder(extension));
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->IsSameLayout(image.get()));
        // The tolerance is there for the JPEG pass of the loop.
        EXPECT_LE(MaxDifference(*loaded, *image), 4);
    }
    // Reads the PNG that the loop above left in the folder, so the loop must have run first.
    const auto viaOpenCv = vimage::opencv::LoadImage(dir.File("image.png"));
    ASSERT_TRUE(viaOpenCv);
    EXPECT_EQ(PixelsOf(*viaOpenCv), PixelsOf(*image));
}

TEST(ImageFilesTest, MissingFilesAndPartsFail)
{
    velmoratest::TempDir dir;
    const auto image = Gradient(4, 4, PixelFormat::BGR);
    EXPECT_FALSE(vimage::LoadImage(dir.File("missing.png"), vimage::CreateDecoder("png")));
    EXPECT_FALSE(vimage::opencv::LoadImage(dir.File("missing.png")));
    // SaveImage does not create missing folders.
    EXPECT_FALSE(vimage::SaveImage(image, dir.File("no/such/folder/a.png"), vimage::CreateEncoder("png", {})));
    EXPECT_FALSE(vimage::SaveImage(image, dir.File("a.png"), nullptr));
    EXPECT_FALSE(vimage::SaveImage(nullptr, dir.File("a.png"), vimage::CreateEncoder("png", {})));
    // Writes a valid file first, so that the load failures below come from the decoder and not
    // from a missing file.
    ASSERT_TRUE(vimage::SaveImage(image, dir.File("a.png"), vimage::CreateEncoder("png", {})));
    EXPECT_FALSE(vimage::LoadImage(dir.File("a.png"), nullptr));
    // A decoder of another format still reads what OpenCV recognises; the
    // raw decoder does not.
    EXPECT_FALSE(vimage::LoadImage(dir.File("a.png"), vimage::CreateDecoder("raw")));
}

namespace {

std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    // Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty
    // vector and no error, so callers have to check what they got.
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/imageprocessing/vimagecodecs/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(DecodeImageTest, HeadersDeclaringMoreThanTheBytesCanCarryAreRefused)
{
    // Found by fuzzing: 177 bytes of progressive JPEG declaring 12275 x 14895
    // made the decoder allocate gigabytes and "succeed" with a grey image.
    const auto huge = FixtureBytes("jpeg-huge-declared-size.jpg");
    // Also catches a fixture that was not found, which would be empty and make the refusals below
    // pass for the wrong reason.
    ASSERT_EQ(huge.size(), 177u);
    EXPECT_FALSE(Decode(huge, "jpg"));
    // The PNG decoder refuses the same JPEG bytes, so the limit does not depend on the decoder
    // that was asked for.
    EXPECT_FALSE(Decode(huge, "png"));

    // 6000 * 4000 is 24000000 pixels, and 24000000 / 2048 truncates to 11718 bytes. That many
    // bytes are just enough; the next line takes one away and is refused.
    EXPECT_TRUE(vimage::IsPlausibleImageSize(6000, 4000, 24000000 / 2048, vimage::kJpegPixelsPerByte));
    EXPECT_FALSE(vimage::IsPlausibleImageSize(6000, 4000, 24000000 / 2048 - 1, vimage::kJpegPixelsPerByte));
    // 32768 * 16384 is 536870912 pixels. With 1073741824 bytes there is more than one byte per
    // pixel, so this refusal comes from a limit on the size itself and not from the ratio.
    EXPECT_FALSE(vimage::IsPlausibleImageSize(1 << 15, 1 << 14, size_t(1) << 30, vimage::kJpegPixelsPerByte));
    EXPECT_FALSE(vimage::IsPlausibleImageSize(0, 10, 1000, vimage::kJpegPixelsPerByte));
    // The product is 2 to the power of 80, which wraps to 0 in 64 bits. The size must be refused
    // in spite of that and of the huge byte count.
    EXPECT_FALSE(vimage::IsPlausibleImageSize(uint64_t(1) << 40, uint64_t(1) << 40, SIZE_MAX, 1));

    // Formats other than JPEG and PNG never reach the codec.
    std::vector<uint8_t> bmp;
    // OpenCV wrote this bitmap itself and it is valid, so the refusal is due to its format and not
    // to damaged data.
    ASSERT_TRUE(cv::imencode(".bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)), bmp));
    EXPECT_FALSE(Decode(bmp, "jpg"));
}

TEST(PngCodecTest, SixteenBitImagesComeOutAsEightBit)
{
    // Found by fuzzing: a 16-bit grey PNG decoded to an image without a
    // pixel layout, reported as success. Its samples are 0x1234 and 0x5678.
    const auto decoded = Decode(FixtureBytes("png-16bit-grey-2x2.png"), "png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Format(), PixelFormat::Gray);
    EXPECT_EQ(decoded->BytesPerPixel(), 1);
    // The high byte of a sample is kept: 0x1234 gives 0x12, which is 18, and 0x5678 gives 0x56,
    // which is 86.
    EXPECT_EQ(PixelsOf(*decoded), (std::vector<uint8_t>{18, 86, 18, 86}));

    std::vector<uint8_t> colour16;
    // Multiplying by 257 repeats a byte in both halves of the sample: 257 * 10 is 0x0A0A, so its
    // 8-bit value is 10 whether the conversion scales or takes the high byte.
    ASSERT_TRUE(cv::imencode(".png", cv::Mat(3, 2, CV_16UC4, cv::Scalar(0, 257 * 10, 257 * 20, 65535)), colour16));
    const auto colour = Decode(colour16, "png");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->Format(), PixelFormat::BGRA);
    // Index 1 is the green channel of the first pixel.
    EXPECT_EQ(PixelsOf(*colour)[1], 10);
}
