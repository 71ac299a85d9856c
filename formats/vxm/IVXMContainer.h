#pragma once

#include "formats/vxm/VXMTypes.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/vstreams/IZipFileStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexaformat {

// An opened container: its sections decoded once, the archive kept open for
// the video streams, and in-place updates committed with progress.
class IVXMContainer
{
public:
    virtual ~IVXMContainer() = default;
    virtual std::shared_ptr<vimage::IImage> GetThumbnail() = 0;
    virtual std::string GetInfo() = 0;
    virtual std::string GetPath() = 0;
    virtual bool IsType(const std::string& type) = 0;
    virtual std::string GetParameters() = 0;
    virtual std::string GetCanvas() = 0;
    virtual size_t GetVideoCount() = 0;
    virtual std::shared_ptr<vzip::IZipFileStream> GetVideo(size_t index) = 0;
    virtual VideoFrameInfo GetVideoFrameInfo(size_t index) = 0;
    virtual std::vector<std::string> GetImageContainerNames() = 0;
    virtual std::shared_ptr<vimage::IImageContainer> GetImageContainer(const std::string& name) = 0;
    virtual std::shared_ptr<vimage::IImageArray> GetImages(const std::string& name) = 0;
    virtual std::string GetArModelAttributes() = 0;
    virtual uint32_t GetBackgroundFillColor() = 0;
    virtual std::vector<int64_t> GetFrameOrder() = 0;
    virtual bool Update(VXMContainerContent& content, std::function<void(double)> progress) = 0;
    virtual bool UpdateSku(const std::string& sku, std::function<void(double)> progress) = 0;
    virtual bool UpdateThumbnailAndSettings(std::shared_ptr<vimage::IImage> thumbnail, const std::string& parameters,
                                            const std::string& canvas, std::function<void(double)> progress) = 0;
};

// Empty for an empty path or a file that does not open as a container with
// at least one video or image container.
std::shared_ptr<IVXMContainer> OpenVXMContainer(const std::string& path);
// The file opens and its first four bytes are the container magic.
bool IsVXMContainerFile(const std::string& path);
// The info text (compact JSON) and the thumbnail of a light open, which
// decodes nothing else; empty when that fails.
std::string ReadVXMContainerInfo(const std::string& path);
std::shared_ptr<vimage::IImage> ReadVXMContainerThumbnail(const std::string& path);

// Whether a container's images still live in an opened container file.
bool IsContainerEntrySource(const std::shared_ptr<vimage::IImageContainer>& container);
bool IsZipEntryStream(const std::shared_ptr<vstreams::IFileStream>& stream);
// The path of the container's payload when that is a file stream.
std::string GetSourceFilePath(const std::shared_ptr<vimage::IImageContainer>& container);

} // namespace vexaformat
