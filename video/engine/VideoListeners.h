#pragma once

#include "video/engine/VideoShared.h"

namespace vvideo {

// Observer of loading a video; called on the loading thread.
class LoadingListener
{
public:
    virtual ~LoadingListener() = default;

    virtual void ReportProgress(double /*fraction*/) {}
    // Status 0 means success.
    virtual void LoadingComplete(int /*status*/) {}
};

// Observer of a player; called on the player's worker threads.
class PlayerListener
{
public:
    virtual ~PlayerListener() = default;

    virtual void FrameChangedDuringPlay(SharedVideoFrame /*frame*/) {}
    virtual void FrameChangedDuringSeek(SharedVideoFrame /*frame*/) {}
    // Looping playback reached the end frame and went back to the start.
    virtual void StartedOver() {}
    // Playback reached the end frame without looping; the position is back
    // at the start frame.
    virtual void PlaybackHasFinished() {}
    // A player of several videos moved on to another one.
    virtual void SwitchedToAnotherVideo(SharedVideoFragment /*fragment*/) {}
};

} // namespace vvideo
