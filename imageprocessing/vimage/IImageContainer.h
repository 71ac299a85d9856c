#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/vstreams/IStream.h"

namespace vimage {

// A stored set of images read from one binary stream.
class IImageContainer
{
public:
    virtual ~IImageContainer() = default;
    // The stream the container was read from.
    virtual std::shared_ptr<vstreams::IStream> GetBinaryStream() = 0;
    // The images of the container's entries; may be empty.
    virtual std::shared_ptr<IImageArray> GetImageArray() = 0;
};

} // namespace vimage
