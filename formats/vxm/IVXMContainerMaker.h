#pragma once

#include "formats/vxm/VXMTypes.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexaformat {

// Writes a new container section by section. Setters stage entries and edit
// the metadata in memory, in the order the sections will have in the file;
// Save writes everything in one commit, once.
class IVXMContainerMaker
{
public:
    virtual ~IVXMContainerMaker() = default;
    virtual bool Save(std::function<void(double)> progress) = 0;
    virtual bool SetParametersText(const std::string& text) = 0;
    virtual bool SetParameters(const std::vector<uint8_t>& cbor) = 0;
    virtual bool SetCanvas(const std::string& text) = 0;
    virtual bool AddVideoRange(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                               const VideoFrameInfo& info) = 0;
    virtual bool AddVideo(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                          const std::vector<int32_t>& framesOrder) = 0;
    virtual bool AddImageContainer(const std::string& name, std::shared_ptr<vstreams::IStream> payload,
                                   const std::vector<uint8_t>& indexBytes) = 0;
    virtual bool AddContainer(const std::string& name, std::shared_ptr<vimage::IImageContainer> container) = 0;
    virtual bool SetThumbnail(std::shared_ptr<vimage::IImage> image) = 0;
    virtual bool Set3DView(const std::vector<int32_t>& framesOrder) = 0;
    virtual void SetSku(const std::string& sku) = 0;
    virtual void SetStaticObject(bool isStatic) = 0;
    virtual bool SetArModelAttributes(const std::vector<uint8_t>& bytes) = 0;
    virtual void SetBackgroundFillColor(uint32_t color) = 0;
};

// A maker writing to a temporary file beside `path`, which replaces the
// file at the path only when Save succeeds; a maker released unsaved
// removes it. Empty for an empty path or when the archive cannot be made.
std::shared_ptr<IVXMContainerMaker> CreateVXMContainerMaker(const std::string& path);

} // namespace vexaformat
