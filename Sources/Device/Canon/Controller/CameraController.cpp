/*
 * Turns the program's calls into commands queued on m_processor, and turns command reports and
 * camera events back into state flags and callbacks. A call that posts a command returns before
 * its result is known; the outcome arrives later through the handlers that InstallHandlers
 * connects. The requested flags change at the call, while m_sessionOpen and m_liveViewRunning
 * become true only once the command reports success. The constructor first identifies the camera
 * in a short session of its own, and the destructor silences the callbacks before it closes the
 * session and stops the queue.
 */
#include "Sources/Device/Canon/Controller/CameraController.h"

#include "Sources/Device/Canon/Sdk/EdsErrorName.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace canon {

namespace {

constexpr uint32_t kProductNameId = 0x2;
constexpr uint32_t kBodyIdId = 0x15;
constexpr uint32_t kWhiteBalanceId = 0x106;

// The settings kinds and the camera properties behind them.
struct KindProperty
{
    ColorDeviceProperty kind;
    uint32_t id;
};
// Searched in both directions: PropertyOfKind turns Iso into 0x402, and KindOfProperty turns 0x402
// back into Iso. White balance is listed under 0x502 only, so 0x106 needs its own handling in
// OnPropertyChanged and OnPropertyRead.
constexpr KindProperty kKinds[] = {
    {Mode, 0x436}, {Shutter, 0x406}, {Aperture, 0x405}, {WhiteBalance, 0x502}, {Exposure, 0x407}, {Iso, 0x402},
};

uint32_t PropertyOfKind(int kind)
{
    for (const KindProperty& entry : kKinds) {
        if (entry.kind == kind)
            return entry.id;
    }
    // 0 marks an unknown kind; GetValue and GetValueDesc test for it and answer 0 or an empty
    // description without asking the model.
    return 0;
}

const KindProperty* KindOfProperty(uint32_t id)
{
    for (const KindProperty& entry : kKinds) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

ColorDevicePropertyDesc DescFromRecord(const sdk::EdsPropertyDesc& record)
{
    ColorDevicePropertyDesc desc;
    desc.form = record.form;
    desc.access = record.access;
    // The count is used as a pointer offset into propDesc, so it is first limited to 0..128: a
    // reported -1 gives an empty list, and 200 gives 128 values.
    const int count = std::max(0, std::min(record.numElements, 128));
    desc.values.assign(record.propDesc, record.propDesc + count);
    return desc;
}

// Only a successful query that answers subtype 0 selects the legacy model; a null camera, a failed
// query or another subtype gives CameraModel.
std::shared_ptr<CameraModel> MakeModel(sdk::IEds& eds, sdk::EdsRef camera)
{
    sdk::EdsDeviceInfo info;
    std::memset(&info, 0, sizeof info);
    // Without device information the camera is taken for a current one.
    if (camera && eds.GetDeviceInfo(camera, &info) == sdk::code::kOk && info.deviceSubType == 0)
        return std::make_shared<CameraModelLegacy>(eds, camera);
    return std::make_shared<CameraModel>(eds, camera);
}

bool AlwaysMakesUnavailable(int32_t code)
{
    // Matches 0x08, 0x80 and the range 0x82 to 0x8D with both ends included; 0x81 lies in the gap
    // and does not match.
    return code == 0x08 || code == 0x80 || (code >= 0x82 && code <= 0x8D);
}

} // namespace

// The processor is built from m_model and m_events, so both must stay declared before it in the
// class: members are initialised in declaration order. With a null camera these parts exist, but
// the queue is not started and no handler is installed.
CameraController::CameraController(sdk::IEds& eds, sdk::EdsRef camera)
    : m_eds(eds), m_camera(camera), m_model(MakeModel(eds, camera)), m_events(std::make_shared<EventProcessing>(eds)),
      m_processor(std::make_unique<CommandProcessor>(m_model, m_events))
{
    if (!camera)
        return;
    m_available = true;
    m_processor->Start();
    // The identification session runs on a thread of its own, as it would
    // while a session is opened later; the constructor waits for it.
    std::thread identification([this] { Identify(); });
    identification.join();
    // Installed only after the join, so the reports of the identification session change no flags
    // here and reach no callback.
    InstallHandlers();
    m_events->ConnectCameraEvents(camera);
}

CameraController::~CameraController()
{
    // Emptying a slot takes its exclusive lock, so each of these calls waits for a callback still
    // running in that slot. For the same reason the controller must not be destroyed from inside
    // one of its own callbacks: the thread would wait for itself.
    SetShutdownCallback({});
    SetRecordingFailedCallback({});
    SetTakePictureFailedCallback({});
    SetDownloadStartedCallback({});
    SetPictureDataCallback({});
    SetLiveViewImageCallback({});
    SetFileReceivedCallback({});
    SetValueChangedCallback({});
    SetDescChangedCallback({});
    SetDownloadProgressCallback({});
    m_events->ClearHandlers();
    // After an explicit CloseSession the flag is already false, so neither a second close nor the
    // one-second wait happens.
    if (m_sessionRequested.exchange(false)) {
        m_processor->Post(kCloseSession);
        // Gives the close a chance to run before the queue stops.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Queued commands work on the camera, so the queue is stopped before the camera reference is
    // given back.
    m_processor->Stop();
    if (m_camera)
        m_eds.Release(m_camera);
    m_events.reset();
    {
        std::lock_guard<std::mutex> lock(m_folderMutex);
        m_tempFolder.reset();
    }
    m_processor.reset();
    m_model.reset();
}

// Opens a host session just long enough to read the body id and the product name, so that both can
// be answered before the program opens a session itself.
void CameraController::Identify()
{
    m_events->StartPump();
    m_processor->ExecuteNow(kOpenSessionToHost);
    m_processor->ExecuteNow(kGetProperty, kBodyIdId);
    m_processor->ExecuteNow(kGetProperty, kProductNameId);
    m_processor->ExecuteNow(kCloseSession);
    m_events->StopPump();
}

// The handlers capture a bare this, which is why the destructor clears them before any member they
// use is destroyed.
void CameraController::InstallHandlers()
{
    m_processor->SetErrorHandler(
        [this](const std::string& name, int32_t code, bool critical) { ReportError(name, code, critical); });
    EventProcessing& events = *m_events;
    events.SetPictureItemHandler([this](sdk::EdsRef item) { OnItem(item, false); });
    events.SetVideoItemHandler([this](sdk::EdsRef item) { OnItem(item, true); });
    events.SetPropertyChangedHandler([this](uint32_t id) { OnPropertyChanged(id); });
    events.SetPropertyDescChangedHandler([this](uint32_t id) { m_processor->Post(kGetPropertyDesc, id); });
    events.SetShutdownHandler([this] {
        // Cleared before the callback runs, so a callback that asks IsAvailable already gets
        // false.
        m_available = false;
        m_shutdown.Call();
    });
    events.SetPictureBytesReadyHandler([this] { m_pictureData.Call(m_model->PictureBuffer()); });
    events.SetLiveViewImageReadyHandler([this] { m_liveViewImage.Call(m_model->LiveViewBuffer()); });
    events.SetFileReceivedHandler([this] { OnFileReceived(); });
    events.SetDownloadStartedHandler([this] { m_downloadStarted.Call(); });
    events.SetDownloadProgressHandler([this](uint32_t percent) { m_downloadProgress.Call(percent); });
    events.SetPropertyReadHandler([this](uint32_t id) { OnPropertyRead(id); });
    events.SetPropertyDescReadHandler([this](uint32_t id) { OnPropertyDescRead(id); });
    events.SetCommandSucceededHandler([this](CommandType type) { OnCommandSucceeded(type); });
    events.SetCommandFailedHandler([this](CommandType type) { OnCommandFailed(type); });
    events.SetErrorHandler(
        [this](const std::string& text, int32_t code, bool critical) { ReportError(text, code, critical); });
}

std::string CameraController::DownloadFolder() const
{
    // SetTempFolder may replace the folder from another thread; the lock covers reading the
    // pointer and copying the path. An empty result stands for no folder.
    std::lock_guard<std::mutex> lock(m_folderMutex);
    return m_tempFolder ? m_tempFolder->Path() : std::string();
}

// Takes charge of the item reference: it is handed to the processor with the download, or released
// here when there is no folder to download to.
void CameraController::OnItem(sdk::EdsRef item, bool video)
{
    // In a host session a picture is kept in memory, so the device can
    // report it with its focal data; everything else becomes a file.
    if (!video && m_sessionMode.load() == kHostSession) {
        m_processor->PostDownloadPicture(item);
        return;
    }
    const std::string folder = DownloadFolder();
    if (folder.empty()) {
        LogHub::LogCString(video ? "Canon: a video arrived before a download folder was set; it is dropped"
                                 : "Canon: a picture arrived before a download folder was set; it is dropped",
                           false);
        m_eds.Release(item);
        return;
    }
    if (video)
        m_processor->PostDownloadVideo(item, folder + "/");
    else
        m_processor->PostDownloadPictureToFile(item, folder + "/");
}

void CameraController::OnPropertyChanged(uint32_t id)
{
    // The white balance is reported through its live-view value: read that
    // first, so the value callback of the 0x106 read carries the new one.
    if (id == kWhiteBalanceId)
        m_processor->Post(kGetProperty, 0x502);
    m_processor->Post(kGetProperty, id);
}

void CameraController::OnPropertyRead(uint32_t id)
{
    // The id that triggers the callback is 0x106, but the value handed over is the one stored for
    // 0x502, which OnPropertyChanged queued for reading just before.
    if (id == kWhiteBalanceId) {
        m_valueChanged.Call(WhiteBalance, m_model->Value(0x502));
        return;
    }
    // Reading 0x502 alone reports nothing although the table lists it. A white balance change
    // queues 0x502 and then 0x106, and only the second read calls back, so one change gives one
    // callback instead of two.
    if (id == 0x502)
        return;
    // Ids outside the table, such as those of the body id and the product name, end here without a
    // callback.
    if (const KindProperty* entry = KindOfProperty(id))
        m_valueChanged.Call(entry->kind, m_model->Value(id));
}

void CameraController::OnPropertyDescRead(uint32_t id)
{
    // Descriptions have no white balance exception: one read for 0x502 is reported as
    // WhiteBalance, and one for 0x106 is ignored.
    if (const KindProperty* entry = KindOfProperty(id))
        m_descChanged.Call(entry->kind, DescFromRecord(m_model->Desc(id)));
}

void CameraController::OnCommandSucceeded(CommandType type)
{
    switch (type) {
    case kOpenSessionToCamera:
    case kOpenSessionToHost: m_sessionOpen = true; break;
    case kCloseSession:
        // The pump that OpenSession started keeps running until the close has been carried out,
        // and it stops whether the close succeeded or failed.
        m_events->StopPump();
        m_sessionOpen = false;
        break;
    case kStartLiveView: m_liveViewRunning = true; break;
    default: break;
    }
}

void CameraController::OnCommandFailed(CommandType type)
{
    LogHub::Log(QStringLiteral("Failed: %1").arg(QString::fromUtf8(CommandNameOf(type))), false);
    switch (type) {
    case kOpenSessionToCamera:
    case kOpenSessionToHost:
        m_sessionOpen = false;
        // Withdrawing the request lets a later OpenSession post the command again; with the flag
        // still set it would return true without doing anything.
        m_sessionRequested = false;
        break;
    case kCloseSession:
        m_events->StopPump();
        m_sessionOpen = false;
        break;
    case kTakePicture:
    // A picture that was taken but could not be downloaded is reported to the owner just like a
    // failed shot.
    case kDownloadPicture: m_takePictureFailed.Call(); break;
    case kStartLiveView:
        m_liveViewRunning = false;
        // Without this, the next StartLiveView would take live view as already requested and post
        // nothing.
        m_liveViewRequested = false;
        break;
    case kStartRecording:
        // StartRecording set the flag when it posted the command, so a failure has to take it back
        // before the owner is told.
        m_recording = false;
        m_recordingFailed.Call();
        break;
    default: break;
    }
}

void CameraController::OnFileReceived()
{
    // The path is copied first and cleared in the model only after the callback, so the callback
    // can still find it there and no old path remains afterwards.
    const QString path = m_model->DownloadedFile();
    m_fileReceived.Call(path);
    m_model->SetDownloadedFile(QString());
}

void CameraController::ReportError(const std::string& name, int32_t code, bool critical)
{
    // Busy never costs availability, even when critical. Otherwise a listed code such as 0x84 is
    // enough alone, and an unlisted one counts only when critical. Nothing but the constructor
    // sets m_available to true, so a camera once marked unavailable stays so for the life of this
    // controller.
    if (code != sdk::code::kDeviceBusy && (AlwaysMakesUnavailable(code) || critical))
        m_available = false;
    LogHub::Log(QStringLiteral("Canon Error: %1 , error: %2")
                    .arg(QString::fromStdString(name), QString::fromUtf8(sdk::EdsErrorName(static_cast<uint32_t>(code)))),
                false);
    // These three codes also lie within 0x82 to 0x8D, so the user's message comes together with
    // the loss of availability.
    if (code == 0x84)
        LogTranslatedError(QStringLiteral("#CanonMemoryFull"));
    else if (code == 0x87 || code == 0x88)
        LogTranslatedError(QStringLiteral("#CanonNoDisk"));
}

// True means that a session is requested, not that it is open; IsSessionOpen tells the latter once
// the command has reported.
bool CameraController::OpenSession(int mode)
{
    // Comes before the mode check, so a call during a requested session succeeds and its mode is
    // ignored: asking for a host session while a camera session is requested leaves the camera
    // session in place.
    if (m_sessionRequested.load())
        return true;
    if (mode != kCameraSession && mode != kHostSession)
        return false;
    m_events->StartPump();
    // Set before the open is posted, because OnItem uses the mode to choose between memory and a
    // file as soon as items arrive.
    m_sessionMode = mode;
    m_processor->Post(mode == kCameraSession ? kOpenSessionToCamera : kOpenSessionToHost);
    // Asks again only for what identification left empty. The reads are posted after the open, so
    // they are queued behind it.
    if (m_model->BodyId().empty())
        m_processor->Post(kGetProperty, kBodyIdId);
    if (m_model->ProductName().empty())
        m_processor->Post(kGetProperty, kProductNameId);
    m_sessionRequested = true;
    return true;
}

bool CameraController::CloseSession()
{
    // The exchange lets only one of several callers post the close. Without a requested session
    // nothing is posted, and the answer is still true.
    if (m_sessionRequested.exchange(false))
        m_processor->Post(kCloseSession);
    return true;
}

bool CameraController::StartLiveView()
{
    if (!m_available.load() || !m_sessionRequested.load())
        return false;
    if (m_liveViewRequested.load())
        return true;
    // Stays false until the start command reports success; until then RequestLiveViewImage drops
    // its requests silently.
    m_liveViewRunning = false;
    m_processor->Post(kGetProperty, 0x501);
    m_processor->Post(kStartLiveView);
    m_liveViewRequested = true;
    return true;
}

bool CameraController::StopLiveView()
{
    if (!m_sessionRequested.load())
        return false;
    if (m_liveViewRequested.load())
        m_processor->Post(kStopLiveView);
    // The answer comes from the running flag, not from the request: if the start has been posted
    // but has not yet reported, the stop is still posted and the result is false.
    const bool wasRunning = m_liveViewRunning.exchange(false);
    m_liveViewRequested = false;
    return wasRunning;
}

void CameraController::RequestLiveViewImage()
{
    if (m_liveViewRunning.load())
        m_processor->Post(kDownloadLiveViewImage);
}

bool CameraController::StartRecording()
{
    // The flag follows the request rather than the camera's confirmation, so a repeated call posts
    // nothing and also returns true.
    if (!m_recording.load()) {
        m_processor->Post(kStartRecording);
        m_recording = true;
    }
    return true;
}

bool CameraController::StopRecording()
{
    if (m_recording.load()) {
        m_processor->Post(kStopRecording);
        m_recording = false;
    }
    return true;
}

void CameraController::TakePicture()
{
    // A refusal here is only logged. The take-picture-failed callback is kept for commands that
    // were posted and then failed.
    if (m_available.load() && m_sessionRequested.load())
        m_processor->Post(kTakePicture);
    else
        LogHub::LogCString("Canon Error: Couldn't take shot", false);
}

// The write is only queued, so a GetValue right after it may still give the old value.
void CameraController::SetValue(int kind, int value) { m_processor->PostSetProperty(PropertyOfKind(kind), value); }

int CameraController::GetValue(int kind) const
{
    const uint32_t id = PropertyOfKind(kind);
    return id == 0 ? 0 : m_model->Value(id);
}

ColorDevicePropertyDesc CameraController::GetValueDesc(int kind) const
{
    const uint32_t id = PropertyOfKind(kind);
    return id == 0 ? ColorDevicePropertyDesc{} : DescFromRecord(m_model->Desc(id));
}

bool CameraController::IsMovieMode() const { return m_model->Value(0x436) == sdk::prop::kMovieMode; }

std::string CameraController::GetProductName() const { return m_model->ProductName(); }

std::string CameraController::GetBodyId() const { return m_model->BodyId(); }

void CameraController::SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder)
{
    // A null folder is accepted; videos, and pictures outside a host session, are then dropped by
    // OnItem until a folder is set.
    std::lock_guard<std::mutex> lock(m_folderMutex);
    m_tempFolder = std::move(folder);
}

// Like the setters below, replaces whatever the slot held, whoever installed it, and waits for a
// call running in that slot. It must therefore not be called from inside the callback it replaces.
// A callback set without an owner cannot be removed by ReleaseCallbacksOf.
void CameraController::SetShutdownCallback(std::function<void()> callback, const void* owner)
{
    m_shutdown.Set(std::move(callback), owner);
}
void CameraController::SetRecordingFailedCallback(std::function<void()> callback, const void* owner)
{
    m_recordingFailed.Set(std::move(callback), owner);
}
void CameraController::SetTakePictureFailedCallback(std::function<void()> callback, const void* owner)
{
    m_takePictureFailed.Set(std::move(callback), owner);
}
void CameraController::SetDownloadStartedCallback(std::function<void()> callback, const void* owner)
{
    m_downloadStarted.Set(std::move(callback), owner);
}
void CameraController::SetPictureDataCallback(std::function<void(const std::vector<uint8_t>&)> callback,
                                              const void* owner)
{
    m_pictureData.Set(std::move(callback), owner);
}
void CameraController::SetLiveViewImageCallback(std::function<void(const std::vector<uint8_t>&)> callback,
                                                const void* owner)
{
    m_liveViewImage.Set(std::move(callback), owner);
}
void CameraController::SetFileReceivedCallback(std::function<void(const QString&)> callback, const void* owner)
{
    m_fileReceived.Set(std::move(callback), owner);
}
void CameraController::SetValueChangedCallback(IColorDeviceProperties::ValueChangedCallback callback,
                                               const void* owner)
{
    m_valueChanged.Set(std::move(callback), owner);
}
void CameraController::SetDescChangedCallback(IColorDeviceProperties::DescChangedCallback callback,
                                              const void* owner)
{
    m_descChanged.Set(std::move(callback), owner);
}
// Each slot is checked under its own lock, one after the other, so callbacks in later slots may
// still run while earlier ones are already empty. A null owner matches nothing.
void CameraController::ReleaseCallbacksOf(const void* owner)
{
    m_shutdown.ResetIfOwner(owner);
    m_recordingFailed.ResetIfOwner(owner);
    m_takePictureFailed.ResetIfOwner(owner);
    m_downloadStarted.ResetIfOwner(owner);
    m_pictureData.ResetIfOwner(owner);
    m_liveViewImage.ResetIfOwner(owner);
    m_fileReceived.ResetIfOwner(owner);
    m_valueChanged.ResetIfOwner(owner);
    m_descChanged.ResetIfOwner(owner);
    m_downloadProgress.ResetIfOwner(owner);
}
void CameraController::SetDownloadProgressCallback(std::function<void(uint32_t)> callback, const void* owner)
{
    m_downloadProgress.Set(std::move(callback), owner);
}

} // namespace canon
