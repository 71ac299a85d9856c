/*
 * Translates device calls into commands for the camera's controller, and the controller's
 * callbacks into observer calls and colour frames. A received file takes a detour: the callback
 * only stores its path in m_pendingName, and a worker thread polls for it and tells the observers.
 * m_worker holds one thread at a time, either a file wait or a stop of a recording, and the old
 * one is joined before a new one starts. The live-view loop runs beside it and calls back through
 * RequestLiveViewImage, which does nothing until m_liveViewOn is set.
 */
#include "Sources/Device/Canon/RecCanonDevice.h"

#include "Sources/Device/Canon/Controller/CameraController.h"
#include "Sources/Device/Canon/JpegExifReader.h"
#include "Sources/Device/Canon/RetrieveLiveViewThread.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <chrono>

namespace {

// The steady clock does not jump when the system time is changed, so a wait is neither cut short
// nor stretched by it. Fractions of a second are cut off.
int64_t SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

RecCanonDevice::RecCanonDevice(canon::CameraController* controller, SecondsClock clock)
    : m_properties(controller)
    , m_info(RecDeviceInfo::DeviceType::Canon)
    , m_controller(controller)
    , m_clock(clock ? std::move(clock) : SecondsClock(&SteadySeconds))
{
    // Without a controller the identity stays empty and no callback is installed; the other
    // methods test the pointer for the same reason.
    if (!m_controller)
        return;
    InstallCallbacks();
    m_info.SetIdentifier(m_controller->GetBodyId());
    m_info.SetModelName(m_controller->GetProductName());
}

RecCanonDevice::~RecCanonDevice()
{
    // Callbacks of a newer device of the same camera stay.
    if (m_controller)
        m_controller->ReleaseCallbacksOf(this);
    // The worker uses this object's members, so it has to end before they are destroyed. A file
    // wait still running can hold the destructor up until its countdown runs out.
    JoinWorker();
    if (m_liveView) {
        if (m_liveView->IsCurrent()) {
            // The last owner let go inside a live-view step: the loop cannot
            // be joined from itself. It ends by itself once the step returns;
            // a helper joins and frees it then.
            m_liveView->Stop();
            // Giving up ownership keeps the member's own destructor from deleting the loop on the
            // loop's thread. The helper captures only the raw pointer, since the device may be
            // gone by the time it runs.
            canon::RetrieveLiveViewThread* loop = m_liveView.release();
            std::thread([loop] { delete loop; }).detach();
        } else {
            m_liveView->Stop();
        }
    }
}

// The callbacks capture a bare this, and the second argument names the device as their owner. The
// destructor hands the same pointer to ReleaseCallbacksOf before anything else is torn down.
void RecCanonDevice::InstallCallbacks()
{
    canon::CameraController& c = *m_controller;
    c.SetShutdownCallback([this] { m_observers.ForEachLive([](IColorDeviceObservable& o) { o.OnShutdown(); }); },
                          this);
    c.SetTakePictureFailedCallback(
        [this] { m_observers.ForEachLive([](IColorDeviceObservable& o) { o.OnTakePictureFailed(); }); }, this);
    c.SetRecordingFailedCallback(
        [this] { m_observers.ForEachLive([](IColorDeviceObservable& o) { o.OnRecordingFailed(); }); }, this);
    c.SetDownloadStartedCallback(
        [this] { m_observers.ForEachLive([](IColorDeviceObservable& o) { o.OnDownloadStarted(); }); }, this);
    c.SetDownloadProgressCallback(
        [this](uint32_t percent) {
            m_observers.ForEachLive(
                [percent](IColorDeviceObservable& o) { o.OnDownloadProgress(static_cast<int>(percent)); });
            // Progress keeps a file wait alive.
            m_countdown = kFileWaitSeconds;
        },
        this);
    c.SetFileReceivedCallback([this](const QString& path) { OnFileReceived(path); }, this);
    c.SetPictureDataCallback([this](const std::vector<uint8_t>& jpeg) { OnPictureData(jpeg); }, this);
    c.SetLiveViewImageCallback([this](const std::vector<uint8_t>& jpeg) { OnLiveViewImage(jpeg); }, this);
}

void RecCanonDevice::OnFileReceived(const QString& path)
{
    LogHub::Log(path, false);
    // The path is written by the callback and read by the worker, hence the lock. A second file
    // that arrives before the worker looks replaces the first.
    std::lock_guard<std::mutex> lock(m_nameMutex);
    m_pendingName = path;
}

void RecCanonDevice::OnPictureData(const std::vector<uint8_t>& jpeg)
{
    JpegExifReader reader;
    // A picture whose data the reader rejects is dropped here without any observer call.
    if (!reader.LoadFromMemory(jpeg))
        return;
    const int width = reader.GetImageWidth();
    const int height = reader.GetImageHeight();
    const double focalMm = reader.GetFocalLength();
    const double focalPx = reader.GetFocalLengthPx();
    const int size = static_cast<int>(jpeg.size());
    // Observers get a pointer into the caller's buffer and must copy the bytes if they need them
    // after the call.
    m_observers.ForEachLive([&](IColorDeviceObservable& o) {
        o.OnPictureTaken(jpeg.data(), size, width, height, focalMm, focalPx);
    });
}

void RecCanonDevice::OnLiveViewImage(const std::vector<uint8_t>& jpeg)
{
    JpegExifReader reader;
    if (!reader.LoadFromMemory(jpeg))
        return;
    RecFrameInfo info;
    info.Init(m_info.Identifier(), reader.GetImageWidth(), reader.GetImageHeight(), RecFrameInfo::Encoded,
              RecFrameInfo::ColorStream);
    info.SetAttribute("PROP_FOCAL_LENGTH", reader.GetFocalLength());
    info.SetAttribute("PROP_FOCAL_LENGTH_PX", reader.GetFocalLengthPx());
    // The format is set anew for each picture and before the data, because size and focal length
    // can change from one picture to the next. The frame carries the JPEG bytes as they came,
    // marked as Encoded.
    m_colorFrame.SetFormat(this, info);
    // Dropped while a listener is still busy with the previous picture.
    m_colorFrame.SetData(jpeg.data(), static_cast<int>(jpeg.size()));
}

bool RecCanonDevice::StartListen()
{
    if (!m_controller)
        return false;
    // The listening state is the controller's answer, so a session that could not be opened leaves
    // EndListen with nothing to do.
    m_started = m_controller->OpenHostSession();
    return m_started.load();
}

bool RecCanonDevice::EndListen()
{
    if (!m_started.load())
        return false;
    if (m_controller)
        m_controller->CloseSession();
    m_started = false;
    return true;
}

RecFrame* RecCanonDevice::GetFrame(int streamType)
{
    if (streamType == ColorStream)
        return &m_colorFrame;
    if (streamType == DepthStream)
        return &m_depthFrame;
    return nullptr;
}

bool RecCanonDevice::StartStream(int streamType)
{
    // The flag is just what IsStreamStarted reports; live-view pictures reach the colour frame
    // whatever its value. Other stream types are accepted without effect.
    if (streamType == ColorStream)
        m_colorStream = true;
    return true;
}

bool RecCanonDevice::IsStreamStarted(int streamType) { return streamType == ColorStream && m_colorStream.load(); }

bool RecCanonDevice::StopStream(int streamType)
{
    if (streamType == ColorStream)
        m_colorStream = false;
    return true;
}

void RecCanonDevice::SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder)
{
    if (m_controller)
        m_controller->SetTempFolder(std::move(folder));
}

