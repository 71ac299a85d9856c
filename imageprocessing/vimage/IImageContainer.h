#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageContainerEntry.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

namespace vimage {

// A fixed set of encoded images in one data stream, described by an index of
// entries kept apart from the stream. Containers never change and may be
// shared between threads; reading images moves the data stream's position.
class IImageContainer
{
public:
    virtual ~IImageContainer() = default;
    // The data stream, shared with the builder and every other container
    // made over it.
    virtual std::shared_ptr<vstreams::IStream> GetStream() = 0;
    virtual std::vector<ImageContainerEntry> GetEntries() = 0;
    // The index in its CBOR form.
    virtual std::vector<uint8_t> GetIndexBytes() = 0;
    // The images, read on demand with their true leading bytes; empty when
    // the data stream is not open.
    virtual std::shared_ptr<IImageArray> GetImages() = 0;
};

} // namespace vimage
