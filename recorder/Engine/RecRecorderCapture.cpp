// Capture on request: one frame at a time, from one device at a time.
#include "recorder/Engine/RecRecorder.h"

#include "Sources/Device/IRecDevice.h"
#include "recorder/Engine/ListenedFrames.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/Engine/RecorderTimings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

// Serves one request per arming: mode names the wanted update, and the next frame the device
// delivers either fulfils it or uses it up. CaptureSequential arms it and then watches the
// timeline to learn what happened.
class RecRecorder::DataByRequestListener : public RecFrame::INewDataListener
{
public:
    explicit DataByRequestListener(RecRecorder& owner)
        : m_owner(owner)
    {
    }
    // The pending request, -1 when there is none. Atomic because the arming thread and the thread
    // delivering frames both write it.
    std::atomic<int> mode{-1};

    void OnNewData(RecFrame* frame) override
    {
        // Read once, so the range check and the branches below work on the same value even if
        // another thread arms a new request meanwhile.
        const int current = mode.load();
        IRecDevice* device = frame->Owner();
        if (current < 0 || current > 2 || !device || !device->IsListening())
            return;
        // TryLock keeps the delivering thread from waiting on the recorder.
        if (m_owner.mLock.TryLock()) {
            if (current == 0)
                listenedframes::AddFrame(m_owner.mVideo, *device, frame, m_owner.ElapsedMs());
            else if (current == 1)
                listenedframes::UpdateLastColor(m_owner.mVideo, *device, frame);
            else
                listenedframes::UpdateLastDepth(m_owner.mVideo, *device, frame);
            m_owner.mLock.Unlock();
        }
        // A request meeting a busy recorder is used up without a frame.
        mode = -1;
    }

private:
    RecRecorder& m_owner;
};

// Adds one entry to mListeners and one to mDevices, so when both start out empty, a position in
// one list names the same device in the other. The frame gets only a raw pointer while mListeners
// owns the listener, so it has to be taken off the frame before it is destroyed.
void RecRecorder::AttachRequestListener(IRecDevice* device)
{
    auto listener = std::make_unique<DataByRequestListener>(*this);
    RecFrame* frame = IsDepthDeviceKind(device->GetDeviceInfo()->Kind()) ? device->GetDepthFrame()
                                                                          : device->GetColorFrame();
    frame->AddListener(listener.get());
    mListeners.push_back(std::move(listener));
    mDevices.push_back(device);
}

void RecRecorder::StartCaptureByRequest()
{
    Reset();
    RemoveListeners();
    RecDeviceManager& registry = RecDeviceManager::Instance();
    for (int i = 0; i < registry.GetDeviceCount(); ++i) {
        if (IRecDevice* device = registry.GetDevice(i))
            AttachRequestListener(device);
    }
    // Given the devices in attaching order, because CaptureSequential uses a single index for
    // timeline, listener and device.
    mVideo.SetDevices(mDevices);
    mRecording = true;
    mStopwatch.restart();
}

bool RecRecorder::StartMultiplyShotRecording(int deviceIndex)
{
    if (mRecording) {
        LogTranslatedError(QStringLiteral("Capture still progress"));
        return false;
    }
    LogHub::Log(QStringLiteral("Start multiply shot recording"), false);
    mStopRequested = true;
    mDevices.clear();
    mColorOnlyDevices.clear();
    RecDeviceManager& registry = RecDeviceManager::Instance();
    // With two devices registered, 0 and 1 pass and 2 is refused.
    if (deviceIndex < 0 || registry.GetDeviceCount() <= deviceIndex)
        return false;
    IRecDevice* device = registry.GetDevice(deviceIndex);
    if (!device)
        return false;
    RemoveListeners();
    AttachRequestListener(device);
    // A video that already has an entry for this identifier keeps its device list, so SetDevices
    // runs only for a device new to it.
    if (mVideo.FindDeviceIndex(device->GetDeviceInfo()->Identifier()) == -1)
        mVideo.SetDevices(mDevices);
    mRecording = true;
    mStopwatch.restart();
    return true;
}

void RecRecorder::StopCaptureByRequest()
{
    mRecording = false;
    RemoveListeners();
}

bool RecRecorder::RequestFrame(int listenerIndex, int mode)
{
    if (listenerIndex < 0 || listenerIndex >= static_cast<int>(mListeners.size()))
        return false;
    // mListeners can also hold the shot makers' listeners, which have no mode to arm; for those
    // the cast gives null and the request is refused.
    auto* listener = dynamic_cast<DataByRequestListener*>(mListeners[static_cast<std::size_t>(listenerIndex)].get());
    if (!listener)
        return false;
    listener->mode = mode;
    return true;
}

