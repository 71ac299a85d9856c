/*
 * Sends a test picture between Qt and the image codecs in both directions: encoded here and read
 * by Qt, then encoded by Qt and decoded here. MaxDifference reduces the comparison to the largest
 * gap in a channel, which must be 0 for lossless PNG and may be a few steps for JPEG.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdlib>

// Qt's own JPEG and PNG readers and writers check the codecs from outside.

namespace {

// The ramps end at 47 * 5 = 235 and 31 * 7 = 217, so they stay valid colour values. Red follows x
// and green follows y, so swapped channels or axes show up.
QImage Picture()
{
    QImage image(48, 32, QImage::Format_RGB888);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            image.setPixelColor(x, y, QColor(x * 5, y * 7, 120));
    return image;
}

// Walks the size of a, so b must be at least as large. pixel() returns ARGB whatever the storage
// format, so the two images may differ in format.
int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

TEST(QtCodecInteropTest, QtReadsOurJpegAndPng)
{
    const QImage picture = Picture();
    const auto image = vimage::opencv::FromQImage(picture);
    ASSERT_TRUE(image);
    for (const char* extension : {"jpg", "png"}) {
        SCOPED_TRACE(extension);
        std::vector<char> bytes;
        ASSERT_GT(vimage::CreateEncoder(extension, {})->Encode(*image, vstreams::MakeVectorStream(&bytes)), 0u);
        QImage read;
        ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
        ASSERT_EQ(read.size(), picture.size());
        EXPECT_LE(MaxDifference(read, picture), std::string(extension) == "png" ? 0 : 6);
    }
}

TEST(QtCodecInteropTest, WeReadQtsJpegAndPng)
{
    for (const char* extension : {"jpg", "png"}) {
        SCOPED_TRACE(extension);
        const bool png = std::string(extension) == "png";
        // RGB32 reads as alpha 255, so the alpha comparison also holds for JPEG, whose decoded
        // image has three channels.
        QImage picture = Picture().convertToFormat(png ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // A translucent pixel for PNG; JPEG has no alpha.
        if (png)
            picture.setPixelColor(0, 0, QColor(10, 20, 30, 40));
        QByteArray encoded;
        QBuffer buffer(&encoded);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.save(&buffer, extension, 100));
        std::vector<char> bytes(encoded.begin(), encoded.end());
        const auto decoded = vimage::CreateDecoder(extension)->Decode(vstreams::MakeVectorStream(&bytes), bytes.size());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Format(), png ? vimage::PixelFormat::BGRA : vimage::PixelFormat::BGR);
        EXPECT_LE(MaxDifference(vimage::opencv::ToQImage(decoded), picture), png ? 0 : 8);
    }
}
