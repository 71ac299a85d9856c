#pragma once

#include "imageprocessing/vimagecodecs/IImageDecoder.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"
#include "imageprocessing/vimagelegacy/LegacyInterfaces.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <string>
#include <vector>

// Caches that own their files: Clear and destruction delete every file the
// cache names, also files that were there before it was made.
namespace vimage {
namespace legacy {

// One legacy image stream in one file, opened (truncated) on first use.
// Before every operation but Count and Clear the file is opened when it is
// not; while it cannot be, Count is 0, Append and Rotate fail, GetImage is
// empty, IsReadOnly is true and Flush and Reverse do nothing.
class ImageTempFileCacheImp : public ImageCache
{
public:
    ImageTempFileCacheImp(std::string path, std::shared_ptr<IImageEncoder> encoder,
                          std::shared_ptr<IImageDecoder> decoder);
    ~ImageTempFileCacheImp() override;

    size_t Count() override;
    bool Append(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImage> GetImage(size_t position) override;
    bool IsReadOnly() override;
    void Flush() override;
    bool Rotate(size_t position) override;
    void Reverse() override;
    void Clear() override;

private:
    bool MakeReady();

    std::shared_ptr<vstreams::IStream> m_stream;
    std::shared_ptr<ImageStreamFiller> m_filler;
    std::string m_path;
    std::shared_ptr<IImageEncoder> m_encoder;
    std::shared_ptr<IImageDecoder> m_decoder;
};

// One file per image: either a fixed list of files, filled in order, or
// files named directory + name + counter + suffix as images arrive.
class ImageTempFileListCacheImp : public ImageCache
{
public:
    // A fixed list of files.
    ImageTempFileListCacheImp(std::vector<std::string> files, std::shared_ptr<IImageEncoder> encoder,
                              std::shared_ptr<IImageDecoder> decoder);
    // Generated names.
    ImageTempFileListCacheImp(std::string directory, std::string name, std::string suffix,
                              std::shared_ptr<IImageEncoder> encoder, std::shared_ptr<IImageDecoder> decoder);
    ~ImageTempFileListCacheImp() override;

    size_t Count() override;
    bool Append(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImage> GetImage(size_t position) override;
    bool IsReadOnly() override { return false; }
    void Flush() override {}
    bool Rotate(size_t position) override;
    void Reverse() override;
    void Clear() override;

private:
    void DeleteFiles();

    std::vector<std::string> m_files;
    std::string m_directory;
    std::string m_name;
    std::string m_suffix;
    std::shared_ptr<IImageEncoder> m_encoder;
    std::shared_ptr<IImageDecoder> m_decoder;
    std::vector<int32_t> m_order;
    uint64_t m_writeCounter = 0;
    bool m_namingMode;
};

// Empty without an encoder or a decoder; the path is not checked.
std::shared_ptr<ImageCache> CreateImageTempFileCache(const std::string& path, std::shared_ptr<IImageEncoder> encoder,
                                                     std::shared_ptr<IImageDecoder> decoder);
// Empty for an empty list or an empty path in it.
std::shared_ptr<ImageCache> CreateImageTempFileListCache(std::vector<std::string>&& paths,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder);
std::shared_ptr<ImageCache> CreateImageTempFileListCache(const std::vector<std::string>& paths,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder);
// Empty when any of the three texts is empty. The directory text ends with
// its separator and the suffix carries the dot: "out/", "f", ".png" give
// out/f0.png, out/f1.png, ...
std::shared_ptr<ImageCache> CreateImageTempFileListCache(const std::string& directory, const std::string& name,
                                                         const std::string& suffix,
                                                         std::shared_ptr<IImageEncoder> encoder,
                                                         std::shared_ptr<IImageDecoder> decoder);

} // namespace legacy
} // namespace vimage
