/*
 * Checks which codec class the factory creates for a file extension and which parameters it passes
 * on. Two tables drive the tests: decoder rows give the expected class and reported extension, and
 * encoder rows add a parameter map with the expected JPEG settings. The class is compared through
 * its exact run-time type, and the encoder's settings are then read after a cast to that class.
 */
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <typeinfo>

namespace {

enum class Kind { None, CvJpegDecoder, CvPngDecoder, RawDecoder, LibJpegEncoder, CvPngEncoder, RawEncoder };

// Compares the exact dynamic type, so a class derived from T does not count as T. The null check
// has to come first, because a null pointer cannot be dereferenced for typeid.
template <class T, class P>
bool Is(const std::shared_ptr<P>& codec)
{
    return codec && typeid(*codec) == typeid(T);
}

// None stands both for a null decoder and for a class that is not listed here, so a new decoder
// class needs its own branch before a table row can expect it.
Kind KindOf(const std::shared_ptr<vimage::IImageDecoder>& decoder)
{
    if (Is<vimage::opencv::CvJpegDecoderImp>(decoder))
        return Kind::CvJpegDecoder;
    if (Is<vimage::opencv::CvPngDecoderImp>(decoder))
        return Kind::CvPngDecoder;
    if (Is<vimage::RawDecoderImp>(decoder))
        return Kind::RawDecoder;
    return Kind::None;
}

// The reported extension can differ from the requested one: "jpeg" and "JPEG" both report "jpg".
// It is null in rows that expect no decoder.
struct DecoderCase
{
    const char* extension;
    Kind kind;
    const char* reported;
};

// The quality and the two flags are compared for the JPEG encoder alone; rows of other kinds fill
// them with 0 and false.
struct EncoderCase
{
    const char* extension;
    std::map<std::string, int> parameters;
    Kind kind;
    int quality;
    bool optimize;
    bool progressive;
};

} // namespace

TEST(CodecFactoryTest, DecodersByExtension)
{
    // Letter case is ignored, but a leading dot is not stripped, so ".jpg" finds nothing. An
    // unknown, empty or null extension gives a null decoder.
    const DecoderCase cases[] = {
        {"jpg", Kind::CvJpegDecoder, "jpg"}, {"jpeg", Kind::CvJpegDecoder, "jpg"},
        {"JPEG", Kind::CvJpegDecoder, "jpg"}, {"png", Kind::CvPngDecoder, "png"},
        {"PnG", Kind::CvPngDecoder, "png"},   {"raw", Kind::RawDecoder, "raw"},
        {"RAW", Kind::RawDecoder, "raw"},     {".jpg", Kind::None, nullptr},
        {"tif", Kind::None, nullptr},         {"", Kind::None, nullptr},
        {nullptr, Kind::None, nullptr},
    };
    for (const DecoderCase& c : cases) {
        SCOPED_TRACE(c.extension ? c.extension : "(null)");
        const auto decoder = vimage::CreateDecoder(c.extension);
        EXPECT_EQ(KindOf(decoder), c.kind);
        if (decoder) {
            EXPECT_STREQ(decoder->Extension(), c.reported);
        }
    }
}

TEST(CodecFactoryTest, EncodersByExtensionAndParameters)
{
    // Quality is 100 when the map does not name it. A flag is set by a value above zero: 2 turns
    // optimize on, while 0 and -1 leave it off.
    const EncoderCase cases[] = {
        {"jpg", {}, Kind::LibJpegEncoder, 100, false, false},
        {"jpeg", {{"quality", 85}, {"progressive", 1}}, Kind::LibJpegEncoder, 85, false, true},
        {"JPG", {{"optimize", 0}}, Kind::LibJpegEncoder, 100, false, false},
        {"jpg", {{"optimize", -1}}, Kind::LibJpegEncoder, 100, false, false},
        {"jpg", {{"optimize", 2}, {"progressive", 0}}, Kind::LibJpegEncoder, 100, true, false},
        {"png", {}, Kind::CvPngEncoder, 0, false, false},
        {"PNG", {{"compression", 9}, {"level", 9}}, Kind::CvPngEncoder, 0, false, false},
        {"Raw", {}, Kind::RawEncoder, 0, false, false},
        {"bmp", {}, Kind::None, 0, false, false},
        {nullptr, {}, Kind::None, 0, false, false},
    };
    for (const EncoderCase& c : cases) {
        SCOPED_TRACE(c.extension ? c.extension : "(null)");
        const auto encoder = vimage::CreateEncoder(c.extension, c.parameters);
        switch (c.kind) {
        case Kind::LibJpegEncoder: {
            // The ASSERT must precede the cast: a reference cast to the wrong class throws, and a
            // null encoder could not be dereferenced.
            ASSERT_TRUE(Is<vimage::libjpeg::JpegEncoderImp>(encoder));
            const auto& params = dynamic_cast<vimage::libjpeg::JpegEncoderImp&>(*encoder).Params();
            EXPECT_EQ(params.quality, c.quality);
            EXPECT_EQ(params.optimize, c.optimize);
            EXPECT_EQ(params.progressive, c.progressive);
            // The fixed parameters of the factory: no subsampling, fast DCT.
            EXPECT_EQ(params.vSampling, 1);
            EXPECT_EQ(params.hSampling, 1);
            EXPECT_EQ(params.dctMethod, 1);
            EXPECT_FALSE(params.smoothing);
            EXPECT_EQ(params.smoothingFactor, 10);
            EXPECT_STREQ(encoder->Extension(), "jpg");
            break;
        }
        case Kind::CvPngEncoder:
            ASSERT_TRUE(Is<vimage::opencv::CvPngEncoderImp>(encoder));
            // The level is 1 in both PNG rows, also in the one whose map asks for "compression"
            // and "level" 9, so the map has no influence here.
            EXPECT_EQ(dynamic_cast<vimage::opencv::CvPngEncoderImp&>(*encoder).WriteParams(),
                      (std::vector<int>{cv::IMWRITE_PNG_COMPRESSION, 1}));
            EXPECT_STREQ(encoder->Extension(), "png");
            break;
        case Kind::RawEncoder:
            ASSERT_TRUE(Is<vimage::RawEncoderImp>(encoder));
            EXPECT_STREQ(encoder->Extension(), "raw");
            break;
        default:
            EXPECT_FALSE(encoder);
        }
    }
}
