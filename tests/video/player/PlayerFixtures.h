#pragma once

#include "video/engine/IVideo.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoListeners.h"
#include "video/engine/VideoShared.h"
#include "video/player/PlaybackClock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace playertest {

// A libx264 video of testsrc2 pictures written once per build tree by the
// ffmpeg tool and loaded by the engine; each size tells its video apart.
vvideo::SharedVideo LoadGenerated(int fps, int frames, int width, int height);

// A loaded video whose reader, shared as the engine's is, counts its seeks:
// a test holding a notification can wait for the decode thread to have
// started on a new request without waiting on wall time. Everything else is
// the loaded video's own.
class SeekCountingVideo : public vvideo::IVideo
{
public:
    explicit SeekCountingVideo(vvideo::SharedVideo video);

    void AddListener(std::shared_ptr<vvideo::LoadingListener> listener) override;
    void RemoveListener(std::shared_ptr<vvideo::LoadingListener> listener) override;
    bool Load(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
              int decoderThreads, bool hardware) override;
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                   int decoderThreads, bool hardware) override;
    bool IsLoaded() const override;
    vvideo::SharedVideoInfo GetInfo() const override;
    vvideo::SharedVideoReader GetReader() const override;

    int64_t Seeks();
    // Waits (bounded, failing the test on timeout) until more than seen
    // seeks have been made.
    bool WaitForSeekAfter(int64_t seen);

    // Holds the next look at the reader's state, which the decode thread
    // makes between frames, until ReleaseDecoding: the player's switch to
    // another video then waits for it.
    void HoldDecoding();
    bool WaitUntilDecodingHeld();
    void ReleaseDecoding();

private:
    class Reader;
    friend class Reader;
    void CountSeek();
    void PassHold();

    const vvideo::SharedVideo m_video;
    vvideo::SharedVideoReader m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_seeks = 0;
    bool m_holdArmed = false;
    bool m_held = false;
};

// Time that moves only when the test says so. Idle counts the playback
// thread's polls, so a test can wait for the player to have looked at the
// present moment instead of waiting on wall time.
class ManualClock : public vvideo::IPlaybackClock
{
public:
    int64_t Now() override;
    void Idle() override;

    void AdvanceMs(int64_t milliseconds);
    // Returns once the playback thread has polled twice more: one whole
    // pass has run after the call began.
    void WaitForIdlePasses(int passes = 2);

    // Holds the next caller of Now() until ReleaseHeld, which first moves
    // time on. While playing, that caller is the playback thread looking
    // whether its next frame is due: a test can act between that look and
    // the frame going out.
    void HoldNextNow();
    bool WaitUntilHeld();
    void ReleaseHeld(int64_t milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_now = 1000000000;
    int64_t m_idles = 0;
    bool m_holdArmed = false;
    bool m_held = false;
};

struct PlayerEvent
{
    enum Kind
    {
        Play,
        Seek,
        StartedOver,
        Finished,
        Switched
    };
    Kind kind;
    int64_t index = -1; // the frame's GetIndex
    int width = 0;      // the frame's width: which video it came from
    vvideo::SharedVideoFragment fragment;
};

// Records every notification in arrival order.
class RecordingListener : public vvideo::PlayerListener
{
public:
    void FrameChangedDuringPlay(vvideo::SharedVideoFrame frame) override;
    void FrameChangedDuringSeek(vvideo::SharedVideoFrame frame) override;
    void StartedOver() override;
    void PlaybackHasFinished() override;
    void SwitchedToAnotherVideo(vvideo::SharedVideoFragment fragment) override;

    // Called after each event is recorded, on the thread that notified it,
    // so a test can hold that thread there. Set before the events come.
    void SetAfterEvent(std::function<void(const PlayerEvent&)> afterEvent);

    // Waits (bounded, failing the test on timeout) until count events exist.
    bool WaitForCount(size_t count);
    // Waits for an event of that kind and index after position from.
    bool WaitFor(PlayerEvent::Kind kind, int64_t index, size_t from = 0);
    std::vector<PlayerEvent> Events();
    size_t Count();
    void Clear();

private:
    void Add(PlayerEvent event);
    bool WaitUntil(const std::function<bool()>& ready);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<PlayerEvent> m_events;
    std::function<void(const PlayerEvent&)> m_afterEvent;
};

// Waits until the player has shown its first frame (before or after the
// listener was added), then forgets what the listener recorded.
void WaitForFirstFrame(vvideo::IVideoPlayer& player, ManualClock& clock, RecordingListener& listener);

// "P101" for a play frame 101, "S100" a seek frame, "O" started over,
// "F" finished, "W" switched: a compact trace to compare with.
std::string Trace(const std::vector<PlayerEvent>& events, size_t from = 0);

} // namespace playertest
