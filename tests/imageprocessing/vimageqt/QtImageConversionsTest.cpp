/*
 * Checks the byte order of conversions between QImage and the image library, which keeps colour as
 * B, G, R. Table tests put the raw bytes of one pixel in and compare the raw bytes that come out,
 * so the order is checked in memory and not through Qt's colour accessors. Other tests cover
 * images that must be refused, the padding of QImage lines, and the way from a QImage through the
 * library and back.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using namespace vimage::opencv;
using vimage::IImage;
using vimage::PixelFormat;

namespace {

QImage QtImage(int width, int height, QImage::Format format, const std::vector<uint8_t>& firstLine)
{
    QImage image(width, height, format);
    image.fill(0);
    std::copy(firstLine.begin(), firstLine.end(), image.scanLine(0));
    return image;
}

std::vector<uint8_t> BytesOf(const std::shared_ptr<IImage>& image)
{
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    return bytes;
}

// For one RGB888 pixel, callers ask for 3 bytes: the line is padded to 4, and the last byte is no
// pixel data.
std::vector<uint8_t> FirstBytes(const QImage& image, int count)
{
    return std::vector<uint8_t>(image.constBits(), image.constBits() + count);
}

// The byte count must match the format: 1 for Gray, 3 for BGR, 4 for BGRA.
std::shared_ptr<IImage> Pixel(PixelFormat format, const std::vector<uint8_t>& bytes)
{
    auto image = CreateImage(1, 1, format);
    image->SetData(bytes);
    return image;
}

// stored is the pixel as it lies in QImage memory, expected as the library returns it. An ARGB32
// pixel is one 32-bit number, so on a little-endian machine its bytes lie as B, G, R, A and need
// no swap, unlike those of RGBA8888.
struct FromCase
{
    const char* name;
    QImage::Format format;
    std::vector<uint8_t> stored;
    PixelFormat expectedFormat;
    std::vector<uint8_t> expected;
};

// One source pixel with the bytes wanted from the three converters. Grey is repeated in the colour
// channels, a source without alpha gets 255, and RGB888 drops alpha: 1, 2, 3, 4 becomes 3, 2, 1.
struct ToCase
{
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> pixel;
    std::vector<uint8_t> argb32;
    std::vector<uint8_t> rgb888;
    std::vector<uint8_t> rgba8888;
};

} // namespace

TEST(FromQImageTest, AcceptedFormats)
{
    const FromCase cases[] = {
        {"RGBA8888SwapsRedAndBlue", QImage::Format_RGBA8888, {10, 20, 30, 40}, PixelFormat::BGRA, {30, 20, 10, 40}},
        {"RGB888SwapsRedAndBlue", QImage::Format_RGB888, {10, 20, 30}, PixelFormat::BGR, {30, 20, 10}},
        {"ARGB32IsCopied", QImage::Format_ARGB32, {10, 20, 30, 40}, PixelFormat::BGRA, {10, 20, 30, 40}},
        {"RGB32IsCopied", QImage::Format_RGB32, {10, 20, 30, 255}, PixelFormat::BGRA, {10, 20, 30, 255}},
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = FromQImage(QtImage(1, 1, c.format, c.stored));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Format(), c.expectedFormat);
        EXPECT_EQ(BytesOf(image), c.expected);
    }
}

TEST(FromQImageTest, RefusedImages)
{
    EXPECT_FALSE(FromQImage(QImage()));
    EXPECT_FALSE(FromQImage(QImage(2, 2, QImage::Format_Indexed8)));
    // Premultiplied pixels have the same byte layout as ARGB32, but their colours are already
    // scaled by alpha, so copying them as plain BGRA would darken translucent pixels.
    EXPECT_FALSE(FromQImage(QImage(2, 2, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_FALSE(FromQImage(QImage(2, 2, QImage::Format_Grayscale8)));
}

TEST(FromQImageTest, PaddedRgb888LinesBecomeGaplessRows)
{
    // A 3-pixel RGB888 line is 9 bytes, padded to 12 in the QImage.
    QImage source(3, 2, QImage::Format_RGB888);
    ASSERT_EQ(source.bytesPerLine(), 12);
    // The padding is filled too, with 9 to 11 and 109 to 111, so a line copied whole would leave
    // these values in the result.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 12; ++i)
            source.scanLine(row)[i] = static_cast<uchar>(row * 100 + i);
    const auto image = FromQImage(source);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->RowBytes(), 9);
    // The first pixel 0, 1, 2 comes back as 2, 1, 0, and the second row starts with 102 directly
    // after the 6.
    const std::vector<uint8_t> expected = {2, 1, 0, 5, 4, 3, 8, 7, 6, 102, 101, 100, 105, 104, 103, 108, 107, 106};
    EXPECT_EQ(BytesOf(image), expected);
}

TEST(ToQImageTest, ConversionTable)
{
    const ToCase cases[] = {
        {"Grey", PixelFormat::Gray, {7}, {7, 7, 7, 255}, {7, 7, 7}, {7, 7, 7, 255}},
        {"Colour", PixelFormat::BGR, {1, 2, 3}, {1, 2, 3, 255}, {3, 2, 1}, {3, 2, 1, 255}},
        {"Alpha", PixelFormat::BGRA, {1, 2, 3, 4}, {1, 2, 3, 4}, {3, 2, 1}, {3, 2, 1, 4}},
    };
    for (const ToCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Pixel(c.format, c.pixel);
        const QImage argb = ToQImage(image);
        const QImage rgb = ToQImageRGB888(image);
        const QImage rgba = ToQImageRGBA8888(image);
        EXPECT_EQ(argb.format(), QImage::Format_ARGB32);
        EXPECT_EQ(rgb.format(), QImage::Format_RGB888);
        EXPECT_EQ(rgba.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(FirstBytes(argb, 4), c.argb32);
        EXPECT_EQ(FirstBytes(rgb, 3), c.rgb888);
        EXPECT_EQ(FirstBytes(rgba, 4), c.rgba8888);
    }
    // Qt reads the ARGB32 bytes B 1, G 2, R 3 as red 3, green 2, blue 1.
    EXPECT_EQ(ToQImage(Pixel(PixelFormat::BGR, {1, 2, 3})).pixel(0, 0), qRgba(3, 2, 1, 255));
}

TEST(ToQImageTest, NothingToShowGivesANullImage)
{
    EXPECT_TRUE(ToQImage(nullptr).isNull());
    EXPECT_TRUE(ToQImageRGB888(nullptr).isNull());
    EXPECT_TRUE(ToQImageRGBA8888(nullptr).isNull());
    // This image has pixels, but they are 16-bit grey, which the converters do not show; the
    // answer is the same null QImage as for no image.
    const auto none = MakeImage(cv::Mat(2, 2, CV_16UC1, cv::Scalar(1)));
    EXPECT_TRUE(ToQImage(none).isNull());
    EXPECT_TRUE(ToQImageRGB888(none).isNull());
    EXPECT_TRUE(ToQImageRGBA8888(none).isNull());
}

TEST(QtRoundTripTest, EveryFormatComesBackUnchanged)
{
    QImage rgb(5, 3, QImage::Format_RGB888);
    QImage rgba(5, 3, QImage::Format_RGBA8888);
    QImage argb(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Red x * 50 and blue 200 - x * 10 are equal at no x from 0 to 4, so an exchange shows
            // at each pixel. At (0, 0) red is 0 and blue 200, the first byte looked for at the
            // end.
            const QColor colour(x * 50, y * 80, 200 - x * 10, 100 + y);
            rgb.setPixelColor(x, y, colour);
            rgba.setPixelColor(x, y, colour);
            argb.setPixelColor(x, y, colour);
        }
    EXPECT_EQ(ToQImageRGB888(FromQImage(rgb)), rgb) << "red and blue were exchanged";
    EXPECT_EQ(ToQImageRGBA8888(FromQImage(rgba)), rgba);
    EXPECT_EQ(ToQImage(FromQImage(argb)), argb);
    // The image library's channel order is B, G, R whatever the source.
    EXPECT_EQ(BytesOf(FromQImage(rgb))[0], 200);
    EXPECT_EQ(BytesOf(FromQImage(rgba))[0], 200);
    EXPECT_EQ(BytesOf(FromQImage(argb))[0], 200);
}
