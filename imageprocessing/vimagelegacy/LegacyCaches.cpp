#include "imageprocessing/vimagelegacy/LegacyCaches.h"

#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <algorithm>
#include <numeric>

namespace vimage {
namespace legacy {

ImageTempFileCacheImp::ImageTempFileCacheImp(std::string path, std::shared_ptr<IImageEncoder> encoder,
                                             std::shared_ptr<IImageDecoder> decoder)
    : m_path(std::move(path))
    , m_encoder(std::move(encoder))
    , m_decoder(std::move(decoder))
{
}

ImageTempFileCacheImp::~ImageTempFileCacheImp()
{
    Clear();
}

bool ImageTempFileCacheImp::MakeReady()
{
    if (m_stream && m_filler)
        return true;
    // Every start is a new, empty file.
    m_stream = vstreams::OpenFileStream(
        m_path, vstreams::OpenMode::Read | vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    m_filler = CreateImageStreamFiller(m_stream, m_encoder, m_decoder);
    return m_filler != nullptr;
}

size_t ImageTempFileCacheImp::Count()
{
    return m_filler ? m_filler->Count() : 0;
}

bool ImageTempFileCacheImp::Append(std::shared_ptr<IImage> image)
{
    return MakeReady() && m_filler->Append(std::move(image));
}

std::shared_ptr<IImage> ImageTempFileCacheImp::GetImage(size_t position)
{
    return MakeReady() ? m_filler->GetImage(position) : nullptr;
}

bool ImageTempFileCacheImp::IsReadOnly()
{
    // Without a file nothing can be appended.
    return MakeReady() ? m_filler->IsReadOnly() : true;
}

void ImageTempFileCacheImp::Flush()
{
    if (MakeReady())
        m_filler->Flush();
}

bool ImageTempFileCacheImp::Rotate(size_t position)
{
    return MakeReady() && m_filler->Rotate(position);
}

void ImageTempFileCacheImp::Reverse()
{
    if (MakeReady())
        m_filler->Reverse();
}

void ImageTempFileCacheImp::Clear()
{
    m_filler.reset(); // the last holder writes its table first
    if (m_stream) {
        m_stream->Close();
        m_stream.reset();
    }
    vstreams::RemoveFile(m_path);
}

ImageTempFileListCacheImp::ImageTempFileListCacheImp(std::vector<std::string> files,
                                                     std::shared_ptr<IImageEncoder> encoder,
                                                     std::shared_ptr<IImageDecoder> decoder)
    : m_files(std::move(files))
    , m_encoder(std::move(encoder))
    , m_decoder(std::move(decoder))
    , m_order(m_files.size())
    , m_namingMode(false)
{
    std::iota(m_order.begin(), m_order.end(), 0);
}

ImageTempFileListCacheImp::ImageTempFileListCacheImp(std::string directory, std::string name, std::string suffix,
                                                     std::shared_ptr<IImageEncoder> encoder,
                                                     std::shared_ptr<IImageDecoder> decoder)
    : m_directory(std::move(directory))
    , m_name(std::move(name))
    , m_suffix(std::move(suffix))
    , m_encoder(std::move(encoder))
    , m_decoder(std::move(decoder))
    , m_namingMode(true)
{
}

ImageTempFileListCacheImp::~ImageTempFileListCacheImp()
{
    DeleteFiles();
}

size_t ImageTempFileListCacheImp::Count()
{
    return m_order.size();
}

bool ImageTempFileListCacheImp::Append(std::shared_ptr<IImage> image)
{
    if (!image)
        return false;
    if (m_namingMode) {
        m_files.push_back(m_directory + m_name + std::to_string(m_writeCounter) + m_suffix);
        m_order.push_back(static_cast<int32_t>(m_writeCounter));
    }
    const uint64_t k = m_writeCounter;
    if (k >= Count() || m_order[k] < 0 || static_cast<size_t>(m_order[k]) >= m_files.size())
        return false;
    m_writeCounter = k + 1; // moves on also when the save fails
    return SaveImage(std::move(image), m_files[static_cast<size_t>(m_order[k])], m_encoder);
}

std::shared_ptr<IImage> ImageTempFileListCacheImp::GetImage(size_t position)
{
    if (position >= Count() || m_order[position] < 0 || static_cast<size_t>(m_order[position]) >= m_files.size())
        return {};
    return LoadImage(m_files[static_cast<size_t>(m_order[position])], m_decoder);
}

bool ImageTempFileListCacheImp::Rotate(size_t position)
{
    if (position >= Count())
        return false;
    std::rotate(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(position), m_order.end());
    return true;
}

void ImageTempFileListCacheImp::Reverse()
{
    std::reverse(m_order.begin(), m_order.end());
}

void ImageTempFileListCacheImp::DeleteFiles()
{
    for (const std::string& file : m_files)
        vstreams::RemoveFile(file);
}

void ImageTempFileListCacheImp::Clear()
{
    DeleteFiles();
    m_writeCounter = 0;
    if (m_namingMode) {
        // Generated names are made again from 0 by the next appends; keeping
        // the old ones would count the deleted images and name files twice.
        m_files.clear();
        m_order.clear();
        return;
    }
    m_order.resize(m_files.size());
    std::iota(m_order.begin(), m_order.end(), 0);
}

std::shared_ptr<ImageCache> CreateImageTempFileCache(const std::string& path, std::shared_ptr<IImageEncoder> encoder,
                                                     std::shared_ptr<IImageDecoder> decoder)
{
    if (!encoder || !decoder)
        return {};
    return std::make_shared<ImageTempFileCacheImp>(path, std::move(encoder), std::move(decoder));
}

namespace {

bool IsUsableList(const std::vector<std::string>& paths)
{
    return !paths.empty() && std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return p.empty(); });
}

} // namespace

std::shared_ptr<ImageCache> CreateImageTempFileListCache(std::vector<std::string>&& paths,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder)
{
    if (!IsUsableList(paths))
        return {};
    return std::make_shared<ImageTempFileListCacheImp>(std::move(paths), std::move(encoder), std::move(decoder));
}

std::shared_ptr<ImageCache> CreateImageTempFileListCache(const std::vector<std::string>& paths,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder)
{
    return CreateImageTempFileListCache(std::vector<std::string>(paths), std::move(encoder), std::move(decoder));
}

std::shared_ptr<ImageCache> CreateImageTempFileListCache(const std::string& directory, const std::string& name,
                                                         const std::string& suffix,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder)
{
    if (directory.empty() || name.empty() || suffix.empty())
        return {};
    return std::make_shared<ImageTempFileListCacheImp>(directory, name, suffix, std::move(encoder),
                                                       std::move(decoder));
}

} // namespace legacy
} // namespace vimage