bool RecCanonDevice::OpenImpl(bool, bool, int mode)
{
    m_mode = mode;
    m_colorStream = true;
    return true;
}

void RecCanonDevice::CloseImpl()
{
    // The live-view loop is joined here: the registry closes its devices and
    // then drops the manager that owns their controllers, and a step still
    // running (it holds the device for the step) would call into a
    // destroyed controller.
    StopLiveView();
    // StopLiveView has already closed the session; this call is still needed to reset m_started
    // when listening was on.
    EndListen();
}

void RecCanonDevice::ClearPendingName()
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    m_pendingName.clear();
}

bool RecCanonDevice::TakePicture()
{
    // The old name has to go before the shot is requested. Otherwise the file wait would find the
    // previous file at once and report it as the new one.
    ClearPendingName();
    if (!m_controller)
        return false;
    m_controller->TakePicture();
    // Pictures kept on the camera arrive as files only.
    if (m_saveToCamera.load())
        StartFileWait(kFileWaitSeconds);
    return true;
}

void RecCanonDevice::OpenSession()
{
    if (m_controller)
        m_controller->OpenHostSession();
}

void RecCanonDevice::CloseSession()
{
    if (m_controller)
        m_controller->CloseSession();
}

bool RecCanonDevice::IsSessionOpened() { return m_controller && m_controller->IsSessionOpen(); }

bool RecCanonDevice::IsMovieMode()
{
    return m_controller && m_controller->IsSessionOpen() && m_controller->IsMovieMode();
}

bool RecCanonDevice::StartLiveView() { return StartLiveViewWith(false); }

bool RecCanonDevice::StartLiveViewToCamera() { return StartLiveViewWith(true); }

