#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageContainerEntry.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/PatchStreams.h"

#include <string>
#include <vector>

namespace vimage {

// The read patches that put every entry's signature back, in entry order.
std::vector<vstreams::BytePatch> SignaturePatches(const std::vector<ImageContainerEntry>& entries);

namespace opencv {

// The images of a container, read on demand from its data stream through a
// stream that restores the signatures. An entry is readable when it has a
// format, offset >= 0, size > 0, 1..4 channels and positive sides, and its
// bytes lie inside the stream. "raw" (exact case) entries are bare pixel
// rows of exactly width x height x channels bytes; any other format is
// decoded by content with the stored channels kept. Every GetImage moves the
// one stream: one caller at a time.
class CvImageStreamArrayImpl : public IImageArray
{
public:
    CvImageStreamArrayImpl(std::shared_ptr<vstreams::IStream> stream, std::vector<ImageContainerEntry> entries);
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<vstreams::IStream> m_stream;
    const std::vector<ImageContainerEntry> m_entries;
};

// Empty for a missing or closed stream or no entries.
std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::vector<ImageContainerEntry>& entries);
// From the JSON or the CBOR index; `error` as for the index readers.
std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::string& indexText, int* error = nullptr);
std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::vector<uint8_t>& indexBytes, int* error = nullptr);

} // namespace opencv
} // namespace vimage
