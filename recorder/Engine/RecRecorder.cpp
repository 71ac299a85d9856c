/*
 * Records frames from several devices into one video and also loads, saves and takes single shots.
 * RecordVideo attaches a listener per device and then waits in a loop, while the devices' threads
 * deliver frames to OnNewFrame, which adds them to the video under mLock. The loop ends by time,
 * by frame count or by mStopRequested, and StopRecord then finishes the file and detaches the
 * listeners. Shots and selfies run through their own makers but share mRecording with the video
 * recording.
 */
#include "recorder/Engine/RecRecorder.h"

#include "Sources/Device/IRecDevice.h"
#include "recorder/Engine/ListenedFrames.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/FileStream/RecordingNames.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "recorder/Engine/RecShotMakers.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The translated error with the path in place of %s.
void LogLoadFailure(const char* path)
{
    const QString text = TranslatorError::Tr(QStringLiteral("Couldn't load file: %s"));
    LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ")
                    + QString(text).replace(QStringLiteral("%s"), QString::fromUtf8(path ? path : "")),
                true);
}

void LogLine(const QString& text)
{
    LogHub::Log(text, false);
}

RecFrame* ListenedFrame(IRecDevice* device, bool useDepthFrames)
{
    // Colour is listened to when depth is not wanted or the device's kind has none.
    const bool depth = useDepthFrames && IsDepthDeviceKind(device->GetDeviceInfo()->Kind());
    return depth ? device->GetDepthFrame() : device->GetColorFrame();
}

} // namespace

// Passes frames on to the recorder. It holds a plain reference, so it must be detached from the
// frames before the recorder goes.
class RecRecorder::NewDataListener : public RecFrame::INewDataListener
{
public:
    explicit NewDataListener(RecRecorder& owner)
        : m_owner(owner)
    {
    }
    void OnNewData(RecFrame* frame) override { m_owner.OnNewFrame(frame); }

private:
    RecRecorder& m_owner;
};

RecRecorder::RecRecorder()
    : mVideoFile(std::make_unique<RecVideoFile>(mVideo))
{
    mStopwatch.start();
    mMakeShot = std::make_unique<RecMakeShot>(*this);
    mMakeSelfie = std::make_unique<RecMakeSelfie>(*this);
}

RecRecorder::~RecRecorder()
{
    // Listeners go first, since a frame arriving later would call into a recorder being taken
    // apart. The makers and the video file were built on references to the recorder and its video,
    // so they are released while both still exist.
    RemoveListeners();
    mMakeShot.reset();
    mMakeSelfie.reset();
    mVideoFile.reset();
}

bool RecRecorder::SetCaptureSettings(const CaptureVideoSettings& settings)
{
    mCaptureSettings = settings;
    if (settings.devices.empty()) {
        LogTranslatedError(QStringLiteral("Rejected, please define one or more sensors"));
        return false;
    }
    // Adds to the list rather than replacing it; Reset and the load methods empty it.
    mDevices.insert(mDevices.end(), settings.devices.begin(), settings.devices.end());
    mVideo.SetDevices(mDevices);
    return true;
}