bool RecCanonDevice::StartLiveViewWith(bool toCamera)
{
    if (!m_liveView) {
        std::weak_ptr<RecCanonDevice> self = weak_from_this();
        // The weak reference is expired when no shared pointer owns the device, and a loop built
        // on it would have no target.
        if (self.expired()) {
            LogHub::LogCString("Canon: live view needs a device owned by a shared pointer", false);
            return false;
        }
        m_liveView = std::make_unique<canon::RetrieveLiveViewThread>(std::move(self));
    }
    // The loop may start this early because its steps request nothing while m_liveViewOn is false.
    m_liveView->Start();
    // Live view that already runs is left as it is: the session and the choice of where pictures
    // go do not change, and the caller gets false.
    if (!m_controller || m_controller->IsLiveViewRunning())
        return false;
    if (toCamera) {
        m_controller->OpenCameraSession();
        m_saveToCamera = true;
    } else {
        m_controller->OpenHostSession();
    }
    m_controller->StartLiveView();
    // Set after the start command, so the loop asks for no picture ahead of it.
    m_liveViewOn = true;
    return true;
}

void RecCanonDevice::StopLiveView()
{
    // From here on a shot no longer starts a file wait, until StartLiveViewToCamera sets the flag
    // again.
    m_saveToCamera = false;
    m_liveViewOn = false;
    // The loop stops before the controller is told to, so that it adds no further download request
    // behind the stop command.
    if (m_liveView)
        m_liveView->Stop();
    if (m_controller) {
        m_controller->StopLiveView();
        m_controller->CloseSession();
    }
}

void RecCanonDevice::PauseLiveView(bool paused)
{
    if (m_liveView && m_liveViewOn.load())
        m_liveView->Pause(paused);
}

bool RecCanonDevice::StartVideoRecording()
{
    ClearPendingName();
    if (!m_controller)
        return false;
    // Recording needs live view, so it is started here if it is not running, and a failure ends
    // the attempt before any recording command.
    if (!m_controller->IsLiveViewRunning() && !m_controller->StartLiveView())
        return false;
    return m_controller->StartRecording();
}

void RecCanonDevice::StopVideoRecording()
{
    if (!m_controller)
        return;
    // Assigning to a std::thread that is still joinable ends the program, so the former worker is
    // joined first.
    JoinWorker();
    m_worker = std::thread([this] {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        if (m_controller->IsRecording()) {
            m_controller->StopLiveView();
            m_controller->StopRecording();
        }
    });
    // StartFileWait joins the thread just started, so the wait begins only after the stop commands
    // were given. The pending name was cleared when the recording began and is left alone here,
    // since the file may arrive early.
    StartFileWait(kFileWaitSeconds);
}

bool RecCanonDevice::IsVideoRecording() { return m_controller && m_controller->IsRecording(); }

void RecCanonDevice::AddObserver(std::shared_ptr<IColorDeviceObservable> observer)
{
    if (observer)
        m_observers.Add(observer);
}

void RecCanonDevice::RemoveObserver(std::shared_ptr<IColorDeviceObservable> observer)
{
    if (observer)
        m_observers.Remove(observer);
}

// Called by the live-view loop in each step; the result picks the pause that follows, 33 ms for
// true and 100 ms for false.
bool RecCanonDevice::RequestLiveViewImage()
{
    if (!m_controller || !m_liveViewOn.load())
        return false;
    m_controller->RequestLiveViewImage();
    return true;
}

// Must be called from a thread other than the worker, as a thread cannot join itself.
void RecCanonDevice::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void RecCanonDevice::StartFileWait(int64_t seconds)
{
    m_countdown = seconds;
    JoinWorker();
    // The clock is first read here, so the whole countdown is measured from
    // the moment the wait was asked for.
    const int64_t start = m_clock();
    m_worker = std::thread([this, start] { RunFileWait(start); });
}

// Polls every 10 ms for a file name and ends with one of two reports, received or failed. The name
// is copied under its own lock, so m_nameMutex is free again while the observers are called.
void RecCanonDevice::RunFileWait(int64_t start)
{
    std::lock_guard<std::mutex> wait(m_waitMutex);
    int64_t last = start;
    QString name;
    while (m_countdown.load() > 0) {
        {
            std::lock_guard<std::mutex> lock(m_nameMutex);
            name = m_pendingName;
        }
        if (!name.isEmpty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int64_t now = m_clock();
        // Subtracts only the seconds since the last round, so a progress report that puts the
        // counter back to 30 keeps its full effect. With last at 100, a round at 100 takes off 0
        // and one at 101 takes off 1, leaving 29.
        m_countdown -= now - last;
        last = now;
    }
    if (!name.isEmpty())
        m_observers.ForEachLive([&name](IColorDeviceObservable& o) { o.OnFileReceived(name); });
    else
        m_observers.ForEachLive([](IColorDeviceObservable& o) { o.OnFileReceiveFailed(); });
}
