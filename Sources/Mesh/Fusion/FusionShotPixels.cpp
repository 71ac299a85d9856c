/*
 * Turns bytes handed in with a shot into four-byte pixels, and packs such pixels as a JPEG. Both
 * directions take the image size from the record through SizeOf, so it must be set beforehand. The
 * result and the compressed flag are stored only after every step has succeeded.
 */
#include "Sources/Mesh/Fusion/FusionShotPixels.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace fusionshots {

namespace {

constexpr int32_t kMaxSide = 1 << 15;

// Writes width and height only on success. With sides up to 32768, width * height * 4 is at most
// 4294967296, which a 64-bit size_t holds.
bool SizeOf(const FusionShot& record, size_t& width, size_t& height)
{
    if (record.Width() <= 0 || record.Height() <= 0 || record.Width() > kMaxSide || record.Height() > kMaxSide)
        return false;
    width = static_cast<size_t>(record.Width());
    height = static_cast<size_t>(record.Height());
    return true;
}

} // namespace

bool DecodeShotPixels(const uint8_t* bytes, size_t length, int format, FusionShot& record)
{
    size_t width = 0, height = 0;
    if (!SizeOf(record, width, height) || (bytes == nullptr && length > 0))
        return false;
    const size_t pixels = width * height;
    // Decoding goes into a separate buffer, so a failure halfway leaves the record's old data in
    // place.
    std::vector<uint8_t> out(pixels * 4, 0);
    switch (format) {
    case kThreeBytes:
    case kFourBytes: {
        const size_t step = format == kThreeBytes ? 3 : 4;
        if (length < pixels * step)
            return false;
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* in = bytes + i * step;
            uint8_t* px = &out[i * 4];
            px[0] = in[2];
            px[1] = in[1];
            px[2] = in[0];
            px[3] = 255;
        }
        break;
    }
    case kInternal:
        if (length < pixels * 4)
            return false;
        std::memcpy(out.data(), bytes, pixels * 4);
        break;
    case kJpeg: {
        QImage image;
        if (length > static_cast<size_t>(INT32_MAX)
            || !image.loadFromData(bytes, static_cast<int>(length), "JPG"))
            return false;
        // ARGB32 lies in memory as blue, green, red, alpha.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const size_t rows = std::min(height, static_cast<size_t>(image.height()));
        const size_t rowBytes = std::min(width, static_cast<size_t>(image.width())) * 4;
        // Copied row by row because the decoded image may be narrower or wider than the output. A
        // 100 x 50 JPEG in a 200 x 100 record gives 50 rows of 400 bytes, placed 800 bytes apart.
        for (size_t y = 0; y < rows; ++y)
            std::memcpy(&out[y * width * 4], image.constScanLine(static_cast<int>(y)), rowBytes);
        break;
    }
    default:
        return false;
    }
    record.SetData(std::move(out));
    record.SetCompressed(false);
    return true;
}

bool EncodeShotJpeg(const FusionShot& source, FusionShot& destination)
{
    size_t width = 0, height = 0;
    if (!SizeOf(source, width, height) || source.IsCompressed() || source.data.size() != width * height * 4)
        return false;
    // This QImage wraps the source's pixels without copying, so they must stay alive and unmoved
    // until save returns. RGB32 ignores the alpha byte.
    const QImage image(source.data.data(), static_cast<int>(width), static_cast<int>(height),
                       static_cast<int>(width * 4), QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG", 100))
        return false;
    // The destination's width and height are left as they are; a caller with a fresh record sets
    // them itself.
    destination.SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    destination.SetCompressed(true);
    return true;
}

} // namespace fusionshots
