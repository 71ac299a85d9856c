#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "Sources/Utils/vstreams/IStream.h"

namespace vimage {

// Turns one image into bytes on a stream. As a streamable object it writes
// and reads its own parameters, so a container can record which encoder made
// its entries and rebuild it from the extension and those parameters.
class IImageEncoder : public vstreams::IStreamable
{
public:
    // Writes the encoded image at the stream's position; the byte count, or
    // 0 with the stream back where it was.
    virtual size_t Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream) = 0;
    // File extension without a dot.
    virtual const char* Extension() const = 0;
};

} // namespace vimage
