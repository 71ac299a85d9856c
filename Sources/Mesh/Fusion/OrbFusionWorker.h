#pragma once

#include <functional>
#include <thread>

// One mesh or texturing run of a fusion on its own thread; destroying it
// waits for the run to end.
class OrbFusionWorker
{
public:
    explicit OrbFusionWorker(std::function<void()> run) : m_thread(std::move(run)) {}
    ~OrbFusionWorker() { Wait(); }
    OrbFusionWorker(const OrbFusionWorker&) = delete;
    OrbFusionWorker& operator=(const OrbFusionWorker&) = delete;
    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};
