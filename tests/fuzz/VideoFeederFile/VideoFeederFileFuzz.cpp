// A video file of arbitrary bytes given to the video feeder: its media
// information is read, it opens or fails, and an opened one decodes, seeks
// and closes, never crashes; the bytes as an aspect-ratio text parse or
// fail.
#include "render/videoupdater/VideoUpdater.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    int numerator = 0, denominator = 0;
    vvideo::ParseAspectRatio(QString::fromLatin1(bytes.left(64)), numerator, denominator);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("clip.mp4"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    vvideo::ReadVideoMediaInfo(path);
    VideoUpdater feeder;
    if (feeder.Open(path)) {
        feeder.Seek(feeder.GetFrameCount() - 1);
        feeder.Seek(1);
        feeder.Stop();
        feeder.Close();
    }
    return 0;
}
