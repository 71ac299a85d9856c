#pragma once

#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/session/photo/OrbPhoto3DSession.h"

#include <array>
#include <memory>

namespace orbsession {

// The handler of photo and video (3D View) sessions. It hands its session
// the temporary folder it was made with and forwards the session's
// operations; without a session each gives a neutral answer. Photo
// sessions live in containers, so the session-file load and save refuse.
class Photo3DSessionHandler : public SessionHandlerImpl
{
public:
    explicit Photo3DSessionHandler(std::shared_ptr<vstreams::ITempFolder> tempFolder = nullptr);
    ~Photo3DSessionHandler() override;

    int LoadSession(IVexaSessionFile*) override { return kSessionLoadFailed; }
    bool SaveSession(IVexaSessionFile*) override { return false; }
    void CreateSessionWithLock(std::shared_ptr<IVexaLockFile> lockFile) override;
    void CreateSession() override;
    void CloseSession() override { CloseCommon(); }
    void ReleaseSessionData() override;

    std::shared_ptr<OrbPhoto3DSession> GetSession() const { return m_typedSession; }

    int Load(const std::string& path, const Progress& progress);
    int LoadFromContainer(const std::shared_ptr<vexaformat::IVXMContainer>& container, const Progress& progress);
    bool Save(const std::string& path, const Progress& progress);
    bool SaveAs(const std::string& path, const Progress& progress);
    // The stored processing parameters and canvas of the session's
    // container go back to the engine.
    bool ReloadDefaultSettings();
    std::shared_ptr<vstreams::ITempFolder> GetTempFolder() const;

    ARSessionData GetARSessionData() const;
    void SetARSessionData(const ARSessionData& data);
    bool HasARSessionData() const;
    void ResetARSessionData();
    std::shared_ptr<vimage::IImageContainer> GetUserMasks() const;
    std::shared_ptr<vimage::IImageContainer> GetSourceMasks() const;
    std::shared_ptr<vimage::IImageArray> GetUserMaskImages() const;
    std::shared_ptr<vimage::IImageArray> GetSourceMaskImages() const;
    void SetUserMasks(std::shared_ptr<vimage::IImageContainer> masks);
    void SetSourceMasks(std::shared_ptr<vimage::IImageContainer> masks);
    bool HasUserMasks() const;
    bool HasSourceMasks() const;
    void ClearUserMasks();
    bool IsARMasked() const;
    void SetARMasked(bool masked);
    Rgba GetBackgroundFillColor() const;
    void SetBackgroundFillColor(const Rgba& color);
    void SetBackgroundColor(const Rgba& color);
    int GetCropAspectRatioFlag() const;
    void SetCropAspectRatioFlag(int flag);
    View3DParams Get3DViewParams() const;
    void Set3DViewParams(const View3DParams& params);
    void RecomputeViewParams();
    void UpdateStartViewFrame();
    double GetViewTime() const;
    // The default auto-rotation time of the session in seconds (its view
    // time) and a tenth of it; zeros without a session.
    std::array<double, 2> GetAutoRotationTimes() const;
    // The session was made from recorded video.
    bool IsVideoFlagSet() const;
    bool IsStaticObject() const;
    void SetStaticObject(bool isStatic);
    bool HasImages() const;
    std::vector<std::shared_ptr<vstreams::IFileStream>> GetVideos() const;
    std::shared_ptr<vstreams::IFileStream> GetVideo(size_t index) const;
    bool HasVideos() const;
    size_t GetVideoCount() const;
    std::vector<vexaformat::VideoFrameInfo> GetVideoSettings() const;
    bool SetVideoSettings(std::vector<vexaformat::VideoFrameInfo> infos);
    bool SetVideos(std::vector<std::shared_ptr<vstreams::IFileStream>> videos);
    void SetVideo(std::shared_ptr<vstreams::IFileStream> video);
    std::shared_ptr<vimage::IImage> GetThumbnail() const;

    bool IsMultiVideo() const { return m_multiVideo; }
    void SetMultiVideo(bool multiVideo) { m_multiVideo = multiVideo; }
    bool GetUseSourceMasksForAR() const { return m_useSourceMasksForAR; }
    void SetUseSourceMasksForAR(bool use) { m_useSourceMasksForAR = use; }
    // The turning direction the photo import measured (true: clockwise),
    // for the crop screen to compare with the operator's setting.
    bool GetDetectedClockwise() const { return m_detectedClockwise; }
    void SetDetectedClockwise(bool clockwise) { m_detectedClockwise = clockwise; }

protected:
    void ResetTypedSession() override { m_typedSession.reset(); }

private:
    void Create(std::shared_ptr<IVexaLockFile>* lockFile);
    // Reports the video to production tracking and takes its SKU.
    void TrackVideo(const std::shared_ptr<vstreams::IFileStream>& video);

    std::shared_ptr<OrbPhoto3DSession> m_typedSession;
    std::shared_ptr<vstreams::ITempFolder> m_tempFolder;
    bool m_multiVideo = false;
    bool m_useSourceMasksForAR = false;
    bool m_detectedClockwise = true;
};

} // namespace orbsession
