#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace filefusiontest {

// The events a file fusion run sends its listener, and a wait for the
// first: the run ends on its worker thread.
struct FusionEndWait : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(lock);
        codes.push_back(code);
        changed.notify_all();
    }
    // The ceiling only bounds a hang.
    bool Wait()
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(300), [&] { return !codes.empty(); });
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> codes;
};

} // namespace filefusiontest
