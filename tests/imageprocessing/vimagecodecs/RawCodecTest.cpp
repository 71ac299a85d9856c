#include "CodecTestSupport.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace codectest;
using vimage::PixelFormat;

namespace {

std::vector<uint8_t> LittleEndian(uint64_t value, int width)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

std::vector<uint8_t> RawRecord(uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint64_t dataSize,
                               size_t payload)
{
    std::vector<uint8_t> bytes;
    for (auto part : {LittleEndian(width, 4), LittleEndian(height, 4), LittleEndian(bytesPerPixel, 4),
                      LittleEndian(dataSize, 8)})
        bytes.insert(bytes.end(), part.begin(), part.end());
    for (size_t i = 0; i < payload; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(RawCodecTest, ThreeByTwoColourImageIsTheHeaderAndEighteenBytes)
{
    auto image = vimage::opencv::CreateImage(3, 2, PixelFormat::BGR);
    std::vector<uint8_t> pixels(18);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(10 + i);
    image->SetData(pixels);

    std::vector<char> bytes = {'x', 'y'};
    auto stream = StreamOver(bytes);
    stream->Seek(2);
    EXPECT_EQ(vimage::CreateRawEncoder()->Encode(*image, stream), 38u);
    EXPECT_EQ(stream->Position(), 40);
    std::vector<uint8_t> expected = {'x', 'y'};
    const auto record = RawRecord(3, 2, 3, 18, 0);
    expected.insert(expected.end(), record.begin(), record.end());
    expected.insert(expected.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(Unsigned(bytes), expected);

    stream->Seek(2);
    const auto decoded = vimage::CreateRawDecoder()->Decode(stream, 0);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->IsSameLayout(image.get()));
    EXPECT_EQ(decoded->Format(), PixelFormat::BGR);
    EXPECT_EQ(PixelsOf(*decoded), pixels);
    EXPECT_EQ(stream->Position(), 40);
}

TEST(RawCodecTest, GreyAndAlphaImagesRoundTrip)
{
    for (PixelFormat format : {PixelFormat::Gray, PixelFormat::BGRA}) {
        const auto image = Gradient(5, 4, format);
        std::vector<char> bytes;
        auto stream = StreamOver(bytes);
        ASSERT_EQ(vimage::CreateRawEncoder()->Encode(*image, stream), 20 + image->DataSize());
        stream->Seek(0);
        const auto decoded = vimage::CreateRawDecoder()->Decode(stream, bytes.size());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Format(), format);
        EXPECT_EQ(PixelsOf(*decoded), PixelsOf(*image));
    }
}

struct BadRaw
{
    const char* name;
    std::vector<uint8_t> bytes;
};

class RawDecoderRefuses : public testing::TestWithParam<BadRaw>
{
};

TEST_P(RawDecoderRefuses, AndPutsTheStreamBack)
{
    std::vector<char> bytes = {'p', 'r', 'e'};
    const auto record = Signed(GetParam().bytes);
    bytes.insert(bytes.end(), record.begin(), record.end());
    auto stream = StreamOver(bytes);
    stream->Seek(3);
    EXPECT_FALSE(vimage::CreateRawDecoder()->Decode(stream, record.size()));
    EXPECT_EQ(stream->Position(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, RawDecoderRefuses,
    testing::Values(BadRaw{"TwoBytesPerPixel", RawRecord(2, 2, 2, 8, 8)},
                    BadRaw{"ZeroBytesPerPixel", RawRecord(2, 2, 0, 0, 0)},
                    BadRaw{"ZeroWidth", RawRecord(0, 2, 3, 0, 0)},
                    BadRaw{"ZeroHeight", RawRecord(2, 0, 3, 0, 0)},
                    BadRaw{"WidthBeyondInt", RawRecord(0x80000000u, 1, 1, 0x80000000u, 0)},
                    BadRaw{"DataSizeBelowLayout", RawRecord(2, 2, 3, 11, 12)},
                    BadRaw{"DataSizeAboveLayout", RawRecord(2, 2, 3, 13, 13)},
                    BadRaw{"DataSizeBeyondStream", RawRecord(65536, 65536, 4, uint64_t(1) << 34, 64)},
                    BadRaw{"PayloadCutShort", RawRecord(3, 2, 3, 18, 10)},
                    BadRaw{"HeaderCutShort", Truncated(RawRecord(3, 2, 3, 18, 0), 12)}),
    [](const testing::TestParamInfo<BadRaw>& info) { return std::string(info.param.name); });

TEST(RawCodecTest, EncoderPutsTheStreamBackWhenBytesAreRefused)
{
    const auto image = Gradient(3, 2, PixelFormat::BGR);
    for (size_t capacity : {size_t(10), size_t(30)}) {
        LimitedStream stream(capacity);
        std::shared_ptr<vstreams::IStream> shared(&stream, [](vstreams::IStream*) {});
        EXPECT_EQ(vimage::CreateRawEncoder()->Encode(*image, shared), 0u) << capacity;
        EXPECT_EQ(stream.Position(), 0) << capacity;
    }
}

TEST(RawCodecTest, EncoderRefusesImagesWithoutPixels)
{
    const auto none = vimage::opencv::MakeImage(cv::Mat(2, 2, CV_16UC1, cv::Scalar(1)));
    std::vector<char> bytes;
    EXPECT_EQ(vimage::CreateRawEncoder()->Encode(*none, StreamOver(bytes)), 0u);
    EXPECT_TRUE(bytes.empty());
}
