// A recorded-stream file of arbitrary bytes: opens or is refused, and every
// frame it claims reads back or fails cleanly.
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    vxv::Reader reader;
    QString error;
    if (!reader.Open(&buffer, error))
        return 0;
    vxv::Frame frame;
    for (int i = 0; i < reader.FrameCount() && i < 8; ++i)
        reader.ReadFrame(i, frame, error);
    reader.FindFrameAtOrAfter(0);
    return 0;
}
