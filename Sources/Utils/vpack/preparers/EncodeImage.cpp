/*
 * Encodes one image into a byte vector through a memory stream; a null argument or an encoder
 * result below 1 gives an empty vector.
 */
#include "Sources/Utils/vpack/preparers/DataPreparers.h"

#include "Sources/Utils/vstreams/MemoryStreams.h"

namespace vpack {

std::vector<char> EncodeImage(const vimage::IImage* image, vimage::IImageEncoder* encoder)
{
    std::vector<char> bytes;
    if (!image || !encoder)
        return bytes;
    auto stream = vstreams::MakeVectorStream(&bytes);
    if (encoder->Encode(*image, stream) < 1)
        bytes.clear();
    return bytes;
}

} // namespace vpack
