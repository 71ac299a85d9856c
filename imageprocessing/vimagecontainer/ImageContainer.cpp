/*
 * Writes encoded images into a data stream and reopens such streams from their index. Add encodes
 * into memory, moves the true head of the data into an entry, and writes the rest behind random
 * bytes; Finish joins the stream with a copy of the entries. On the way back, the entries become
 * patches that lay the true heads over the stream as it is read. Stream and index therefore belong
 * together: the heads exist nowhere but in the entries.
 */
#include "imageprocessing/vimagecontainer/ImageContainer.h"

#include "imageprocessing/vimagecontainer/ContainerIndex.h"
#include "imageprocessing/vimagecontainer/ImageStreamArray.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/PatchStreams.h"

#include <algorithm>
#include <cctype>

namespace vimage {

namespace {

// Zero stands for a format that containers do not take; Add refuses the image on it.
int ChannelsOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray: return 1;
    case PixelFormat::BGR: return 3;
    case PixelFormat::BGRA: return 4;
    default: return 0;
    }
}

// Ignores case, so an encoder answering "RAW" is caught as well, and treats a null extension as
// not raw.
bool IsRawEncoder(const IImageEncoder& encoder)
{
    std::string extension = encoder.Extension() ? encoder.Extension() : "";
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "raw";
}

} // namespace

ImageContainerBuilderImp::ImageContainerBuilderImp(std::shared_ptr<IImageEncoder> encoder,
                                                   std::shared_ptr<vstreams::IStream> stream)
    : m_encoder(std::move(encoder))
    , m_stream(std::move(stream))
{
}

bool ImageContainerBuilderImp::Add(std::shared_ptr<IImage> image)
{
    if (!image)
        return false;
    const int channels = ChannelsOf(image->Format());
    if (channels == 0 || image->Width() <= 0 || image->Height() <= 0)
        return false;

    // The whole image is encoded first, so its length and head are known
    // before the one write.
    std::vector<char> encoded;
    // Encoding goes to memory, so an image that fails here leaves the data stream untouched.
    if (m_encoder->Encode(*image, vstreams::MakeVectorStream(&encoded)) == 0 || encoded.empty())
        return false;
    // The extension becomes the entry's format, and the image reader skips entries whose format is
    // empty.
    const char* extension = m_encoder->Extension();
    if (!extension || !*extension)
        return false;
    const int64_t offset = m_stream->Position();
    if (offset < 0)
        return false;

    const size_t length = encoded.size();
    // An encoded image of 1000 bytes has its first 256 replaced; one of 100 bytes is replaced
    // whole.
    const size_t scrambled = std::min(length, kContainerSignatureLength);
    ImageContainerEntry entry;
    entry.offset = offset;
    entry.size = static_cast<int64_t>(length);
    entry.width = image->Width();
    entry.height = image->Height();
    entry.channelsCount = channels;
    entry.format = extension;
    // The true bytes must be copied before the random fill below, which overwrites them in place.
    entry.signature.assign(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(scrambled));
    vstreams::FillRandomBytes(encoded.data(), encoded.data() + scrambled);

    // A short write records nothing; the next image goes after whatever the
    // stream took, since every offset is read from the stream.
    if (m_stream->Write(encoded.data(), static_cast<int64_t>(length)) != static_cast<int64_t>(length))
        return false;
    // Recorded only after a full write, so no entry points at a partly written image.
    m_entries.push_back(std::move(entry));
    return true;
}

std::shared_ptr<IImageContainer> ImageContainerBuilderImp::Finish()
{
    // The entries are copied while the stream is shared: images added later appear only in a
    // container from another Finish.
    return CreateImageContainerFromEntries(m_stream, m_entries);
}

ImageContainerImp::ImageContainerImp(std::shared_ptr<vstreams::IStream> stream,
                                     std::vector<ImageContainerEntry> entries)
    : m_stream(std::move(stream))
    , m_entries(std::move(entries))
{
}

std::shared_ptr<vstreams::IStream> ImageContainerImp::GetStream()
{
    return m_stream;
}

std::vector<ImageContainerEntry> ImageContainerImp::GetEntries()
{
    return m_entries;
}

std::vector<uint8_t> ImageContainerImp::GetIndexBytes()
{
    return WriteContainerIndex(m_entries);
}

std::shared_ptr<IImageArray> ImageContainerImp::GetImages()
{
    // Checked again although the factory did so, since the shared stream may have been closed in
    // the meantime.
    if (!m_stream || !m_stream->IsOpen())
        return {};
    return opencv::CreateImageStreamArray(m_stream, m_entries);
}

std::unique_ptr<IImageContainerBuilder> CreateImageContainerBuilder(std::shared_ptr<IImageEncoder> encoder,
                                                                   std::shared_ptr<vstreams::IStream> stream)
{
    if (!encoder || !stream || !stream->IsOpen() || IsRawEncoder(*encoder))
        return {};
    return std::make_unique<ImageContainerBuilderImp>(std::move(encoder), std::move(stream));
}

std::shared_ptr<IImageContainer> CreateImageContainerFromEntries(std::shared_ptr<vstreams::IStream> stream,
                                                                 std::vector<ImageContainerEntry> entries)
{
    if (!stream || !stream->IsOpen() || stream->Size() <= 0 || entries.empty())
        return {};
    return std::make_shared<ImageContainerImp>(std::move(stream), std::move(entries));
}

// An empty result with `error` at 0 is possible: an unreadable index, an empty one and an unusable
// stream all end that way.
std::shared_ptr<IImageContainer> CreateImageContainer(std::shared_ptr<vstreams::IStream> stream,
                                                      const std::vector<uint8_t>& indexBytes, int* error)
{
    auto entries = ReadContainerIndex(indexBytes, error);
    if (entries.empty())
        return {};
    return CreateImageContainerFromEntries(std::move(stream), std::move(entries));
}

std::shared_ptr<IImageContainer> CreateImageContainerFromText(std::shared_ptr<vstreams::IStream> stream,
                                                              const std::string& indexText, int* error)
{
    auto entries = ParseContainerIndex(indexText, error);
    if (entries.empty())
        return {};
    return CreateImageContainerFromEntries(std::move(stream), std::move(entries));
}

std::shared_ptr<vstreams::IFileStream> OpenRestoredFileStream(std::shared_ptr<vstreams::IFileStream> stream,
                                                              const std::string& indexText)
{
    // No error code is asked for, so a broken index and an empty one look the same to the caller.
    const auto entries = ParseContainerIndex(indexText);
    if (entries.empty())
        return {};
    // The patches own copies of the signatures and do not depend on the local entries.
    return vstreams::MakeReadPatchFileStream(std::move(stream), SignaturePatches(entries));
}

std::shared_ptr<vstreams::IStream> OpenRestoredStream(std::shared_ptr<vstreams::IStream> stream,
                                                      const std::string& indexText)
{
    const auto entries = ParseContainerIndex(indexText);
    if (entries.empty())
        return {};
    return vstreams::MakeReadPatchStream(std::move(stream), SignaturePatches(entries));
}

} // namespace vimage
