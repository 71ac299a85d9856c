// The png image decoder over a memory stream: decodes or fails cleanly,
// and never allocates far beyond what the bytes can describe.
#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/IImageDecoder.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    auto stream = vstreams::MakeVectorStream(&bytes);
    if (!stream || !stream->Open())
        return 0;
    // The decoded pixels are touched end to end.
    if (const auto image = vimage::CreateDecoder("png")->Decode(stream, size)) {
        std::vector<uint8_t> pixels;
        image->GetData(pixels);
    }
    return 0;
}
