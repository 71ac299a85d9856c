// Legacy image streams of arbitrary bytes: reopening fails or gives a filler
// whose images decode or not; one reopened for appending takes a new image
// and writes a table that reads back with it.
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    auto reader = vimage::legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), true);
    if (!reader)
        return 0;
    for (size_t i = 0; i < reader->Count() && i < 8; ++i)
        reader->GetImage(i);
    reader.reset();

    size_t count = 0;
    {
        auto appending = vimage::legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), false);
        if (!appending)
            __builtin_trap(); // it just opened read-only
        if (!appending->Append(vimage::opencv::CreateImage(2, 1, vimage::PixelFormat::BGR)))
            return 0; // an encoder that cannot write this image
        count = appending->Count();
    }
    auto again = vimage::legacy::OpenImageStreamFiller(vstreams::MakeVectorStream(&bytes), true);
    if (!again || again->Count() != count)
        __builtin_trap();
    return 0;
}
