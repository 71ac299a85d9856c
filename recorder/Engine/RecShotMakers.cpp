/*
 * Takes a set number of frames from several devices and puts them into the recorder's video. The
 * calling thread prepares the devices, attaches listeners and polls the frame counts until they
 * are reached or time runs out, while the listeners pass incoming frames to OnShotFrame. Both
 * sides work on the same video, so counting and storing happen under the recorder's lock.
 * RecMakeShot works through the depth devices group by group with the colour devices running
 * alongside; RecMakeSelfie takes one frame from each depth device and, for one kind, masks the
 * depth first.
 */
#include "recorder/Engine/RecShotMakers.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "recorder/Engine/ListenedFrames.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/Engine/RecorderTimings.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Milliseconds, waited once after any number of devices had to be opened.
constexpr int ReopenDelayMs = 20000;
constexpr int PollMs = 20;

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void LogLine(const QString& text)
{
    LogHub::Log(text, false);
}

bool IsDepth(IRecDevice* device)
{
    return IsDepthDeviceKind(device->GetDeviceInfo()->Kind());
}

const char* ColorResolutionName(int value)
{
    switch (value) {
    case 0:
        return "Minimum";
    case 1:
        return "Maximum";
    case 2:
        return "SameAsDepth";
    default:
        return "unknown";
    }
}

} // namespace

// Counts down in whole seconds and rounds a remainder up: 20000 sleeps twenty times, 1500 sleeps
// twice. Blocks the caller.
void RecShotManager::WaitForReopen(int delayMs)
{
    if (delayMs <= 0)
        return;
    LogLine(QString::asprintf("Waiting when device reopened %d seconds", delayMs / 1000));
    int delay = delayMs;
    for (;;) {
        SleepMs(1000);
        LogLine(QString::asprintf("Will be launched in %d seconds", (delay - 1000) / 1000));
        if (delay == 1000 || delay - 1000 < 0)
            break;
        delay -= 1000;
    }
}

void RecShotManager::LogStart() const
{
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    LogLine(QString::asprintf("Start shots recording: num shots per group = %d, color resolution = %s",
                              settings.depthShotsPerGroup, ColorResolutionName(settings.colorResolution)));
}

// Attaching and waiting both ask this, and they must agree: a device that got no listener but was
// still waited for would hold the shot until the timeout.
bool RecShotManager::SkippedForNetwork(IRecDevice* device) const
{
    return mRecorder.GetShotSettings().skipNetworkDevices && IsNetworkDeviceKind(device->GetDeviceInfo()->Kind());
}

// True means the recorder's lock is now held and the caller must unlock it; false means the frame
// is to be dropped.
bool RecShotManager::LockForFrame(IRecDevice* device)
{
    // A photo camera's picture is never dropped: its thread waits.
    if (IsPhotoCameraKind(device->GetDeviceInfo()->Kind())) {
        mRecorder.Lock().LockSlow();
        return true;
    }
    return mRecorder.Lock().TryLock();
}

// ---------------------------------------------------------------------------

RecMakeShot::RecMakeShot(RecRecorder& recorder)
    : RecShotManager(recorder)
{
    // An unstarted QElapsedTimer has no meaningful elapsed time. Prepare restarts it when the shot
    // really begins.
    mStopwatch.start();
}

