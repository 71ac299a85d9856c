#pragma once

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"

#include <atomic>
#include <thread>

// One calibration search of the coordinator: its thread, the flag that
// tells it to stop, and what it found. The thread writes the result and
// then sets done; the coordinator reads the result only after joining it.
struct OrbFusionNetwork::SearchThread
{
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    bool fullBody = false;
    MultiFusionCalibration store; // a copy; replaces the real one on success
    float error = -1.0f;
    bool ok = false;
    std::thread thread;
};
