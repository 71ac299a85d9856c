#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoListeners.h"
#include "video/player/PlaybackClock.h"
#include "video/player/VideoPlayer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vvideo {

// Empty for an empty list or when any fragment is empty or not valid. The
// clock is handed to the inner player; empty means the steady clock.
SharedMultipleVideoPlayer CreateMultipleVideoPlayer(std::vector<SharedVideoFragment> fragments,
                                                    std::shared_ptr<IPlaybackClock> clock = {});

// Plays a list of fragments as one timeline with global frame indices
// 0..total - 1 and one time axis. One single player (the inner player) plays
// the current fragment and is switched from fragment to fragment. Frames
// reach the listeners as the inner player delivers them: their GetIndex is
// the frame in the fragment's video; GetCurrentFrameIndex is the global one.
// From a switch until the inner player has taken it up, frames still coming
// from the fragment left are dropped: they belong to no place of the
// timeline's new position.
class MultipleVideoPlayer : public IMultipleVideoPlayer, public PlayerListener
{
public:
    // Registered with the inner player in place of the multiple player, which
    // it reaches through a pointer the multiple player empties before it
    // tears anything down.
    class ListenerHelper : public PlayerListener
    {
    public:
        explicit ListenerHelper(MultipleVideoPlayer* player)
            : m_player(player)
        {
        }
        void Detach() { m_player = nullptr; }

        void FrameChangedDuringPlay(SharedVideoFrame frame) override;
        void FrameChangedDuringSeek(SharedVideoFrame frame) override;
        void StartedOver() override;
        void PlaybackHasFinished() override;
        void SwitchedToAnotherVideo(SharedVideoFragment fragment) override;

    private:
        std::atomic<MultipleVideoPlayer*> m_player;
    };

    // The fragments must have passed VideoFragment::IsValid.
    MultipleVideoPlayer(std::vector<SharedVideoFragment> fragments, std::shared_ptr<IPlaybackClock> clock);
    // Detaches the helper, then stops and releases the inner player, which
    // joins its threads, before anything else goes.
    ~MultipleVideoPlayer() override;
    MultipleVideoPlayer(const MultipleVideoPlayer&) = delete;
    MultipleVideoPlayer& operator=(const MultipleVideoPlayer&) = delete;

    bool Play() override;
    bool Pause() override;
    int64_t Stop() override;
    bool IsPlaying() const override { return m_playing.load(); }
    // The global time of the new position; -1 when the index has no place.
    int64_t Seek(int64_t frameIndex) override;
    void SetStartFrame(int64_t frameIndex) override;
    void SetEndFrame(int64_t frameIndex) override;
    void SetLooped(bool looped) override { m_looped = looped; }
    int64_t GetStartFrame() const override { return m_startIndex.load(); }
    int64_t GetEndFrame() const override { return m_endIndex.load(); }
    bool IsLooped() const override { return m_looped.load(); }
    int64_t GetStartTime() const override;
    int64_t GetEndTime() const override;
    void AddListener(std::shared_ptr<PlayerListener> listener) override;
    void RemoveListener(std::shared_ptr<PlayerListener> listener) override;
    SharedVideoFrame GetCurrentFrame() const override;
    int64_t GetCurrentTime() const override;
    int64_t GetCurrentFrameIndex() const override;
    bool SwitchToFragment(uint64_t fragmentIndex, int64_t videoFrame) override;

    // Reactions to the inner player, on its threads.
    void FrameChangedDuringPlay(SharedVideoFrame frame) override;
    void FrameChangedDuringSeek(SharedVideoFrame frame) override;
    void StartedOver() override;
    void PlaybackHasFinished() override;
    void SwitchedToAnotherVideo(SharedVideoFragment) override {}
    // The inner player has taken up a switch: its frames are the fragment's.
    void InnerSwitched(const SharedVideoFragment& fragment);

    // The global tables, for inspection: one more entry than fragments.
    const std::vector<int64_t>& FrameStarts() const { return m_frameStarts; }
    const std::vector<int64_t>& TimeStarts() const { return m_timeStarts; }
    int64_t GetTotal() const { return m_total; }

private:
    struct PlayPosition
    {
        int64_t globalIndex = 0;
        int64_t globalTime = 0;
        uint64_t fragmentIndex = 0;
        int64_t videoFrame = 0;
        int64_t videoTime = 0;
        bool found = false;
    };

    PlayPosition Locate(int64_t globalIndex) const;
    int64_t ClampIndex(int64_t globalIndex) const;
    uint64_t CurrentFragment() const;
    // The position's fragment; false while a switch waits for the inner player.
    bool PlayingFragment(uint64_t& fragmentIndex) const;
    void NotifyStartedOver();

    const std::vector<SharedVideoFragment> m_fragments;
    vutil::ThreadSafeObserver<PlayerListener> m_listeners;
    int64_t m_total = 0;
    std::vector<int64_t> m_timeStarts;
    std::vector<int64_t> m_frameStarts;
    std::atomic<int64_t> m_startIndex{0};
    std::atomic<int64_t> m_endIndex{0};
    std::atomic<bool> m_looped{false};
    std::atomic<bool> m_playing{false};
    mutable std::mutex m_positionMutex;
    PlayPosition m_position;
    // The fragment switched to that the inner player has not taken up yet.
    SharedVideoFragment m_awaitedFragment;
    std::shared_ptr<ListenerHelper> m_helper;
    // Set once at construction; the reactions use it while the destructor
    // joins the inner threads, so they never read the owning pointer.
    std::shared_ptr<VideoPlayer> m_innerOwner;
    VideoPlayer* m_inner = nullptr;
};

} // namespace vvideo