// Detaches what ran before, sorts the devices of the groups into the recorder's lists, opens
// closed ones and starts the first listeners. False when the groups yield no device at all.
bool RecMakeShot::Prepare()
{
    LogStart();
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    for (IRecDevice* device : mRecorder.Devices()) {
        RecFrame* frame = IsDepth(device) ? device->GetDepthFrame() : device->GetColorFrame();
        // Done while the device list still names the devices these listeners hang on; the list is
        // emptied further down.
        for (const auto& listener : mRecorder.Listeners())
            frame->RemoveListener(listener.get());
        device->EndListen();
    }
    if (settings.keepInVideo) {
        mRecorder.Reset();
    } else {
        mRecorder.RequestStop();
        mRecorder.Devices().clear();
        mRecorder.ColorOnlyDevices().clear();
    }
    RecDeviceManager& registry = RecDeviceManager::Instance();
    if (registry.HasDepthDevice()) {
        registry.StopAllDevices();
        if (settings.localDevicesOnly && registry.IsKindEnabled(1))
            SleepMs(1000);
    }
    mRecorder.RemoveListeners();
    mWaitDepth = false;

    // Stays 0 if every device was already open, and then WaitForReopen returns at once.
    int delay = 0;
    std::vector<IRecDevice*> videoDevices;
    if (settings.groups) {
        for (const std::vector<IRecDevice*>& group : *settings.groups) {
            for (IRecDevice* device : group) {
                const bool depth = IsDepth(device);
                const bool excluded = (depth && !settings.withDepthDevices) || (!depth && !settings.withColorDevices);
                // Two lists are built: videoDevices gets a place in the video, Devices() is
                // actually shot. With keepInVideo set and withColorDevices off, a colour camera
                // enters the first list only; with keepInVideo off as well, it enters neither.
                if (!settings.keepInVideo && excluded)
                    continue;
                videoDevices.push_back(device);
                if (settings.localDevicesOnly && IsNetworkDeviceKind(device->GetDeviceInfo()->Kind()))
                    continue;
                if (excluded)
                    continue;
                mRecorder.Devices().push_back(device);
                if (depth)
                    mWaitDepth = true;
                else
                    mRecorder.ColorOnlyDevices().push_back(device);
                if (!device->IsOpened()) {
                    device->Open(true, true, settings.colorResolution);
                    delay = ReopenDelayMs;
                }
            }
        }
    }
    if (videoDevices.empty() && mRecorder.Devices().empty()) {
        LogTranslatedError(QStringLiteral("Groups are empty"));
        return false;
    }
    if (settings.keepInVideo)
        mRecorder.Video().SetDevices(videoDevices);
    WaitForReopen(delay);

    // Restarted after the reopening wait, so those 20 seconds count neither towards the timeout
    // nor in the frame times.
    mStopwatch.restart();
    mGroupIndex = 0;
    mGroup = nullptr;
    // The result can be ignored: if no depth device could be attached, the first poll in Make
    // finds nobody to wait for and clears mWaitDepth.
    StartNextGroup();
    AttachColorListeners();
    return true;
}

// Moves to the next group that has a usable depth device and starts all such devices in it. Groups
// without one are passed over: with a colour-only group followed by a depth group, the first call
// ends on the second group with mGroupIndex at 2. False once the groups are used up.
bool RecMakeShot::StartNextGroup()
{
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    const int groupCount = settings.groups ? static_cast<int>(settings.groups->size()) : 0;
    while (mGroupIndex < groupCount) {
        mGroup = &(*settings.groups)[static_cast<std::size_t>(mGroupIndex)];
        ++mGroupIndex;
        bool attached = false;
        if (settings.withDepthDevices) {
            for (IRecDevice* device : *mGroup) {
                if (!IsDepth(device) || SkippedForNetwork(device))
                    continue;
                // Stored and attached before StartListen, so the first frame already finds its
                // listener.
                mRecorder.Listeners().push_back(std::make_unique<ShotNewDataListener<RecMakeShot>>(*this));
                device->GetDepthFrame()->AddListener(mRecorder.Listeners().back().get());
                device->StartListen();
                attached = true;
            }
        }
        if (attached)
            return true;
    }
    LogLine(QString::asprintf("Finish depth sensors shots recording: %d", static_cast<int>(mStopwatch.elapsed())));
    return false;
}

// Starts all colour devices together, independent of the depth groups. Those skipped or failing to
// start are removed from the recorder's list, since Make would otherwise wait for frames that
// cannot come.
void RecMakeShot::AttachColorListeners()
{
    std::vector<IRecDevice*> kept;
    for (IRecDevice* device : mRecorder.ColorOnlyDevices()) {
        if (SkippedForNetwork(device))
            continue;
        auto listener = std::make_unique<ShotNewDataListener<RecMakeShot>>(*this);
        device->GetColorFrame()->AddListener(listener.get());
        if (!device->StartListen()) {
            // The listener is still owned by this loop pass and is destroyed at its end, so the
            // frame must let go of it first.
            device->GetColorFrame()->RemoveListener(listener.get());
            continue;
        }
        mRecorder.Listeners().push_back(std::move(listener));
        kept.push_back(device);
    }
    mRecorder.ColorOnlyDevices() = kept;
    mWaitColor = !kept.empty();
}