void RecRecorder::RecordVideo(const CaptureVideoSettings& settings, int reopenDelayMs, bool networkStart)
{
    mFramesRecorded = 0.0f;
    const auto progress = vprogress::MakeDisplay();
    progress->Show(QString(), QStringLiteral("Recording Video"), false, 0, 100);
    LogHub::Progress(0.0f, "Recording");
    LogLine(QStringLiteral("Start video recording"));

    // A network start begins paused: OnNewFrame drops the frames until StartCapturing is called.
    // Running devices and listeners are left alone here, whereas a local start stops and detaches
    // them first.
    if (networkStart) {
        mPaused = true;
    } else {
        RecDeviceManager::Instance().StopAllDevices();
        mPaused = false;
        RemoveListeners();
    }

    mCaptureSettings = settings;
    if (settings.devices.empty()) {
        LogTranslatedError(QStringLiteral("Rejected, please define one or more sensors"));
        progress->Close();
        return;
    }

    mDevices.insert(mDevices.end(), settings.devices.begin(), settings.devices.end());
    mVideo.SetDevices(mDevices);
    mVideoFile->BeginVideoShot(settings.calibration);

    int delay = 0;
    // The new listeners in the order of settings.devices. mListeners may still hold earlier ones
    // after a network start, so its indices would not match the devices.
    std::vector<RecFrame::INewDataListener*> made;
    for (IRecDevice* device : settings.devices) {
        if (!device->IsOpened()) {
            device->Open(settings.useDepthFrames, settings.openFlag, settings.colorResolution);
            // One device that had to be opened is enough to make all of them wait.
            delay = reopenDelayMs;
        }
        mListeners.push_back(std::make_unique<NewDataListener>(*this));
        made.push_back(mListeners.back().get());
    }

    if (delay > 0) {
        LogLine(QString::asprintf("Wating when device reopened %d seconds", delay / 1000));
        // Counts down in whole seconds, rounding up: 3000 ms and 2500 ms both take three passes.
        for (;;) {
            SleepMs(1000);
            LogLine(QString::asprintf("Will be launched in %d seconds", (delay - 1000) / 1000));
            if (delay == 1000 || delay - 1000 < 0)
                break;
            delay -= 1000;
        }
    }

    // A second pass, after the wait, so that the devices begin listening close together and not as
    // each one is opened.
    for (std::size_t j = 0; j < settings.devices.size(); ++j) {
        IRecDevice* device = settings.devices[j];
        ListenedFrame(device, settings.useDepthFrames)->AddListener(made[j]);
        // With a network start in step mode the devices get their listener but do not start
        // listening here.
        if (!(networkStart && settings.stepMode))
            device->StartListen();
    }

    mStopwatch.restart();
    mRecording = true;
    // Reset and loading leave this flag set; without clearing it the loop below would stop at
    // once.
    mStopRequested = false;
    if (networkStart) {
        ConnectionLockGuard guard;
        if (Connection* connection = guard.Get())
            connection->SendNextStep();
    }

    while (mRecording) {
        if (mStopRequested) {
            StopRecord();
            break;
        }
        if (settings.byTime) {
            const float elapsed = static_cast<float>(mStopwatch.elapsed()) / 1000.0f;
            // A duration of 0 or less counts as complete, which also avoids the division by zero.
            LogHub::Progress(settings.durationSeconds > 0 ? elapsed / settings.durationSeconds : 1.0f,
                             "Recording");
            if (elapsed > settings.durationSeconds)
                break;
            // Progress reports need not come faster than the frames.
            SleepMs(100);
            continue;
        }
        if (settings.framesPerDevice > 0) {
            const bool done = CheckRecordingProgress();
            SleepMs(100);
            if (done)
                break;
        } else {
            // With neither a duration nor a frame count, the recording goes on until a stop is
            // requested.
            SleepMs(100);
        }
    }

    progress->Close();
    // Does nothing if the loop has already called it, because mRecording is false by then.
    StopRecord();
}

void RecRecorder::StartCapturing()
{
    // The clock restarts before the pause is lifted, so the time spent waiting does not count
    // towards the duration.
    mStopwatch.restart();
    mPaused = false;
}

int RecRecorder::PauseSecondsShown(float pauseSeconds, float framesRecorded, std::int64_t elapsedMs)
{
    // The pauses due so far minus the time gone by: 2 s after each of 3 frames with 4500 ms
    // elapsed leaves 1.5 s. Adding 1 and cutting shows 2, so a pause under a second is still shown
    // as 1.
    const double remaining =
        (static_cast<double>(pauseSeconds) * framesRecorded * 1000.0 - static_cast<double>(elapsedMs)) / 1000.0;
    if (elapsedMs == 0 || remaining <= 0)
        return 0;
    return static_cast<int>(std::trunc(remaining + 1));
}

bool RecRecorder::CheckRecordingProgress()
{
    if (mCaptureSettings.framesPerDevice <= 0)
        return false;
    // The devices' threads count the frames under the lock as they arrive.
    mLock.LockSlow();
    // While a pause is due the frame counts are not looked at, so the recording is not reported as
    // done before the pause has run out.
    const int pause = PauseSecondsShown(mCaptureSettings.pauseSeconds, mFramesRecorded, mStopwatch.elapsed());
    if (pause > 0) {
        mLock.Unlock();
        const QByteArray text = QString::asprintf("Recording... Pause = %d seconds", pause).toUtf8();
        LogHub::Progress(mProgress, text.constData());
        return false;
    }
    const int total = static_cast<int>(mCaptureSettings.devices.size()) * mCaptureSettings.framesPerDevice;
    bool done = true;
    for (IRecDevice* device : mCaptureSettings.devices) {
        // The slowest device decides; the sum over all devices serves the progress figure only.
        if (mVideo.GetDeviceFramesCount(*device) < mCaptureSettings.framesPerDevice)
            done = false;
    }
    if (total > 0)
        mProgress = mFramesRecorded / static_cast<float>(total);
    LogHub::Progress(mProgress, "Recording");
    mLock.Unlock();
    return done;
}

