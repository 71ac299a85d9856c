/*
 * Paces playback by the standard steady clock, which never runs backwards, so wall-clock
 * adjustments cannot disturb frame timing; the short sleep keeps a polling thread from spinning.
 */
#include "video/player/PlaybackClock.h"

#include <chrono>
#include <thread>

namespace vvideo {

namespace {

class SteadyPlaybackClock : public IPlaybackClock
{
public:
    int64_t Now() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

} // namespace

std::shared_ptr<IPlaybackClock> MakeSteadyPlaybackClock()
{
    return std::make_shared<SteadyPlaybackClock>();
}

} // namespace vvideo
