// Arbitrary bytes read as a video through the device form of the metadata
// reader: MediaInfo's seeks land inside the buffer or end the read, and it
// never crashes.
#include "video/mediainfo/VideoMediaInfo.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    vvideo::ReadVideoMediaInfo(buffer);
    int first = 0, second = 0;
    vvideo::ParseAspectRatio(QString::fromLatin1(bytes.left(64)), first, second);
    return 0;
}
