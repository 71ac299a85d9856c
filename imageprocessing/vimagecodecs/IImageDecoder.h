#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "Sources/Utils/vstreams/IStream.h"

namespace vimage {

// Turns bytes of a stream back into an image; streamable like the encoders.
class IImageDecoder : public vstreams::IStreamable
{
public:
    // Decodes the image of `size` bytes at the stream's position; empty on
    // failure.
    virtual std::shared_ptr<IImage> Decode(std::shared_ptr<vstreams::IStream> stream, size_t size) = 0;
    // File extension without a dot.
    virtual const char* Extension() const = 0;
};

} // namespace vimage