// Stores a frame if its device still needs one and stops the device when it has enough. With
// depthShotsPerGroup at 3, the third frame is added and ends listening; a further one would find
// the count at 3 and not be added.
void RecMakeShot::OnShotFrame(RecFrame* frame)
{
    IRecDevice* device = frame->Owner();
    if (!device || !LockForFrame(device))
        return;
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    RecVideo& video = mRecorder.Video();
    const std::int32_t time = static_cast<std::int32_t>(mStopwatch.elapsed());
    int limit = 0;
    if (IsDepth(device)) {
        // Depth frames that still arrive after EndListen are ignored; the lock has to be released
        // on this path too.
        if (!device->IsListening()) {
            mRecorder.Lock().Unlock();
            return;
        }
        if (video.GetDeviceFramesCount(*device) < settings.depthShotsPerGroup)
            listenedframes::AddFrame(video, *device, frame, time);
        limit = settings.depthShotsPerGroup;
    } else {
        if (video.GetDeviceFramesCount(*device) < settings.colorShotsPerDevice)
            listenedframes::AddFrame(video, *device, frame, time);
        limit = settings.colorShotsPerDevice;
    }
    if (video.GetDeviceFramesCount(*device) >= limit)
        device->EndListen();
    mRecorder.Lock().Unlock();
}

// Blocks until every awaited device has its frames. False covers both having nothing to shoot and
// running out of time; frames stored before a timeout stay in the video.
bool RecMakeShot::Make(const RecRecorder::Callback& callback)
{
    // Prepare can succeed with nothing to shoot, for example when localDevicesOnly leaves only
    // network devices in the video's list.
    if (!Prepare() || mRecorder.Devices().empty())
        return false;
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    bool result = true;
    while (mWaitDepth || mWaitColor) {
        mRecorder.Lock().LockSlow();
        if (mWaitDepth && mGroup) {
            bool groupDone = true;
            for (IRecDevice* device : *mGroup) {
                if (IsDepth(device) && !SkippedForNetwork(device)
                    && mRecorder.Video().GetDeviceFramesCount(*device) < settings.depthShotsPerGroup)
                    groupDone = false;
            }
            // The next group starts only when each awaited depth device of this one has its full
            // count, so depth devices of different groups are not started together.
            if (groupDone)
                mWaitDepth = StartNextGroup();
        } else if (mWaitDepth) {
            mWaitDepth = StartNextGroup();
        }
        if (mWaitColor) {
            bool all = true;
            for (IRecDevice* device : mRecorder.ColorOnlyDevices()) {
                if (SkippedForNetwork(device))
                    continue;
                if (mRecorder.Video().GetDeviceFramesCount(*device) < settings.colorShotsPerDevice) {
                    all = false;
                    break;
                }
                LogLine(QString::asprintf("Shot completed for device ready %s",
                                          device->GetDeviceInfo()->Identifier().c_str()));
            }
            if (all)
                mWaitColor = false;
        }
        // Released before the sleep and the callback, because most devices only try the lock and
        // would lose their frames while it is held.
        mRecorder.Lock().Unlock();
        SleepMs(PollMs);
        if (callback)
            callback();
        // One limit for the whole shot, not for each group.
        if (mStopwatch.elapsed() > rectimings::ShotTimeoutMs()) {
            result = false;
            break;
        }
    }
    // Holding the lock means no OnShotFrame is halfway through storing a frame while the listeners
    // are removed.
    mRecorder.Lock().LockSlow();
    mRecorder.RemoveListeners();
    mRecorder.Lock().Unlock();
    LogLine(QString::asprintf(result ? "Shot time: %d" : "Shot timeout: %d", static_cast<int>(mStopwatch.elapsed())));
    return result;
}

// ---------------------------------------------------------------------------

RecMakeSelfie::RecMakeSelfie(RecRecorder& recorder)
    : RecShotManager(recorder)
{
    mStopwatch.start();
    mDepthDevices.reserve(1);
    mColorDevices.reserve(1);
}

RecMakeSelfie::~RecMakeSelfie() = default;

