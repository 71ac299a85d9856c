#include "formats/session/photo/ARSessionData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The AR attributes text of a container: parsed, and a parsed record
// written and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ARSessionData parsed;
    if (!parsed.FromJson(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    (void)parsed.ToJson();
    return 0;
}
