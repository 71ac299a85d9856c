// "VRES" resource packs from bytes: read, and what was read written again.
#include "Sources/Utils/vres/IResourcePack.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto pack = vres::CreateResourcePack();
    if (pack->FromBytes(std::vector<char>(data, data + size))) {
        for (const std::string& key : pack->Keys())
            pack->GetValue(key);
        auto again = vres::CreateResourcePack();
        again->FromBytes(pack->ToBytes());
    }
    return 0;
}
