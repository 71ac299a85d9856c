#pragma once

#include "formats/session/kinds/CurrentSession.h"
#include "formats/session/photo/ARSessionData.h"
#include "formats/vxm/IVXMContainer.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbsession {

// The 3D View record of a session.
struct View3DParams
{
    int32_t startFrame = 0;
    double viewTime = 0.0;
    int32_t reserved = 0;
    double viewTimeTenth = 0.0;
};

using Progress = std::function<void(double)>;
using Rgba = std::array<uint8_t, 4>;

// A photo (3D View) session: the photos live in the image-processing
// engine's caches; the session keeps the videos with their frame ranges,
// the two mask sets, the AR attributes, the 3D View record, the background
// colour, and the container it was loaded from or last saved to.
//
// The handler calls load and save on the session manager's worker while
// screens use the accessors on the GUI thread; the session takes no lock.
class OrbPhoto3DSession : public ICurrentSession
{
public:
    OrbPhoto3DSession();

    // Photo sessions live in containers, never in session files.
    int LoadSession(IVexaSessionFile*) override { return kSessionLoadFailed; }
    bool SaveSession(IVexaSessionFile*) override { return false; }

    // 0 loaded, 1 a video was missing, 2 failed.
    int LoadSession(const std::string& path, const Progress& progress);
    int LoadFromContainer(const std::shared_ptr<vexaformat::IVXMContainer>& container, const Progress& progress);
    // Updates the container the session came from; false for another path.
    bool SaveSession(const std::string& path, const Progress& progress);
    // Writes a new container at the path and reopens the session from it.
    bool SaveAsSession(const std::string& path, const Progress& progress);
    // The container's processing parameters and canvas back to the engine.
    bool ApplyContainerSettings(const std::shared_ptr<vexaformat::IVXMContainer>& container);
    void Reset() override;
    // Lets go of videos, frame infos, masks, container and temporary folder.
    void ReleaseMedia();

    void SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder) { m_tempFolder = std::move(folder); }
    std::shared_ptr<vstreams::ITempFolder> GetTempFolder() const { return m_tempFolder; }

    ARSessionData GetARSessionData() const { return m_arSessionData; }
    void SetARSessionData(const ARSessionData& data);
    bool HasARSessionData() const { return m_hasARSessionData; }
    void ResetARSessionData();
    bool IsARMasked() const { return m_arMasked; }
    void SetARMasked(bool masked) { m_arMasked = masked; }

    std::shared_ptr<vimage::IImageContainer> GetUserMasks() const { return m_userMasks; }
    void SetUserMasks(std::shared_ptr<vimage::IImageContainer> masks) { m_userMasks = std::move(masks); }
    void ClearUserMasks() { m_userMasks.reset(); }
    bool HasUserMasks() const { return m_userMasks != nullptr; }
    std::shared_ptr<vimage::IImageContainer> GetSourceMasks() const { return m_sourceMasks; }
    void SetSourceMasks(std::shared_ptr<vimage::IImageContainer> masks) { m_sourceMasks = std::move(masks); }
    void ClearSourceMasks() { m_sourceMasks.reset(); }
    bool HasSourceMasks() const { return m_sourceMasks != nullptr; }
    std::shared_ptr<vimage::IImageArray> GetUserMaskImages() const;
    std::shared_ptr<vimage::IImageArray> GetSourceMaskImages() const;

    Rgba GetBackgroundFillColor() const { return m_backgroundFillColor; }
    void SetBackgroundFillColor(const Rgba& color) { m_backgroundFillColor = color; }
    // The colour goes to the engine's adjustments; nothing is stored.
    void ApplyBackgroundColor(const Rgba& color);
    int GetCropAspectRatioFlag() const { return m_cropAspectRatio; }
    void SetCropAspectRatioFlag(int flag) { m_cropAspectRatio = flag; }

    bool IsStaticObject() const { return m_isStaticObject; }
    void SetStaticObject(bool isStatic) { m_isStaticObject = isStatic; }
    bool HasImages() const { return m_imagesSaved; }

    View3DParams Get3DViewParams() const { return m_viewParams; }
    void Set3DViewParams(const View3DParams& params) { m_viewParams = params; }
    double GetViewTime() const;
    void RecomputeViewParams();
    void UpdateStartViewFrame();

    std::vector<std::shared_ptr<vstreams::IFileStream>> GetVideos() const { return m_videos; }
    std::shared_ptr<vstreams::IFileStream> GetVideo(size_t index) const;
    size_t GetVideoCount() const { return m_videos.size(); }
    bool HasVideos() const { return !m_videos.empty(); }
    std::vector<vexaformat::VideoFrameInfo> GetVideoSettings() const { return m_videoFrameInfos; }
    // Refused (false) unless the list is not empty and as long as the videos.
    bool SetVideoSettings(std::vector<vexaformat::VideoFrameInfo> infos);
    // Refused for an empty list or one holding an empty pointer; the frame
    // infos are left as they are.
    bool SetVideos(std::vector<std::shared_ptr<vstreams::IFileStream>> videos);
    // The stream becomes the first video (a slot with a default frame info
    // is made when there is none).
    void SetVideo(std::shared_ptr<vstreams::IFileStream> video);

    std::shared_ptr<vimage::IImage> GetThumbnail() const { return MakeThumbnail(); }
    std::vector<int> GetFrameOrder() const;
    std::shared_ptr<vimage::IImageContainer> GetPreviewContainer() const;
    std::shared_ptr<vimage::IImageContainer> GetCompressedContainer() const;
    std::shared_ptr<vexaformat::IVXMContainer> GetContainer() const { return m_container; }

private:
    std::shared_ptr<vimage::IImage> MakeThumbnail() const;
    std::shared_ptr<vimage::IImage> VideoThumbnail(const std::shared_ptr<vstreams::IStream>& video) const;
    // Step 4 of loading: false when a video is missing.
    bool ReadVideos(vexaformat::IVXMContainer& container);
    bool LoadImages(vexaformat::IVXMContainer& container, const Progress& progress);
    void ReadMasks(vexaformat::IVXMContainer& container);
    // A scratch copy of the data with the given entries; empty on failure.
    std::shared_ptr<vimage::IImageContainer> CopyMasks(const std::shared_ptr<vimage::IImageContainer>& data,
                                                       const std::vector<vimage::ImageContainerEntry>& entries) const;
    uint32_t PackedBackgroundColor() const;

    std::shared_ptr<vstreams::ITempFolder> m_tempFolder;
    bool m_isStaticObject = true;
    bool m_imagesSaved = false;
    bool m_hasARSessionData = false;
    ARSessionData m_arSessionData;
    bool m_arMasked = false;
    std::shared_ptr<vimage::IImageContainer> m_userMasks;
    std::shared_ptr<vimage::IImageContainer> m_sourceMasks;
    std::vector<std::shared_ptr<vstreams::IFileStream>> m_videos;
    std::vector<vexaformat::VideoFrameInfo> m_videoFrameInfos;
    View3DParams m_viewParams;
    Rgba m_backgroundFillColor{{0, 0, 0, 255}};
    int32_t m_cropAspectRatio = 0;
    std::shared_ptr<vexaformat::IVXMContainer> m_container;
};

} // namespace orbsession
