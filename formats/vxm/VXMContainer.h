/*
 * Declares the container implementation that is filled once by an open and then read through
 * getters, with updates applied to the same archive. Open and OpenLight both start with
 * OpenMetadata, and the private readers fill the fields from the document it returns. The update
 * helpers instead pass an editable metadata document along until it is committed.
 */
#pragma once

#include "formats/vxm/IVXMContainer.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <nlohmann/json.hpp>

#include <map>

namespace vexaformat {

struct SectionDescriptor;

class VXMContainerImp : public IVXMContainer
{
public:
    VXMContainerImp() = default;

    bool Open(const std::string& path);
    bool OpenLight(const std::string& path);

    std::shared_ptr<vimage::IImage> GetThumbnail() override;
    std::string GetInfo() override;
    std::string GetPath() override;
    bool IsType(const std::string& type) override;
    std::string GetParameters() override;
    std::string GetCanvas() override;
    size_t GetVideoCount() override;
    std::shared_ptr<vzip::IZipFileStream> GetVideo(size_t index) override;
    VideoFrameInfo GetVideoFrameInfo(size_t index) override;
    std::vector<std::string> GetImageContainerNames() override;
    std::shared_ptr<vimage::IImageContainer> GetImageContainer(const std::string& name) override;
    std::shared_ptr<vimage::IImageArray> GetImages(const std::string& name) override;
    std::string GetArModelAttributes() override;
    uint32_t GetBackgroundFillColor() override;
    std::vector<int64_t> GetFrameOrder() override;
    bool Update(VXMContainerContent& content, std::function<void(double)> progress) override;
    bool UpdateSku(const std::string& sku, std::function<void(double)> progress) override;
    bool UpdateThumbnailAndSettings(std::shared_ptr<vimage::IImage> thumbnail, const std::string& parameters,
                                    const std::string& canvas, std::function<void(double)> progress) override;

private:
    // Open steps 1-3: the archive and the metadata with its info object.
    bool OpenMetadata(const std::string& path, nlohmann::json& metadata);
    // Open ignores a false result here; the video lists are then simply empty.
    bool ReadVideos(const nlohmann::json& metadata);
    void ReadImageContainers(const nlohmann::json& metadata);
    bool ReadFrameOrder(const nlohmann::json& metadata);
    void ReadBackgroundFillColor(const nlohmann::json& metadata);
    // Open ignores the result, while OpenLight returns it as its own.
    bool LoadThumbnail(const nlohmann::json& metadata);
    std::string SectionText(const nlohmann::json& metadata, const char* key);

    // In-place updates; each stages entry changes and edits `metadata`.
    bool ReplaceThumbnail(nlohmann::json& metadata, const std::shared_ptr<vimage::IImage>& image);
    bool RewriteFrameInfos(nlohmann::json& metadata, const std::vector<VideoFrameInfo>& infos);
    bool UpdateJsonSection(nlohmann::json& metadata, const char* key, const std::vector<uint8_t>& cbor,
                           int32_t& counter);
    bool UpdateCanvas(nlohmann::json& metadata, const std::string& canvas, int32_t& counter);
    bool UpdateMask(nlohmann::json& metadata, const std::string& name,
                    const std::shared_ptr<vimage::IImageContainer>& container, int32_t& counter);
    bool AddImageSection(nlohmann::json& metadata, const std::string& name,
                         const std::shared_ptr<vimage::IImageContainer>& container, int32_t& counter);
    bool ReplaceImageSection(const SectionDescriptor& descriptor, const std::shared_ptr<vstreams::IStream>& payload,
                             std::vector<vimage::ImageContainerEntry> entries);
    // The largest entry number other than the key's; -1 when a name is not
    // a decimal number in the 32-bit range.
    int32_t LargestSectionNumber();
    bool Commit(const nlohmann::json& metadata, const std::function<void(double)>& progress);
    // Drops whatever an update staged before it failed.
    void DiscardStaged();

    // Compact JSON of the metadata's info object, filled by both kinds of open.
    std::string m_info;
    std::string m_parameters;
    std::string m_canvas;
    std::string m_arAttributes;
    // Stays empty after OpenLight, which does not read the version.
    std::string m_version;
    // Holds until Open reads the colour; OpenLight leaves it unchanged.
    uint32_t m_backgroundFillColor = 0xFF000000;
    // Parallel to m_frameInfos: the same index means the same video, so both must be filled and
    // cleared together.
    std::vector<std::shared_ptr<vzip::IZipFileStream>> m_videos;
    std::vector<VideoFrameInfo> m_frameInfos;
    // Null, or an array of exactly one image.
    std::shared_ptr<vimage::IImageArray> m_thumbnail;
    // Keyed by section name, without the thumbnail. The map's sorted order decides which container
    // ReadFrameOrder takes as the first.
    std::map<std::string, std::shared_ptr<vimage::IImageContainer>> m_containers;
    // Image indexes in viewing order; empty means that no usable 3D view was stored.
    std::vector<int64_t> m_frameOrder;
    // Must be set before any section reader runs, because they dereference it unchecked.
    std::shared_ptr<vzip::IZipArchive> m_archive;
    std::string m_path;
};

} // namespace vexaformat
