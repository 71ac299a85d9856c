#pragma once

#include <cstdint>
#include <memory>

namespace vvideo {

// The time a player paces its frames by, in nanoseconds from any fixed
// origin, and the pause between its playback thread's polls. Used by the
// playback thread only.
class IPlaybackClock
{
public:
    virtual ~IPlaybackClock() = default;
    virtual int64_t Now() = 0;
    // About a millisecond: nothing is due yet.
    virtual void Idle() = 0;
};

// The high-resolution steady clock; Idle sleeps 1 ms.
std::shared_ptr<IPlaybackClock> MakeSteadyPlaybackClock();

} // namespace vvideo
