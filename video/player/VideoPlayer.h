#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoListeners.h"
#include "video/player/PlaybackClock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace vvideo {

class FrameQueue;

// Empty for an empty video or one not loaded yet. The clock paces playback;
// empty means the steady clock.
SharedSingleVideoPlayer CreateSingleVideoPlayer(SharedVideo video, std::shared_ptr<IPlaybackClock> clock = {});

// Plays one video in real time. The decode thread reads ahead from the
// video's reader into a frame queue, one fresh queue per seek; the playback
// thread makes each frame current when its time has come and tells the
// listeners. Lock order: frame lock, then switch lock, then reader lock.
// The last reference must not be dropped on the player's own threads (from
// inside a notification), since the destructor joins them.
class VideoPlayer : public ISingleVideoPlayer
{
public:
    VideoPlayer(SharedVideo video, std::shared_ptr<IPlaybackClock> clock);
    ~VideoPlayer() override;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    bool Play() override;
    bool Pause() override;
    int64_t Stop() override;
    bool IsPlaying() const override { return m_playing.load(); }
    int64_t Seek(int64_t frameIndex) override;
    void SetStartFrame(int64_t frameIndex) override;
    void SetEndFrame(int64_t frameIndex) override;
    void SetLooped(bool looped) override { m_looped = looped; }
    int64_t GetStartFrame() const override { return m_startFrame.load(); }
    int64_t GetEndFrame() const override { return m_endFrame.load(); }
    bool IsLooped() const override { return m_looped.load(); }
    int64_t GetStartTime() const override;
    int64_t GetEndTime() const override;
    void AddListener(std::shared_ptr<PlayerListener> listener) override;
    void RemoveListener(std::shared_ptr<PlayerListener> listener) override;
    SharedVideoFrame GetCurrentFrame() const override;
    int64_t GetCurrentTime() const override { return m_currentTime.load(); }
    int64_t GetCurrentFrameIndex() const override { return m_currentIndex.load(); }

    int64_t SeekToTime(int64_t microseconds) override;
    void SwitchVideo(SharedVideoFragment fragment) override;
    // As SwitchVideo, with the new video's first seek at frameIndex: one
    // request, so no frame of another place in it is shown first.
    void SwitchVideoAt(SharedVideoFragment fragment, int64_t frameIndex);

private:
    // A video's reader with what callers clamp against.
    struct Binding
    {
        SharedVideoReader reader;
        int64_t frameCount = 0;
        int64_t firstTime = 0;
        int64_t lastTime = 0;
    };
    // The latest seek; time -1 for a seek by frame, frame -1 for one by time.
    struct SeekRequest
    {
        int64_t generation = 0;
        int64_t time = -1;
        int64_t frame = -1;
    };
    struct StepOutcome
    {
        bool handled = false;
        bool done = false;
    };

    static Binding Bind(const SharedVideo& video);
    // The binding seeks and ranges are clamped against: that of a switch
    // still waiting for the decode thread, else the current one. Call under
    // the reader lock.
    const Binding& TargetBinding() const;
    int64_t ClampFrame(int64_t frame) const;
    int64_t PublishSeek(int64_t time, int64_t frame);
    SeekRequest ReadSeekRequest() const;

    void DecodeLoop();
    bool ApplyPendingSwitch(SharedVideoReader& reader);
    // The latest request, unless a switch waits for the decode thread.
    bool ReadRequestUnlessSwitching(SeekRequest& request) const;
    static void DecodeStep(FrameQueue& queue, IVideoReader& reader);

    void PlaybackLoop();
    // video: the video generation the queue's frames were decoded from.
    StepOutcome ShowNextIfDue(FrameQueue& queue, int64_t video, int64_t base, int64_t clockStart);
    // False, and nothing shown, when the frame's video has been switched away.
    bool ShowFrame(SharedVideoFrame frame, bool duringPlay, int64_t video);
    void EndOfRange();

    const std::shared_ptr<IPlaybackClock> m_clock;

    // Guards the bindings: the decode thread replaces the reader while
    // callers read times through it.
    mutable std::mutex m_readerMutex;
    Binding m_binding;
    std::shared_ptr<Binding> m_pendingBinding;

    // Guards the current frame and the current queue.
    mutable std::mutex m_frameMutex;
    SharedVideoFrame m_currentFrame;
    std::shared_ptr<FrameQueue> m_currentQueue;
    int64_t m_currentQueueSeek = -1; // the seek generation the current queue answers
    // The current queue's frames come from the video of this generation.
    int64_t m_currentQueueVideo = 0;

    std::atomic<bool> m_stop{false};
    vutil::ThreadSafeObserver<PlayerListener> m_listeners;

    std::atomic<int64_t> m_startFrame{0};
    std::atomic<int64_t> m_endFrame{0};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_looped{false};
    std::atomic<int64_t> m_seekGeneration{0};
    mutable std::mutex m_seekMutex;
    SeekRequest m_seekRequest{0, -1, 0};
    std::atomic<int64_t> m_queueGeneration{0};
    // One more at each switch the decode thread takes up.
    std::atomic<int64_t> m_videoGeneration{0};
    std::atomic<int64_t> m_currentTime{0};
    std::atomic<int64_t> m_currentIndex{0};

    // Guards the pending fragment and the marking of a switch.
    mutable std::mutex m_switchMutex;
    SharedVideoFragment m_pendingFragment;
    std::atomic<bool> m_switchPending{false};
    std::atomic<bool> m_resumeAfterSwitch{false};

    std::thread m_decodeThread;
    std::thread m_playbackThread;
};

} // namespace vvideo
