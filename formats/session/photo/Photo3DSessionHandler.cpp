/*
 * Guards and forwards the operations of one photo session, so callers can use the handler before a
 * session exists or after it has gone. Create makes the session once, attaches it to the base
 * class and hands it the temporary folder. From then on each call checks m_typedSession and passes
 * the work on, or gives a neutral answer when it is empty. Saving and setting videos also report
 * to production tracking before the session does its part. No lock is taken here, so the caller
 * must keep calls from overlapping where that matters.
 */
#include "formats/session/photo/Photo3DSessionHandler.h"

#include "Sources/Utils/FileLocks/VexaLockFile.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/session/photo/ProductionTracking.h"
#include "formats/vxmlegacy/SessionProbes.h"

namespace orbsession {

Photo3DSessionHandler::Photo3DSessionHandler(std::shared_ptr<vstreams::ITempFolder> tempFolder)
    : m_tempFolder(std::move(tempFolder))
{
}

Photo3DSessionHandler::~Photo3DSessionHandler()
{
    // In a destructor this virtual call runs this class's own version. It comes first because it
    // needs the session to still be there to release its media.
    ReleaseSessionData();
    LogHub::Log(QStringLiteral("Delete Photo3DSessionHandler"), false);
    tracking::OnFinish();
    // ReleaseSessionData returns early when there is no session and then leaves the folder held,
    // so it is dropped here as well.
    m_tempFolder.reset();
    m_typedSession.reset();
}

void Photo3DSessionHandler::CreateSessionWithLock(std::shared_ptr<IVexaLockFile> lockFile)
{
    LogHub::Log(QStringLiteral("Create Photo3DSessionHandler with lockfile"), false);
    // The address of the parameter is passed, so Create can tell a caller with a lock from
    // CreateSession, which passes nullptr.
    Create(&lockFile);
}

void Photo3DSessionHandler::CreateSession()
{
    LogHub::Log(QStringLiteral("Create Photo3DSessionHandler"), false);
    Create(nullptr);
}

// Both ways of creating a session end here. Calling it again keeps the existing session and its
// contents: the new lock file is not taken over, and just the temporary folder is set again.
void Photo3DSessionHandler::Create(std::shared_ptr<IVexaLockFile>* lockFile)
{
    if (!m_typedSession) {
        if (lockFile)
            SetLockFile(std::move(*lockFile));
        // The same object is held twice, typed here for forwarding and through AttachSession for
        // the base class, so both must be set together.
        m_typedSession = std::make_shared<OrbPhoto3DSession>();
        AttachSession(m_typedSession);
    }
    m_typedSession->SetTempFolder(m_tempFolder);
}

// Empties the session but keeps the object, so accessors still work afterwards and report no
// videos or masks. The base class decides through ResetTypedSession when the typed pointer goes.
void Photo3DSessionHandler::ReleaseSessionData()
{
    if (!m_typedSession)
        return;
    m_typedSession->ReleaseMedia();
    m_tempFolder.reset();
}

int Photo3DSessionHandler::Load(const std::string& path, const Progress& progress)
{
    // kSessionLoadFailed is returned as it stands, while the session's own 0, 1 or 2 goes through
    // ToStatus first.
    if (!m_typedSession || path.empty())
        return kSessionLoadFailed;
    return ToStatus(m_typedSession->LoadSession(path, progress));
}

int Photo3DSessionHandler::LoadFromContainer(const std::shared_ptr<vexaformat::IVXMContainer>& container,
                                             const Progress& progress)
{
    if (!m_typedSession || !container)
        return kSessionLoadFailed;
    return ToStatus(m_typedSession->LoadFromContainer(container, progress));
}

bool Photo3DSessionHandler::Save(const std::string& path, const Progress& progress)
{
    if (!m_typedSession || path.empty())
        return false;
    // The target is reported before anything is written, so tracking hears of it even when the
    // save then returns false.
    tracking::OnSaveTo(QString::fromStdString(path));
    return m_typedSession->SaveSession(path, progress);
}

// Unlike Save, this may name a path the session did not come from; on success the session is
// reopened from the new container.
bool Photo3DSessionHandler::SaveAs(const std::string& path, const Progress& progress)
{
    if (!m_typedSession || path.empty())
        return false;
    tracking::OnSaveTo(QString::fromStdString(path));
    return m_typedSession->SaveAsSession(path, progress);
}

// Opens the container afresh from the session's path instead of using the one the session holds,
// so the settings come from what is stored on disk. Returns false for a session without a path, a
// legacy session file, or a container that is not of type 3DView.
bool Photo3DSessionHandler::ReloadDefaultSettings()
{
    if (!m_typedSession)
        return false;
    const std::string path = m_typedSession->path.toStdString();
    // Legacy files are turned away before the container reader is tried on them.
    if (path.empty() || vexaformat::legacy::IsLegacySessionFile(path))
        return false;
    const auto container = vexaformat::OpenVXMContainer(path);
    if (!container || !container->IsType("3DView"))
        return false;
    return m_typedSession->ApplyContainerSettings(container);
}

std::shared_ptr<vstreams::ITempFolder> Photo3DSessionHandler::GetTempFolder() const
{
    return m_typedSession ? m_typedSession->GetTempFolder() : nullptr;
}

ARSessionData Photo3DSessionHandler::GetARSessionData() const
{
    return m_typedSession ? m_typedSession->GetARSessionData() : ARSessionData();
}

void Photo3DSessionHandler::SetARSessionData(const ARSessionData& data)
{
    if (m_typedSession)
        m_typedSession->SetARSessionData(data);
}

bool Photo3DSessionHandler::HasARSessionData() const
{
    return m_typedSession && m_typedSession->HasARSessionData();
}

void Photo3DSessionHandler::ResetARSessionData()
{
    if (m_typedSession)
        m_typedSession->ResetARSessionData();
}

std::shared_ptr<vimage::IImageContainer> Photo3DSessionHandler::GetUserMasks() const
{
    return m_typedSession ? m_typedSession->GetUserMasks() : nullptr;
}

std::shared_ptr<vimage::IImageContainer> Photo3DSessionHandler::GetSourceMasks() const
{
    return m_typedSession ? m_typedSession->GetSourceMasks() : nullptr;
}

std::shared_ptr<vimage::IImageArray> Photo3DSessionHandler::GetUserMaskImages() const
{
    return m_typedSession ? m_typedSession->GetUserMaskImages() : nullptr;
}

std::shared_ptr<vimage::IImageArray> Photo3DSessionHandler::GetSourceMaskImages() const
{
    return m_typedSession ? m_typedSession->GetSourceMaskImages() : nullptr;
}

// Without a session the masks are simply released when the parameter goes out of scope; nothing is
// kept for a session created later.
void Photo3DSessionHandler::SetUserMasks(std::shared_ptr<vimage::IImageContainer> masks)
{
    if (m_typedSession)
        m_typedSession->SetUserMasks(std::move(masks));
}

void Photo3DSessionHandler::SetSourceMasks(std::shared_ptr<vimage::IImageContainer> masks)
{
    if (m_typedSession)
        m_typedSession->SetSourceMasks(std::move(masks));
}

bool Photo3DSessionHandler::HasUserMasks() const
{
    return m_typedSession && m_typedSession->HasUserMasks();
}

bool Photo3DSessionHandler::HasSourceMasks() const
{
    return m_typedSession && m_typedSession->HasSourceMasks();
}

void Photo3DSessionHandler::ClearUserMasks()
{
    if (m_typedSession)
        m_typedSession->ClearUserMasks();
}

bool Photo3DSessionHandler::IsARMasked() const
{
    return m_typedSession && m_typedSession->IsARMasked();
}

void Photo3DSessionHandler::SetARMasked(bool masked)
{
    if (m_typedSession)
        m_typedSession->SetARMasked(masked);
}

Rgba Photo3DSessionHandler::GetBackgroundFillColor() const
{
    // Opaque white stands for no session, whereas a new session starts with opaque black, so the
    // two cases give different colours.
    return m_typedSession ? m_typedSession->GetBackgroundFillColor() : Rgba{{255, 255, 255, 255}};
}

void Photo3DSessionHandler::SetBackgroundFillColor(const Rgba& color)
{
    if (m_typedSession)
        m_typedSession->SetBackgroundFillColor(color);
}

// Acts on the engine's adjustments, so GetBackgroundFillColor still returns the former value
// afterwards. Use SetBackgroundFillColor to change the stored colour.
void Photo3DSessionHandler::SetBackgroundColor(const Rgba& color)
{
    if (m_typedSession)
        m_typedSession->ApplyBackgroundColor(color);
}

int Photo3DSessionHandler::GetCropAspectRatioFlag() const
{
    return m_typedSession ? m_typedSession->GetCropAspectRatioFlag() : 0;
}

void Photo3DSessionHandler::SetCropAspectRatioFlag(int flag)
{
    if (m_typedSession)
        m_typedSession->SetCropAspectRatioFlag(flag);
}

View3DParams Photo3DSessionHandler::Get3DViewParams() const
{
    return m_typedSession ? m_typedSession->Get3DViewParams() : View3DParams();
}

void Photo3DSessionHandler::Set3DViewParams(const View3DParams& params)
{
    if (m_typedSession)
        m_typedSession->Set3DViewParams(params);
}

void Photo3DSessionHandler::RecomputeViewParams()
{
    if (m_typedSession)
        m_typedSession->RecomputeViewParams();
}

void Photo3DSessionHandler::UpdateStartViewFrame()
{
    if (m_typedSession)
        m_typedSession->UpdateStartViewFrame();
}

double Photo3DSessionHandler::GetViewTime() const
{
    // -1.0 marks the missing session, which keeps it apart from a view time of 0.
    return m_typedSession ? m_typedSession->GetViewTime() : -1.0;
}

std::array<double, 2> Photo3DSessionHandler::GetAutoRotationTimes() const
{
    // Checked here rather than left to GetViewTime, whose -1.0 would otherwise come out as the
    // pair -1.0 and -0.1. With a view time of 20 seconds the result is 20 and 2.
    if (!m_typedSession)
        return {{0.0, 0.0}};
    const double seconds = m_typedSession->GetViewTime();
    return {{seconds, seconds / 10.0}};
}

// Derived from the video list and not stored, so it turns false once the media is released.
bool Photo3DSessionHandler::IsVideoFlagSet() const
{
    return m_typedSession && m_typedSession->HasVideos();
}

bool Photo3DSessionHandler::IsStaticObject() const
{
    // False without a session, although a new session starts out as a static object.
    return m_typedSession && m_typedSession->IsStaticObject();
}

void Photo3DSessionHandler::SetStaticObject(bool isStatic)
{
    if (m_typedSession)
        m_typedSession->SetStaticObject(isStatic);
}

bool Photo3DSessionHandler::HasImages() const
{
    return m_typedSession && m_typedSession->HasImages();
}

std::vector<std::shared_ptr<vstreams::IFileStream>> Photo3DSessionHandler::GetVideos() const
{
    return m_typedSession ? m_typedSession->GetVideos() : std::vector<std::shared_ptr<vstreams::IFileStream>>();
}

std::shared_ptr<vstreams::IFileStream> Photo3DSessionHandler::GetVideo(size_t index) const
{
    return m_typedSession ? m_typedSession->GetVideo(index) : nullptr;
}

bool Photo3DSessionHandler::HasVideos() const
{
    return m_typedSession && m_typedSession->HasVideos();
}

size_t Photo3DSessionHandler::GetVideoCount() const
{
    return m_typedSession ? m_typedSession->GetVideoCount() : 0;
}

std::vector<vexaformat::VideoFrameInfo> Photo3DSessionHandler::GetVideoSettings() const
{
    return m_typedSession ? m_typedSession->GetVideoSettings() : std::vector<vexaformat::VideoFrameInfo>();
}

bool Photo3DSessionHandler::SetVideoSettings(std::vector<vexaformat::VideoFrameInfo> infos)
{
    // False can mean no session or a list the session refused, for example two infos for three
    // videos.
    return m_typedSession && m_typedSession->SetVideoSettings(std::move(infos));
}

// Callers must have checked both the session and the video, since both are dereferenced here. An
// empty tracked SKU leaves the session's present one in place.
void Photo3DSessionHandler::TrackVideo(const std::shared_ptr<vstreams::IFileStream>& video)
{
    tracking::OnImportVideo(QString::fromStdString(video->Path()));
    const QString trackedSku = tracking::CurrentSku();
    if (!trackedSku.isEmpty())
        m_typedSession->sku = trackedSku;
}

bool Photo3DSessionHandler::SetVideos(std::vector<std::shared_ptr<vstreams::IFileStream>> videos)
{
    // The first video is checked because TrackVideo dereferences it. An empty pointer further back
    // is left for the session to refuse.
    if (!m_typedSession || videos.empty() || !videos.front())
        return false;
    TrackVideo(videos.front());
    return m_typedSession->SetVideos(std::move(videos));
}

void Photo3DSessionHandler::SetVideo(std::shared_ptr<vstreams::IFileStream> video)
{
    if (!m_typedSession || !video)
        return;
    // Tracking has to come before the move, which leaves the pointer empty.
    TrackVideo(video);
    m_typedSession->SetVideo(std::move(video));
}

std::shared_ptr<vimage::IImage> Photo3DSessionHandler::GetThumbnail() const
{
    // The session builds the picture anew at each call, so a caller that shows it often does well
    // to keep the result.
    return m_typedSession ? m_typedSession->GetThumbnail() : nullptr;
}

} // namespace orbsession
