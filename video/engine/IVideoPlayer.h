#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>

namespace vvideo {

// The player of one video or of several synchronized videos. Frame
// positions are frame indices, times microseconds. Every operation may be
// called from the GUI thread while the player's worker runs.
class IVideoPlayer
{
public:
    virtual ~IVideoPlayer() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops and seeks to the start frame.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Clamps the index to 0..frame count - 1, posts the seek and returns the
    // time of that frame.
    virtual int64_t Seek(int64_t frameIndex) = 0;
    // The playing range, clamped like Seek.
    virtual void SetStartFrame(int64_t frameIndex) = 0;
    virtual void SetEndFrame(int64_t frameIndex) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual int64_t GetStartFrame() const = 0;
    virtual int64_t GetEndFrame() const = 0;
    virtual bool IsLoop() const = 0;
    // Times of the start and end frame; -1 for an index outside the video.
    virtual int64_t GetStartTime() const = 0;
    virtual int64_t GetEndTime() const = 0;
    // The player keeps only the weak pointer: a listener that dies is
    // skipped, never kept alive.
    virtual void AddListener(std::weak_ptr<PlayerListener> listener) = 0;
    virtual void RemoveListener(std::weak_ptr<PlayerListener> listener) = 0;
    // The frame last shown, its time and index.
    virtual SharedVideoFrame GetLastFrame() const = 0;
    virtual int64_t GetCurrentTime() const = 0;
    virtual int64_t GetCurrentFrame() const = 0;
};

} // namespace vvideo
