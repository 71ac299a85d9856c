#include "screens/share/video/picture/AccountPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Account pictures are a few hundred pixels wide; anything past this is
// refused before it is decoded.
constexpr int kLargestSide = 4096;

} // namespace

bool ReadAccountPicture(const QByteArray& bytes, QImage& picture)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestSide || size.height() > kLargestSide)
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    picture = image.scaled(70, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return true;
}
