// A camera simulator profile from arbitrary bytes: it is read or refused,
// and a profile that reads serves its cameras' properties.
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    canon::sdk::SimProfile profile;
    std::string error;
    if (!canon::sdk::SimProfile::FromJson(std::string(reinterpret_cast<const char*>(data), size), profile, error))
        return 0;
    // Profiles with more than eight cameras are skipped, which bounds the work for one input.
    if (profile.cameras.size() > 8)
        return 0;
    canon::sdk::SimEds eds(profile);
    eds.InitializeSdk();
    canon::sdk::EdsRef list = nullptr;
    if (eds.GetCameraList(&list) != 0)
        return 0;
    uint32_t count = 0;
    eds.GetChildCount(list, &count);
    for (uint32_t i = 0; i < count; ++i) {
        canon::sdk::EdsRef camera = nullptr;
        // A refused child leaves no handle to release, so the loop moves on to the next index.
        if (eds.GetChildAtIndex(list, static_cast<int32_t>(i), &camera) != 0)
            continue;
        canon::sdk::EdsPropertyDesc desc;
        // The return codes are ignored because a profile need not describe these properties; the
        // calls just have to return.
        for (uint32_t id : {0x406u, 0x405u, 0x436u})
            eds.GetPropertyDesc(camera, id, &desc);
        eds.Release(camera);
    }
    eds.Release(list);
    // The list and each camera obtained have been released by now, so any handle left over is a
    // leak.
    if (eds.LiveHandles() != 0)
        __builtin_trap();
    return 0;
}
