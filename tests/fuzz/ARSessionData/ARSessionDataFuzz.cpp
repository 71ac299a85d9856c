#include "formats/session/photo/ARSessionData.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool AllFinite(const ARSessionData& data)
{
    for (double value : data.dimensions) {
        if (!std::isfinite(value))
            return false;
    }
    return std::isfinite(data.scaling) && std::isfinite(data.autoRotationTime);
}

// A record that read must survive its own writers unchanged. CBOR can
// carry not-a-number and infinities, which the JSON text writes as null.
void CheckRoundTrip(const ARSessionData& parsed)
{
    if (!AllFinite(parsed))
        return;
    ARSessionData fromText;
    ARSessionData fromCbor;
    if (!ReadARSessionDataText(fromText, WriteARSessionDataText(parsed))
        || !ReadARSessionDataCbor(fromCbor, WriteARSessionDataCbor(parsed)))
        std::abort();
    if (WriteARSessionDataText(fromCbor) != WriteARSessionDataText(parsed)
        || fromText.maskBoundary != parsed.maskBoundary || fromText.dimensions.size() != parsed.dimensions.size())
        std::abort();
}

} // namespace

// The AR attributes of a container: the bytes as the JSON text the
// container reader gives back, and as the CBOR the container keeps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ARSessionData fromText;
    if (ReadARSessionDataText(fromText, std::string(reinterpret_cast<const char*>(data), size)))
        CheckRoundTrip(fromText);
    ARSessionData fromCbor;
    if (ReadARSessionDataCbor(fromCbor, std::vector<uint8_t>(data, data + size)))
        CheckRoundTrip(fromCbor);
    return 0;
}
