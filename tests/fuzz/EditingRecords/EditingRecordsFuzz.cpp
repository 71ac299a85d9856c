// The editing records of a photo series as they come back from profiles and
// saved sessions: the first byte picks the reader, the rest is its input.
#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int reader = data[0] % 7;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const std::string text = bytes.toStdString();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    VexaImgProc::ColorSettings settings;
    VexaImgProc::ImageTransform transform;
    switch (reader) {
    case 0: settings.FromFilterJson(text); break;
    case 1: settings.ReadBinary(&device); break;
    case 2: settings.GetCurve()->FromJson(text); break;
    case 3: settings.GetLevels()->FromJson(text); break;
    case 4: settings.GetCurve()->Read(&device); break;
    case 5: transform.LoadJson(text); break;
    default: transform.ReadBinary(&device); break;
    }
    // Whatever was read must write back out.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    settings.WriteBinary(&out);
    transform.WriteBinary(&out);
    settings.ToFilterJson(false, false, false);
    return 0;
}
