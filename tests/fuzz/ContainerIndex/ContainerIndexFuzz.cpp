// Image container indexes of arbitrary bytes, as CBOR and as JSON text: the
// readers give entries or none and never throw or crash; the entries they
// give are then read as images over the same bytes as data stream.
#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstddef>
#include <cstdint>

namespace {

void ReadImages(const std::vector<vimage::ImageContainerEntry>& entries, const uint8_t* data, size_t size)
{
    if (entries.empty())
        return;
    std::vector<char> bytes(data, data + size);
    auto container = vimage::CreateImageContainerFromEntries(vstreams::MakeVectorStream(&bytes), entries);
    if (!container)
        return;
    auto images = container->GetImages();
    for (size_t i = 0; images && i < images->Count() && i < 8; ++i)
        images->GetImage(i);
    // What was read writes back and reads again as the same entries.
    if (vimage::ReadContainerIndex(container->GetIndexBytes()) != entries)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    int error = 0;
    ReadImages(vimage::ReadContainerIndex(bytes, &error), data, size);
    ReadImages(vimage::ParseContainerIndex(std::string(bytes.begin(), bytes.end()), &error), data, size);
    return 0;
}
