#pragma once

#include "Sources/Utils/Threads/RecThread.h"

#include <atomic>

class OrbFusion;

// A fusion's worker thread with its argument and stop flag (set while no
// run was asked for).
class OrbFusionBaseThread : public RecThread
{
public:
    OrbFusionBaseThread(OrbFusion* fusion, int argument)
        : m_fusion(fusion)
        , m_argument(argument)
    {
    }
    // Clears the stop flag and starts the run.
    bool Begin()
    {
        m_stop = false;
        return Start();
    }
    // The run is never interrupted: this waits until it has ended.
    void Finish()
    {
        if (m_stop.exchange(true))
            return;
        Wait();
    }

protected:
    OrbFusion* m_fusion;
    int m_argument;
    std::atomic<bool> m_stop{true};
};

// Runs the recorded-file fusion once and then sends event 4 to its
// listeners, whatever the run's result.
class OrbFileFusionThread : public OrbFusionBaseThread
{
public:
    explicit OrbFileFusionThread(OrbFusion* fusion)
        : OrbFusionBaseThread(fusion, 0)
    {
    }
    ~OrbFileFusionThread() override { Wait(); }

protected:
    void Run() override;
};
