// A cache set's editing state (mask strokes, colour settings, transform)
// and its shift record as they come from a session file: the first byte
// picks the reader, the rest is its input. What reads is written again.
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static VexaImgProc::ImgProcLib engine;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    VexaImgProc::ImageCacheSet& caches = engine.Caches();
    if (data[0] % 2 == 0) {
        if (caches.ReadState(&device) && !caches.WriteState(&out))
            std::abort();
    } else if (caches.ReadShift(&device)) {
        if (!caches.WriteShift(&out) || written.size() != 16)
            std::abort();
    }
    return 0;
}