void RecRecorder::OnNewFrame(RecFrame* frame)
{
    // A device's thread does not queue for the lock: if another device, a progress check or
    // StopRecord holds it, this frame is dropped.
    if (!mLock.TryLock())
        return;
    // Summed in 64 bits: a 32-bit view wraps past 4 GiB and would never stop.
    const std::uint64_t total = static_cast<std::uint64_t>(mVideo.GetTotalBytes());
    if (ExceedsMemoryLimit(total)) {
        LogLine(QString::asprintf("Stop capture: Memory limit %llu", static_cast<unsigned long long>(total)));
        // Just raises the flag. StopRecord takes mLock and detaches the listeners, so it is left
        // to the loop of RecordVideo; the present frame still goes through the checks below.
        mStopRequested = true;
    }
    IRecDevice* device = frame->Owner();
    const CaptureVideoSettings& settings = mCaptureSettings;
    // The owner is tested for null before it is asked whether it listens.
    if (mPaused || (!settings.byTime && settings.framesPerDevice <= 0) || !device || !device->IsListening()) {
        mLock.Unlock();
        return;
    }
    const bool finished = settings.byTime
        ? static_cast<float>(mStopwatch.elapsed()) / 1000.0f >= settings.durationSeconds
        : mVideo.GetDeviceFramesCount(*device) >= settings.framesPerDevice;
    // Each device stops listening on its own once it has its share, while the others carry on;
    // CheckRecordingProgress ends the loop when all have enough.
    if (finished) {
        device->EndListen();
        mLock.Unlock();
        return;
    }
    listenedframes::AddFrame(mVideo, *device, frame, ElapsedMs());
    // Follows AddFrame, so the video already holds the frame when the file is told about the
    // device.
    mVideoFile->AppendDeviceFrame(*device);
    mFramesRecorded += 1.0f;
    {
        ConnectionLockGuard guard;
        Connection* connection = guard.Get();
        // On an active client in step mode the device stops after this one frame and passes the
        // turn on, so that another can listen.
        if (connection && connection->IsActive() && !connection->IsServer() && settings.stepMode) {
            device->EndListen();
            connection->SendNextStep();
        }
    }
    if (settings.pauseSeconds > 0) {
        // The pause holds the recorder lock, so every device waits with it.
        SleepMs(static_cast<int>(settings.pauseSeconds * 1000.0f));
    }
    mLock.Unlock();
}

void RecRecorder::StopRecord()
{
    // Makes a second call, or one without a recording, do nothing.
    if (!mRecording)
        return;
    // Held to the end of the clean-up: OnNewFrame merely tries the lock, so no frame gets into the
    // video while the file is being finished.
    mLock.LockSlow();
    const int frames = mVideo.GetMaxFramesCount();
    LogLine(QString::asprintf("Recorder: StopRecord, recorded %d frames from %d devices", frames,
                              mVideo.GetTimelineCount()));
    const qint64 elapsedMs = mStopwatch.elapsed();
    // Based on the device with the most frames, not on the sum: 30 frames in 2000 ms give 15. No
    // elapsed time gives 0.
    mFps = elapsedMs > 0 ? static_cast<float>(frames) * 1000.0f / static_cast<float>(elapsedMs) : 0.0f;
    LogLine(QString::asprintf("Recorder: FPS: %f", static_cast<double>(mFps)));
    mRecording = false;
    mVideoFile->FinishVideoShot();
    RemoveListeners();
    mLock.Unlock();
    LogLine(QStringLiteral("Recorder: Done"));
}

void RecRecorder::Reset()
{
    mStopRequested = true;
    mDevices.clear();
    mVideo.Clear();
    mColorOnlyDevices.clear();
}

