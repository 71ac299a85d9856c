// A pack meta-info block from arbitrary bytes: refused or read, never a
// crash or an allocation the bytes cannot back; a block that reads must
// write back to the same bytes.
#include "Sources/Utils/vpack/MetaInfoSerializer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> input(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    auto reader = vpack::CreateMetaInfoSerializer("orbqinfo", vpack::MetaInfo{});
    if (!reader->ReadFrom(vstreams::MakeVectorStream(&input)))
        return 0;
    std::vector<char> written;
    auto writer = vpack::CreateMetaInfoSerializer("orbqinfo", *reader->GetMetaInfo());
    if (!writer->WriteTo(vstreams::MakeVectorStream(&written)))
        std::abort();
    if (written.size() > input.size() || !std::equal(written.begin(), written.end(), input.begin()))
        std::abort();
    return 0;
}
