/*
 * Checks the byte form in which codecs save their parameters and read them back. ParamBytes writes
 * a codec into an empty vector, and the tests compare those bytes, rebuild encoders from them and
 * feed in data that is too short. The libjpeg and the OpenCV JPEG encoders share one layout, so
 * the bytes of one can be read by the other.
 */
#include "CodecTestSupport.h"

#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

using namespace codectest;

namespace {

std::vector<uint8_t> ParamBytes(vstreams::IStreamable& codec)
{
    std::vector<char> bytes;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(codec.WriteTo(StreamOver(bytes)));
    return Unsigned(bytes);
}

vimage::libjpeg::JpegEncoderImp& AsLibJpeg(const std::shared_ptr<vimage::IImageEncoder>& encoder)
{
    return dynamic_cast<vimage::libjpeg::JpegEncoderImp&>(*encoder);
}

} // namespace

TEST(CodecParamsTest, JpegEncodersStreamQualityOptimizeAndProgressive)
{
    // The layout is a four-byte quality with the low byte first, then one byte for optimize and
    // one for progressive: 90 is 0x5A, so the bytes are 5A 00 00 00 01 00.
    EXPECT_EQ(ParamBytes(*vimage::libjpeg::CreateJpegEncoder(90, true, false)),
              (std::vector<uint8_t>{0x5A, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ParamBytes(*vimage::libjpeg::CreateJpegEncoder(75, false, true)),
              (std::vector<uint8_t>{0x4B, 0, 0, 0, 0, 1}));
    vimage::opencv::CvJpegEncoderImp cvEncoder(90, true, false);
    EXPECT_EQ(ParamBytes(cvEncoder), (std::vector<uint8_t>{0x5A, 0, 0, 0, 1, 0}));
}

TEST(CodecParamsTest, EmptyParamCodecsStreamAZeroWord)
{
    // The PNG encoder is created with level 5, yet it writes the same four zero bytes as the
    // others: the level is not part of the saved parameters.
    std::vector<std::shared_ptr<vstreams::IStreamable>> codecs = {
        vimage::CreateRawEncoder(), vimage::CreateRawDecoder(), vimage::opencv::CreatePngEncoder(5),
        vimage::opencv::CreatePngDecoder(), vimage::opencv::CreateJpegDecoder()};
    for (const auto& codec : codecs) {
        EXPECT_EQ(ParamBytes(*codec), (std::vector<uint8_t>{0, 0, 0, 0}));
        std::vector<char> empty;
        EXPECT_TRUE(codec->ReadFrom(StreamOver(empty))) << "an empty-param codec cannot fail";
    }
}

TEST(CodecParamsTest, JpegEncoderRebuiltFromItsParameters)
{
    std::vector<char> bytes;
    ASSERT_TRUE(vimage::libjpeg::CreateJpegEncoder(85, false, true)->WriteTo(StreamOver(bytes)));
    // The three starting values are the opposite of or different from the saved ones, so a field
    // that was not read would be noticed.
    const auto rebuilt = vimage::libjpeg::CreateJpegEncoder(100, true, false);
    ASSERT_TRUE(rebuilt->ReadFrom(StreamOver(bytes)));
    EXPECT_EQ(AsLibJpeg(rebuilt).Params().quality, 85);
    EXPECT_FALSE(AsLibJpeg(rebuilt).Params().optimize);
    EXPECT_TRUE(AsLibJpeg(rebuilt).Params().progressive);

    // Any non-zero flag byte reads as true.
    std::vector<char> loose = Signed({100, 0, 0, 0, 7, 0});
    ASSERT_TRUE(rebuilt->ReadFrom(StreamOver(loose)));
    EXPECT_TRUE(AsLibJpeg(rebuilt).Params().optimize);

    vimage::opencv::CvJpegEncoderImp cvEncoder(50, false, false);
    // These bytes were written by the libjpeg encoder.
    ASSERT_TRUE(cvEncoder.ReadFrom(StreamOver(bytes)));
    EXPECT_EQ(cvEncoder.WriteParams(),
              (std::vector<int>{cv::IMWRITE_JPEG_QUALITY, 85, cv::IMWRITE_JPEG_OPTIMIZE, 0,
                                cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
}

TEST(CodecParamsTest, ShortJpegParametersFailAndChangeNothing)
{
    // One byte short of the quality word.
    std::vector<char> three = Signed({0x10, 0, 0});
    const auto encoder = vimage::libjpeg::CreateJpegEncoder(90, true, true);
    EXPECT_FALSE(encoder->ReadFrom(StreamOver(three)));
    EXPECT_EQ(AsLibJpeg(encoder).Params().quality, 90);
    EXPECT_TRUE(AsLibJpeg(encoder).Params().optimize);

    vimage::opencv::CvJpegEncoderImp cvEncoder(90, false, false);
    // Quality 16 and the optimize flag are present, but the progressive flag is missing. The two
    // complete fields must not be applied on their own, so the encoder still has to report quality
    // 90.
    std::vector<char> five = Signed({0x10, 0, 0, 0, 1});
    EXPECT_FALSE(cvEncoder.ReadFrom(StreamOver(five)));
    EXPECT_EQ(cvEncoder.WriteParams(), vimage::opencv::MakeJpegWriteParams(90, false, false));
}
