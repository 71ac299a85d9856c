#include "imageprocessing/vimageqt/QtImageConversions.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageBufferView.h"

#include <cstring>

namespace vimage {
namespace opencv {

namespace {

// A QImage of the image's size, or null when the image cannot be shown.
QImage MakeTarget(const std::shared_ptr<IImage>& image, QImage::Format format)
{
    if (!image || image->BytesPerPixel() == 0 || image->Width() <= 0 || image->Height() <= 0)
        return {};
    return QImage(image->Width(), image->Height(), format);
}

} // namespace

std::shared_ptr<IImage> FromQImage(const QImage& source)
{
    if (source.isNull())
        return {};
    const QImage::Format format = source.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 && format != QImage::Format_RGB888
        && format != QImage::Format_RGBA8888)
        return {};
    if (source.depth() != 24 && source.depth() != 32)
        return {};
    auto image = CreateImage(source.width(), source.height(),
                             source.depth() == 24 ? PixelFormat::BGR : PixelFormat::BGRA);
    if (!image)
        return {};

    ImageBufferView view(image);
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        // 32-bit lines have no padding, so the rows form one block.
        std::memcpy(view.data, source.constBits(), view.dataSize);
    } else if (format == QImage::Format_RGBA8888) {
        const uchar* in = source.constBits();
        uint8_t* out = view.data;
        const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
        for (size_t i = 0; i < pixels; ++i, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    } else {
        // RGB888 lines are padded to whole 32-bit words: copy line by line.
        for (int row = 0; row < view.height; ++row) {
            const uchar* in = source.constScanLine(row);
            uint8_t* out = view.data + static_cast<size_t>(row) * view.rowBytes;
            for (int column = 0; column < view.width; ++column, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
    return image;
}

QImage ToQImage(std::shared_ptr<IImage> image)
{
    QImage target = MakeTarget(image, QImage::Format_ARGB32);
    if (target.isNull())
        return {};
    ImageBufferView view(image);
    uchar* out = target.bits();
    const uint8_t* in = view.data;
    const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    if (view.bytesPerPixel == 1) {
        for (size_t i = 0; i < pixels; ++i, out += 4) {
            out[0] = out[1] = out[2] = in[i];
            out[3] = 255;
        }
    } else if (view.bytesPerPixel == 3) {
        for (size_t i = 0; i < pixels; ++i, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    } else {
        std::memcpy(out, in, view.dataSize);
    }
    return target;
}

QImage ToQImageRGB888(std::shared_ptr<IImage> image)
{
    QImage target = MakeTarget(image, QImage::Format_RGB888);
    if (target.isNull())
        return {};
    ImageBufferView view(image);
    for (int row = 0; row < view.height; ++row) {
        const uint8_t* in = view.data + static_cast<size_t>(row) * view.rowBytes;
        uchar* out = target.scanLine(row);
        for (int column = 0; column < view.width; ++column, in += view.bytesPerPixel, out += 3) {
            if (view.bytesPerPixel == 1) {
                out[0] = out[1] = out[2] = in[0];
            } else {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
    return target;
}

QImage ToQImageRGBA8888(std::shared_ptr<IImage> image)
{
    QImage target = MakeTarget(image, QImage::Format_RGBA8888);
    if (target.isNull())
        return {};
    ImageBufferView view(image);
    uchar* out = target.bits();
    const uint8_t* in = view.data;
    const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    for (size_t i = 0; i < pixels; ++i, in += view.bytesPerPixel, out += 4) {
        if (view.bytesPerPixel == 1) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = 255;
        } else {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = view.bytesPerPixel == 4 ? in[3] : 255;
        }
    }
    return target;
}

} // namespace opencv
} // namespace vimage
