#include "Module/Cloud/Common/ProfilesDownloader/FirstZipEntry.h"
#include "Module/Cloud/Common/ProfilesDownloader/ProfilesDownloader.h"

#include <cstddef>
#include <cstdint>

// The body of a presets download, as the cloud hands it over: whatever it
// holds, the entry read stays within the cap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QByteArray entry;
    constexpr qint64 kLimit = 1 << 16;
    if (ReadFirstZipEntry(body, kLimit, entry) && entry.size() > kLimit)
        __builtin_trap();
    // The same body as a ZIP or gzip-compressed preset.
    QByteArray preset;
    if (ProfilesDownloader::ReadPreset(body, preset) && (preset.isEmpty() || preset.size() > ProfilesDownloader::kSizeLimit))
        __builtin_trap();
    return 0;
}
