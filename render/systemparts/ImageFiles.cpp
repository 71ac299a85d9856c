/*
 * Encodes a picture into a QSaveFile, so the target path changes only at the final commit.
 */
#include "render/systemparts/ImageFiles.h"

#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace renderimages {

bool SaveImageAtomically(const QImage& image, const QString& path, int quality)
{
    if (image.isNull() || path.isEmpty())
        return false;
    // "Shot.PNG" gives "png"; a name without a suffix is written as PNG.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format.isEmpty() ? QByteArray("png") : format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}

} // namespace renderimages
