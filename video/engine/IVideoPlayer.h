#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>

namespace vvideo {

// The player of one video or of several videos played as one timeline.
// Frame positions are frame indices, times microseconds. Every operation may
// be called from any thread while the player's threads run; none waits for
// decoding.
class IVideoPlayer
{
public:
    virtual ~IVideoPlayer() = default;

    // Both return the playing state before the call.
    virtual bool Play() = 0;
    virtual bool Pause() = 0;
    // Pauses and seeks to the start frame; what Seek returns.
    virtual int64_t Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Clamps the index to 0..frame count - 1, requests the seek and returns
    // the time of that frame.
    virtual int64_t Seek(int64_t frameIndex) = 0;
    // The playing range, clamped like Seek; neither checks the other bound.
    virtual void SetStartFrame(int64_t frameIndex) = 0;
    virtual void SetEndFrame(int64_t frameIndex) = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual int64_t GetStartFrame() const = 0;
    virtual int64_t GetEndFrame() const = 0;
    virtual bool IsLooped() const = 0;
    // Times of the start and end frame.
    virtual int64_t GetStartTime() const = 0;
    virtual int64_t GetEndTime() const = 0;
    // The player keeps only a weak reference: a listener that dies is
    // skipped, never kept alive. Added twice, a listener is called twice;
    // removing takes out one entry.
    virtual void AddListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void RemoveListener(std::shared_ptr<PlayerListener> listener) = 0;
    // The frame last shown (empty before the first), its time and index.
    // Never call GetCurrentFrame from inside a frame notification: the
    // notification already carries the frame.
    virtual SharedVideoFrame GetCurrentFrame() const = 0;
    virtual int64_t GetCurrentTime() const = 0;
    virtual int64_t GetCurrentFrameIndex() const = 0;
};

// The player of one video, which can be moved on to another fragment.
class ISingleVideoPlayer : public IVideoPlayer
{
public:
    // Clamps the time to the first and last frame's times and requests the
    // seek; returns the seek generation.
    virtual int64_t SeekToTime(int64_t microseconds) = 0;
    // Moves the player to the fragment's video and range; a fragment that is
    // not valid is refused and the player goes on with its video.
    virtual void SwitchVideo(SharedVideoFragment fragment) = 0;
};

// A timeline over several fragments with one global frame numbering.
class IMultipleVideoPlayer : public IVideoPlayer
{
public:
    // Moves the timeline to frame videoFrame (in that fragment's video) of
    // fragment fragmentIndex; false when there is no such place, and the
    // timeline is then paused at its start.
    virtual bool SwitchToFragment(uint64_t fragmentIndex, int64_t videoFrame) = 0;
};

using SharedSingleVideoPlayer = std::shared_ptr<ISingleVideoPlayer>;
using SharedMultipleVideoPlayer = std::shared_ptr<IMultipleVideoPlayer>;

} // namespace vvideo
