// The settings store's XML form: whatever it reads can be saved in the
// binary form and read back.
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SettingsStore store;
    if (store.DecodeXml(velmorafuzz::Bytes(data, size))) {
        SettingsStore again;
        if (!again.DecodeBinary(store.EncodeBinary()))
            __builtin_trap();
    }
    return 0;
}
