// The settings store's binary form: read fails or succeeds, never crashes,
// and what was read is written and read back.
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SettingsStore store;
    if (store.DecodeBinary(velmorafuzz::Bytes(data, size))) {
        SettingsStore again;
        if (!again.DecodeBinary(store.EncodeBinary()))
            __builtin_trap();
    }
    return 0;
}
