#include "screens/share/embed/PlayerSettingsDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One embed reply of the cloud: parsed, every key read and written, and the
// code generated; nothing may throw or crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayerSettingsDocument document;
    const bool parsed = document.Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (int key = 0; key < 23; ++key) {
        const auto k = static_cast<PlayerSettingKey>(key);
        int number = 0;
        float real = 0;
        std::string text;
        document.GetDefaultInt(k, number);
        document.GetInt(k, number);
        document.GetFloat(k, real);
        document.GetString(k, text);
        document.SetInt(k, number + 1);
        document.SetFloat(k, real);
        document.SetString(k, "<\"&'>");
    }
    const std::string code = document.GenerateCode();
    if (!parsed && document.Error().empty())
        __builtin_trap();
    document.ResetToDefaults();
    (void)document.IsValid();
    (void)code;
    return 0;
}
