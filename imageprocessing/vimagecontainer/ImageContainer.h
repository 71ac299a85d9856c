#pragma once

#include "imageprocessing/vimage/IImageContainer.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"

#include <memory>
#include <string>
#include <vector>

// Image containers: encoded images back to back in one data stream (no
// header, no padding), the first min(size, 256) bytes of each replaced by
// random bytes, and an index of entries that keeps the true bytes.
namespace vimage {

constexpr size_t kContainerSignatureLength = 256;

// Appends images to a data stream and records their entries.
class IImageContainerBuilder
{
public:
    virtual ~IImageContainerBuilder() = default;
    // Encodes the image, writes it with its head scrambled at the stream's
    // position and records its entry; false when nothing was recorded.
    virtual bool Add(std::shared_ptr<IImage> image) = 0;
    // A container over the stream and the entries so far; empty when there
    // is nothing to read. More images may be added afterwards.
    virtual std::shared_ptr<IImageContainer> Finish() = 0;
};

class ImageContainerBuilderImp : public IImageContainerBuilder
{
public:
    ImageContainerBuilderImp(std::shared_ptr<IImageEncoder> encoder, std::shared_ptr<vstreams::IStream> stream);
    bool Add(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImageContainer> Finish() override;

private:
    std::shared_ptr<IImageEncoder> m_encoder;
    std::shared_ptr<vstreams::IStream> m_stream;
    std::vector<ImageContainerEntry> m_entries;
};

class ImageContainerImp : public IImageContainer
{
public:
    ImageContainerImp(std::shared_ptr<vstreams::IStream> stream, std::vector<ImageContainerEntry> entries);
    std::shared_ptr<vstreams::IStream> GetStream() override;
    std::vector<ImageContainerEntry> GetEntries() override;
    std::vector<uint8_t> GetIndexBytes() override;
    std::shared_ptr<IImageArray> GetImages() override;

private:
    std::shared_ptr<vstreams::IStream> m_stream;
    const std::vector<ImageContainerEntry> m_entries;
};

// Empty without an encoder, without an open stream, or for the raw encoder,
// whose header would end up inside entries that readers take as bare pixels.
std::unique_ptr<IImageContainerBuilder> CreateImageContainerBuilder(std::shared_ptr<IImageEncoder> encoder,
                                                                   std::shared_ptr<vstreams::IStream> stream);

// Empty unless the stream is open and holds data and there are entries.
std::shared_ptr<IImageContainer> CreateImageContainerFromEntries(std::shared_ptr<vstreams::IStream> stream,
                                                                 std::vector<ImageContainerEntry> entries);
// From the CBOR or the JSON index; `error` as for the index readers.
std::shared_ptr<IImageContainer> CreateImageContainer(std::shared_ptr<vstreams::IStream> stream,
                                                      const std::vector<uint8_t>& indexBytes, int* error = nullptr);
std::shared_ptr<IImageContainer> CreateImageContainerFromText(std::shared_ptr<vstreams::IStream> stream,
                                                              const std::string& indexText, int* error = nullptr);

// A read stream over the data stream in which every entry's signature is put
// back at its offset, so that each image reads with its true bytes; empty
// when the index text gives no entries.
std::shared_ptr<vstreams::IFileStream> OpenRestoredFileStream(std::shared_ptr<vstreams::IFileStream> stream,
                                                              const std::string& indexText);
std::shared_ptr<vstreams::IStream> OpenRestoredStream(std::shared_ptr<vstreams::IStream> stream,
                                                      const std::string& indexText);

} // namespace vimage