// Unlike RecMakeShot, this ignores the groups and goes through every registered device. Closed
// devices of either sort are opened, but only depth devices enter the recorder's list and the
// video.
bool RecMakeSelfie::Prepare()
{
    LogStart();
    const RecRecorder::ShotSettings& settings = mRecorder.GetShotSettings();
    mRecorder.Reset();
    mDepthDevices.clear();
    mColorDevices.clear();
    mMapper.reset();
    mUvMap.clear();
    mRecorder.RemoveListeners();
    mWaitDepth = false;
    mWaitColor = false;

    int delay = 0;
    RecDeviceManager& registry = RecDeviceManager::Instance();
    for (int i = 0; i < registry.GetDeviceCount(); ++i) {
        IRecDevice* device = registry.GetDevice(i);
        if (!device)
            continue;
        if (IsDepth(device)) {
            mDepthDevices.push_back(device);
            mRecorder.Devices().push_back(device);
        }
        if (!device->IsOpened()) {
            device->Open(true, true, settings.colorResolution);
            delay = ReopenDelayMs;
        }
    }
    if (mRecorder.Devices().empty()) {
        LogTranslatedError(QStringLiteral("Groups are empty"));
        return false;
    }
    mRecorder.Video().SetDevices(mRecorder.Devices());
    WaitForReopen(delay);

    mStopwatch.restart();
    for (IRecDevice* device : mDepthDevices) {
        mRecorder.Listeners().push_back(std::make_unique<ShotNewDataListener<RecMakeSelfie>>(*this));
        device->GetDepthFrame()->AddListener(mRecorder.Listeners().back().get());
        mWaitDepth = true;
    }
    for (IRecDevice* device : mColorDevices) {
        mRecorder.Listeners().push_back(std::make_unique<ShotNewDataListener<RecMakeSelfie>>(*this));
        device->GetColorFrame()->AddListener(mRecorder.Listeners().back().get());
        mWaitColor = true;
    }
    return true;
}

// Keeps the first depth frame of each device, whatever depthShotsPerGroup says.
void RecMakeSelfie::OnShotFrame(RecFrame* frame)
{
    IRecDevice* device = frame->Owner();
    if (!device || !LockForFrame(device))
        return;
    RecVideo& video = mRecorder.Video();
    const std::int32_t time = static_cast<std::int32_t>(mStopwatch.elapsed());
    if (!IsDepth(device)) {
        if (video.GetDeviceFramesCount(*device) < mRecorder.GetShotSettings().colorShotsPerDevice)
            listenedframes::AddFrame(video, *device, frame, time);
    } else if (device->IsListening()) {
        // Only the frame about to be stored is masked. The masking comes before AddFrame, so the
        // video is handed depth with the background already cleared.
        if (device->GetDeviceInfo()->Kind() == 9 && video.GetDeviceFramesCount(*device) == 0) {
            CopySegmentationData(*video.mSegmentationData, device);
            const RecFrameInfo& colour = device->GetColorFrame()->Info();
            const std::size_t pairs =
                static_cast<std::size_t>(GetResolutionX(colour)) * static_cast<std::size_t>(GetResolutionY(colour));
            mMapper = std::make_unique<RecCoordinateMapper>(device);
            // Two floats per colour pixel, so a 640 by 480 picture needs 614400. The entries stay
            // at -1 if the mapper returns no map.
            mUvMap.assign(pairs * 2, -1.0f);
            if (const float* map = mMapper->LockInverseUVMap())
                std::memcpy(mUvMap.data(), map, pairs * 2 * sizeof(float));
            mMapper->UnlockInverseUVMap();
            ApplySegmentationToDepth(device, mUvMap.data());
        }
        if (video.GetDeviceFramesCount(*device) == 0)
            listenedframes::AddFrame(video, *device, frame, time);
    }
    mRecorder.Lock().Unlock();
}

// Polls as RecMakeShot does, but without group steps: all depth devices are awaited at once.
bool RecMakeSelfie::Make(const RecRecorder::Callback& callback)
{
    if (!Prepare() || mRecorder.Devices().empty())
        return false;
    bool result = true;
    while (mWaitDepth || mWaitColor) {
        mRecorder.Lock().LockSlow();
        // Worked out afresh from the frame counts on each poll. any_of over an empty list is
        // false, so a list without devices never delays the end.
        mWaitDepth = std::any_of(mDepthDevices.begin(), mDepthDevices.end(),
                                 [&](IRecDevice* d) { return mRecorder.Video().GetDeviceFramesCount(*d) < 1; });
        mWaitColor = std::any_of(mColorDevices.begin(), mColorDevices.end(),
                                 [&](IRecDevice* d) { return mRecorder.Video().GetDeviceFramesCount(*d) < 1; });
        mRecorder.Lock().Unlock();
        SleepMs(PollMs);
        if (callback)
            callback();
        if (mStopwatch.elapsed() > rectimings::ShotTimeoutMs()) {
            result = false;
            break;
        }
    }
    mRecorder.Lock().LockSlow();
    mRecorder.RemoveListeners();
    mRecorder.Lock().Unlock();
    LogLine(QString::asprintf(result ? "Shot time: %d" : "Shot timeout: %d", static_cast<int>(mStopwatch.elapsed())));
    // Cleared only after the listeners are gone, since OnShotFrame writes the mapper and the map
    // on the delivering thread.
    mDepthDevices.clear();
    mColorDevices.clear();
    mMapper.reset();
    mUvMap.clear();
    return result;
}