void RecRecorder::RemoveListeners()
{
    // Which frame a listener was added to is not kept, so each one is taken off both frames of
    // each device. The listeners are destroyed after that, because the frames were given raw
    // pointers to them.
    for (const auto& listener : mListeners) {
        for (IRecDevice* device : mDevices) {
            device->GetDepthFrame()->RemoveListener(listener.get());
            device->GetColorFrame()->RemoveListener(listener.get());
        }
    }
    mListeners.clear();
}

bool RecRecorder::ResetForLoad()
{
    // Ends a running recording at the loop's next pass.
    mStopRequested = true;
    mDevices.clear();
    mVideo.Clear();
    mColorOnlyDevices.clear();
    return true;
}

void RecRecorder::AppendDevicesOfVideo()
{
    RecDeviceManager& registry = RecDeviceManager::Instance();
    for (int i = 0; i < registry.GetDeviceCount(); ++i) {
        IRecDevice* device = registry.GetDevice(i);
        // Only devices the registry knows now are taken; one that appears just in the video is
        // left out of mDevices.
        if (device && mVideo.FindDeviceInfoIndex(*device->GetDeviceInfo()) >= 0)
            mDevices.push_back(device);
    }
}

bool RecRecorder::LoadVideo(const char* path, DevicePairCalibration* calibration)
{
    // Clears before loading, so after a failure the previous video is gone as well.
    ResetForLoad();
    if (!path || !mVideoFile->LoadFromFile(calibration, path)) {
        LogLoadFailure(path);
        return false;
    }
    AppendDevicesOfVideo();
    return true;
}

bool RecRecorder::OpenVideoSource(const char* path)
{
    // Takes the same steps as LoadVideo, but hands the path to the video as its source instead of
    // loading through mVideoFile.
    ResetForLoad();
    if (!path || !mVideo.SetSourceFile(path)) {
        LogLoadFailure(path);
        return false;
    }
    AppendDevicesOfVideo();
    return true;
}

bool RecRecorder::SaveTo(const char* folder, DevicePairCalibration* calibration)
{
    // A relative folder such as "Shots" is created under the current working directory, along with
    // any missing parents.
    QDir().mkpath(QString::fromUtf8(folder));
    // The recording files' naming: "_1", "_2", ... when the second is taken.
    const std::string name = MakeRecordingName(folder, ".rbv", "Shots folder crearted");
    return mVideoFile->SaveToFile(calibration, name.c_str());
}

bool RecRecorder::SaveShots(DevicePairCalibration* calibration)
{
    return SaveTo("Shots", calibration);
}

bool RecRecorder::SaveBackShots(DevicePairCalibration* calibration)
{
    return SaveTo("BackShots", calibration);
}

bool RecRecorder::MakeShot(const ShotSettings& settings, const Callback& callback)
{
    // mRecording doubles as the busy mark for shots. It stays set during the whole of Make, so
    // another shot or selfie asked for meanwhile is refused before it can overwrite mShotSettings.
    if (mRecording) {
        LogTranslatedError(QStringLiteral("Capture still progress"));
        return false;
    }
    mRecording = true;
    mShotSettings = settings;
    const bool result = mMakeShot->Make(callback);
    mRecording = false;
    return result;
}

bool RecRecorder::MakeSelfie(const ShotSettings& settings, const Callback& callback)
{
    if (mRecording) {
        LogTranslatedError(QStringLiteral("Capture still progress"));
        return false;
    }
    mRecording = true;
    mShotSettings = settings;
    const bool result = mMakeSelfie->Make(callback);
    mRecording = false;
    return result;
}

bool RecRecorder::MakeShotForDevices(const std::vector<IRecDevice*>& devices, int depthShotsPerGroup,
                                     const Callback& callback)
{
    // The groups must outlive the shot, which runs inside this call.
    std::vector<std::vector<IRecDevice*>> groups;
    // One group per device: A and B become {A}, {B}, not {A, B}.
    for (IRecDevice* device : devices)
        groups.push_back({device});
    ShotSettings settings;
    settings.groups = &groups;
    settings.depthShotsPerGroup = depthShotsPerGroup;
    settings.colorShotsPerDevice = 1;
    settings.localDevicesOnly = false;
    // Reduces the general setting to 0 or 1.
    settings.colorResolution = Settings::General().ColorResolution ? 1 : 0;
    return MakeShot(settings, callback);
}
