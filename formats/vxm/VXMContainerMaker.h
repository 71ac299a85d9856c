/*
 * Keeps the state of one container while it is being built through a series of calls. Start opens
 * the archive at the work path, so it has to come before the calls that put sections into it. The
 * calls share one metadata object, one counter and one archive, so an object of this class stands
 * for a single container and its calls build on each other.
 */
#pragma once

#include "formats/vxm/IVXMContainerMaker.h"
#include "imageprocessing/vimage/ImageContainerEntry.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <nlohmann/json.hpp>

namespace vexaformat {

class VXMContainerMakerImp : public IVXMContainerMaker
{
public:
    VXMContainerMakerImp(std::string path, std::string workPath);
    ~VXMContainerMakerImp() override;

    // Opens the archive at the work path and stages the key entry.
    bool Start();
    // The format version written into the info; the current one by default.
    void SetVersionText(std::string text) { m_version = std::move(text); }

    bool Save(std::function<void(double)> progress) override;
    bool SetParametersText(const std::string& text) override;
    bool SetParameters(const std::vector<uint8_t>& cbor) override;
    bool SetCanvas(const std::string& text) override;
    bool AddVideoRange(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                       const VideoFrameInfo& info) override;
    // The order arrives as 32-bit numbers, while VideoFrameInfo::framesOrder holds 64-bit ones.
    // The vectors do not assign to each other, so the values have to be converted one by one.
    bool AddVideo(std::shared_ptr<vstreams::IStream> video, const std::string& codec,
                  const std::vector<int32_t>& framesOrder) override;
    bool AddImageContainer(const std::string& name, std::shared_ptr<vstreams::IStream> payload,
                           const std::vector<uint8_t>& indexBytes) override;
    bool AddContainer(const std::string& name, std::shared_ptr<vimage::IImageContainer> container) override;
    bool SetThumbnail(std::shared_ptr<vimage::IImage> image) override;
    bool Set3DView(const std::vector<int32_t>& framesOrder) override;
    void SetSku(const std::string& sku) override;
    void SetStaticObject(bool isStatic) override;
    bool SetArModelAttributes(const std::vector<uint8_t>& bytes) override;
    void SetBackgroundFillColor(uint32_t color) override;

private:
    bool WriteJsonSection(const char* key, const std::vector<uint8_t>& cbor);
    bool WriteVideo(const std::shared_ptr<vstreams::IStream>& video, const std::string& codec,
                    const VideoFrameInfo& info);
    // The entries come by value, so changes made to them here do not reach the caller's list.
    bool WriteImageSection(const std::string& name, const std::shared_ptr<vstreams::IStream>& payload,
                           std::vector<vimage::ImageContainerEntry> entries);

    nlohmann::json m_metadata;
    std::vector<char> m_key;
    std::vector<uint8_t> m_metadataBytes;
    std::vector<uint8_t> m_parametersBytes;
    std::vector<uint8_t> m_canvasBytes;
    std::string m_version;
    int32_t m_counter = 0;
    std::shared_ptr<vzip::IZipArchive> m_archive;
    // Both paths are const, so they are fixed at construction and an object of this class cannot
    // be assigned to.
    const std::string m_path;
    const std::string m_workPath;
    bool m_saved = false;
};

} // namespace vexaformat
