#pragma once

#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"

#include <atomic>
#include <functional>
#include <thread>

// One mesh or texturing run of a fusion on its own thread; destroying it
// waits for the run to end. A run may wait for render jobs that only the
// GUI thread runs, so a GUI thread waiting here serves them meanwhile.
class OrbFusionWorker
{
public:
    explicit OrbFusionWorker(std::function<void()> run)
        : m_thread([this, run = std::move(run)] {
            run();
            m_finished = true;
            rendertaskpump::Notify();
        })
    {
    }
    ~OrbFusionWorker() { Wait(); }
    OrbFusionWorker(const OrbFusionWorker&) = delete;
    OrbFusionWorker& operator=(const OrbFusionWorker&) = delete;
    void Wait()
    {
        if (!m_thread.joinable())
            return;
        rendertaskpump::WaitServing([this] { return m_finished.load(); });
        m_thread.join();
    }

private:
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};