// Goes through the devices one at a time: lets one listen, arms its listener, then polls its
// timeline until the frame has arrived or the wait runs out. It blocks the calling thread
// throughout, and a device that times out does not stop the ones after it.
void RecRecorder::CaptureSequential(int mode)
{
    if (!mRecording)
        return;
    const int n = mVideo.GetTimelineCount();
    if (n == 0) {
        LogTranslatedError(QStringLiteral("No devices in video!"));
        return;
    }
    if (n != static_cast<int>(mListeners.size())) {
        LogTranslatedError(QStringLiteral("Invalid listeners count"));
        return;
    }
    // The common length is the baseline for mode 0: with 4 frames everywhere, a device is finished
    // when its own timeline reaches 5. Unequal timelines would have no such baseline, so they are
    // refused.
    const int count = mVideo.GetTimeline(0).mFramesCount;
    for (int i = 1; i < n; ++i) {
        if (mVideo.GetTimeline(i).mFramesCount != count) {
            LogTranslatedError(QStringLiteral("Corrupted video. Frames count must be equal for all timelines"));
            return;
        }
    }
    RecDeviceManager& registry = RecDeviceManager::Instance();
    registry.StopAllDevices();

    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            IRecDevice* device = registry.GetDevice(k);
            SleepMs(rectimings::SequentialSwitchMs());
            if (!device)
                continue;
            if (k == j) {
                device->StartListen();
                SleepMs(rectimings::SequentialSettleMs());
            } else {
                device->EndListen();
                SleepMs(rectimings::SequentialSwitchMs());
            }
        }
        IRecDevice* device = j < static_cast<int>(mDevices.size()) ? mDevices[static_cast<std::size_t>(j)] : nullptr;
        auto* listener = dynamic_cast<DataByRequestListener*>(mListeners[static_cast<std::size_t>(j)].get());
        if (!device || !listener)
            continue;
        const std::int32_t kind = device->GetDeviceInfo()->Kind();
        const bool depthDevice = IsDepthDeviceKind(kind);
        RecTimeline& timeline = mVideo.GetTimeline(j);
        // A depth refresh on a colour device yields -1: nothing is armed, and the done test below
        // is true on the first poll.
        const int request = mode == 0 ? 0 : mode == 1 ? 1 : depthDevice ? 2 : -1;
        // Emptied before arming, so that the completeness test waits for new data instead of
        // accepting what the last frame already held.
        if (mode != 0)
            timeline.ClearLastFrameParts(mode == 1 ? 1 : 2);
        if (request >= 0)
            listener->mode = request;

        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // Gives up once the elapsed time reaches the limit: a limit of 5000 still polls at
            // 4999 and stops at 5000.
            if (waited.elapsed() > rectimings::SequentialWaitMs() - 1) {
                LogTranslatedError(QStringLiteral("Time out!"));
                break;
            }
            mLock.LockSlow();
            bool done = false;
            if (mode == 0)
                done = timeline.mFramesCount == count + 1 && timeline.IsLastFrameComplete(depthDevice ? 0 : 1);
            else if (mode == 1)
                done = timeline.IsLastFrameComplete(1);
            else
                done = !depthDevice || timeline.IsLastFrameComplete(2);
            // A frame that arrived while this loop held the lock used the
            // request up without being taken: ask again rather than wait
            // out the time-out for a device that is delivering.
            const bool nothingTaken = mode != 0 || timeline.mFramesCount == count;
            // In mode 0 a frame may be appended yet still incomplete. Arming again then would
            // append a second one, taking a baseline of 4 to 6, and the test for count + 1 could
            // no longer succeed.
            if (!done && nothingTaken && request >= 0) {
                int usedUp = -1;
                // Writes only if mode is still -1, so a request that is still pending is left
                // alone.
                listener->mode.compare_exchange_strong(usedUp, request);
            }
            mLock.Unlock();
            if (done)
                break;
            // This loop occupies the calling thread, so queued Qt events are handled here while a
            // photo camera is awaited.
            if (IsPhotoCameraKind(kind))
                QCoreApplication::processEvents();
            SleepMs(33);
        }
    }
    registry.StartDevices(1);
}

// Adds to every listed device alike, which keeps timelines of equal length equal, as
// CaptureSequential demands.
void RecRecorder::AddEmptyFrameForAllDevices()
{
    for (IRecDevice* device : mDevices)
        mVideo.AddEmptyFrame(*device, ElapsedMs());
}

// Stores the frame at once, without a request. It is dropped when it has no owner or when the
// recorder is locked.
void RecRecorder::AddFrameFromFrame(RecFrame* frame)
{
    if (frame->Owner() && mLock.TryLock()) {
        listenedframes::AddFrame(mVideo, *frame->Owner(), frame, ElapsedMs());
        mLock.Unlock();
    }
}

void RecRecorder::UpdateColorFromFrame(RecFrame* frame)
{
    if (frame->Owner() && mLock.TryLock()) {
        listenedframes::UpdateLastColor(mVideo, *frame->Owner(), frame);
        mLock.Unlock();
    }
}

void RecRecorder::UpdateDepthFromFrame(RecFrame* frame)
{
    if (frame->Owner() && mLock.TryLock()) {
        listenedframes::UpdateLastDepth(mVideo, *frame->Owner(), frame);
        mLock.Unlock();
    }
}
