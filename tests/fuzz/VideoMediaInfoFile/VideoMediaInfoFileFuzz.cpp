// Arbitrary bytes written to a file and read as a video by path, the form
// the studio's screens use: damaged MP4 and MOV headers end the read with
// an error within its limits and never crash or hang this process.
#include "video/mediainfo/VideoMediaInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("mediainfo-fuzz-XXXXXX.mp4")));
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();
    vvideo::ReadVideoMediaInfo(file.fileName());
    return 0;
}
