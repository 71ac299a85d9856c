/*
 * Reads container images one at a time from a stream that puts the true heads back. The factories
 * turn index data into entries, wrap the data stream with the signature patches and hand both to
 * the array. GetImage then checks the entry, seeks to it, and either copies bare pixels or
 * decodes. Entries may come straight from an outside index, so their numbers are checked before
 * they size a read or an allocation.
 */
#include "imageprocessing/vimagecontainer/ImageStreamArray.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecontainer/ContainerIndex.h"

#include <opencv2/core/mat.hpp>

#include <limits>

namespace vimage {

std::vector<vstreams::BytePatch> SignaturePatches(const std::vector<ImageContainerEntry>& entries)
{
    std::vector<vstreams::BytePatch> patches;
    patches.reserve(entries.size());
    for (const ImageContainerEntry& entry : entries)
        patches.push_back({entry.offset, std::vector<char>(entry.signature.begin(), entry.signature.end())});
    return patches;
}

namespace opencv {

namespace {

bool IsReadable(const ImageContainerEntry& entry)
{
    return !entry.format.empty() && entry.offset >= 0 && entry.size > 0 && entry.channelsCount >= 1
        && entry.channelsCount <= 4 && entry.width > 0 && entry.height > 0;
}

// Expects the stream to stand at the entry's offset already.
std::shared_ptr<IImage> ReadRaw(vstreams::IStream& stream, const ImageContainerEntry& entry)
{
    // A raw region is exactly the pixel block; anything else is refused so
    // that the read can never pass the end of the new image.
    const int64_t pixels = static_cast<int64_t>(entry.width) * entry.height;
    // Dividing first keeps the product from overflowing: two 32-bit sides fit in 64 bits, but four
    // channels on top may not. A 100x50 entry with 3 channels must have size 15000.
    if (pixels > std::numeric_limits<int64_t>::max() / entry.channelsCount
        || pixels * entry.channelsCount != entry.size)
        return {};
    try {
        // A newly allocated matrix has no gaps between rows, so one read fills it.
        cv::Mat matrix(entry.height, entry.width, CV_MAKETYPE(CV_8U, entry.channelsCount));
        if (!ReadExactly(stream, matrix.data, entry.size))
            return {};
        return MakeImage(std::move(matrix));
    } catch (const std::exception&) { // out of memory
        return {};
    }
}

} // namespace

// The stream must be present and already restore the signatures; GetImage checks neither.
CvImageStreamArrayImpl::CvImageStreamArrayImpl(std::shared_ptr<vstreams::IStream> stream,
                                               std::vector<ImageContainerEntry> entries)
    : m_stream(std::move(stream))
    , m_entries(std::move(entries))
{
}

size_t CvImageStreamArrayImpl::Count()
{
    // Counts unreadable entries too, so positions match the index; GetImage returns empty for
    // those.
    return m_entries.size();
}

std::shared_ptr<IImage> CvImageStreamArrayImpl::GetImage(size_t index)
{
    if (index >= m_entries.size())
        return {};
    const ImageContainerEntry& entry = m_entries[index];
    if (!IsReadable(entry))
        return {};
    // Seeking comes first because the bytes left are then measured from the entry. In a stream of
    // 1000 bytes, an entry at 900 with size 200 is refused.
    if (m_stream->Seek(entry.offset) != entry.offset)
        return {};
    // Bytes the stream does not hold are never allocated for.
    if (entry.size > BytesLeft(*m_stream))
        return {};
    if (entry.format == "raw")
        return ReadRaw(*m_stream, entry);
    // The stored format is not passed on, so a wrong name other than "raw" does no harm. The size
    // is, since the stream may run on into other entries.
    return DecodeImage(m_stream, static_cast<size_t>(entry.size));
}

std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::vector<ImageContainerEntry>& entries)
{
    if (!dataStream || !dataStream->IsOpen() || entries.empty())
        return {};
    std::shared_ptr<vstreams::IStream> restored;
    // A file stream is wrapped as a file stream, so code that needs that interface still finds it.
    if (auto file = std::dynamic_pointer_cast<vstreams::IFileStream>(dataStream))
        restored = vstreams::MakeReadPatchFileStream(std::move(file), SignaturePatches(entries));
    else
        restored = vstreams::MakeReadPatchStream(std::move(dataStream), SignaturePatches(entries));
    if (!restored)
        return {};
    return std::make_shared<CvImageStreamArrayImpl>(std::move(restored), entries);
}

std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::string& indexText, int* error)
{
    const auto entries = ParseContainerIndex(indexText, error);
    if (entries.empty())
        return {};
    return CreateImageStreamArray(std::move(dataStream), entries);
}

std::shared_ptr<IImageArray> CreateImageStreamArray(std::shared_ptr<vstreams::IStream> dataStream,
                                                    const std::vector<uint8_t>& indexBytes, int* error)
{
    const auto entries = ReadContainerIndex(indexBytes, error);
    if (entries.empty())
        return {};
    return CreateImageStreamArray(std::move(dataStream), entries);
}

} // namespace opencv
} // namespace vimage
