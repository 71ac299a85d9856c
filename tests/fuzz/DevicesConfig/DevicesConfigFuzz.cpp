// The device configuration file from arbitrary bytes: it loads what it can,
// never crashes, and what it loaded saves and loads back the same.
#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/DevicesConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string TempPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/velmora-fuzz-" + std::to_string(getpid()) + "-" + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = TempPath("devicesConfig.xml");
    const std::string output = TempPath("saved.xml");
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DevicesConfigCache cache(input);
    cache.Load();
    for (const char* serial : {"ABC123", "A", "S", ""}) {
        if (const DeviceConfig* config = cache.GetDeviceConfig(serial)) {
            config->UndistortPoint(10.0f, 20.0f, 1000.0f);
            config->ProjectPoint(1.0f, 2.0f, 3.0f);
        }
        cache.IsForced(serial);
    }

    DevicesConfigCache copy(output);
    // What was read writes out and reads back whole.
    DevicesConfigCache::KeyMap keys;
    if (cache.FindAttributes("ABC123", keys)) {
        // Whatever the reader kept, the setter takes: nothing it read is
        // beyond what a save can write back.
        for (const auto& key : keys)
            if (!copy.SetString("ABC123", key.first.c_str(), key.second))
                __builtin_trap();
    }
    if (copy.Save()) {
        DevicesConfigCache reread(output);
        reread.Load();
        DevicesConfigCache::KeyMap again;
        if (!keys.empty() && (!reread.FindAttributes("ABC123", again) || again != keys))
            __builtin_trap();
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
