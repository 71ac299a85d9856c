#include "render/texturepool/UploadImage.h"

#include <algorithm>
#include <cstring>

namespace VexaRender {

namespace {

// Qt hands a conversion to its thread pool once the source holds two
// segments of 64 KiB; below that it converts on the calling thread.
constexpr qsizetype SerialConversionBytes = qsizetype(2) << 16;

} // namespace

QImage ToUploadFormat(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGBA8888)
        return image;
    QImage converted(image.size(), QImage::Format_RGBA8888);
    if (converted.isNull())
        return QImage();
    // A single row always converts serially, however wide: Qt never cuts a
    // picture into more segments than it has rows.
    const qsizetype rowBytes = image.bytesPerLine();
    const int stripeRows = static_cast<int>(std::max<qsizetype>(1, (SerialConversionBytes - 1) / rowBytes));
    const size_t convertedRowBytes = static_cast<size_t>(image.width()) * 4;
    for (int top = 0; top < image.height(); top += stripeRows) {
        const int rows = std::min(stripeRows, image.height() - top);
        const QImage stripe = image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_RGBA8888);
        if (stripe.isNull())
            return QImage();
        for (int y = 0; y < rows; ++y)
            std::memcpy(converted.scanLine(top + y), stripe.constScanLine(y), convertedRowBytes);
    }
    return converted;
}

} // namespace VexaRender
