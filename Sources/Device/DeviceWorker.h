#pragma once

#include "Sources/Utils/Threads/RecThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// A device's producer thread: runs Pass until stopped. The pause between
// passes is a wait on the stop signal, so stopping never waits out a pause
// and no pass spins.
class DeviceWorker : public RecThread
{
public:
    ~DeviceWorker() override { StopAndWait(); }

    // Clears the stop signal and starts a new run (after the previous one
    // has ended).
    bool Restart()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = false;
        }
        return Start();
    }
    // Ends the current pause early (a device just opened need not wait out
    // its closed-state pause).
    void Wake()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wakeRequested = true;
        }
        m_wake.notify_all();
    }
    void StopAndWait()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        Wait();
    }

protected:
    // One pass; returns the pause before the next one.
    virtual std::chrono::milliseconds Pass() = 0;

private:
    void Run() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            const std::chrono::milliseconds pause = Pass();
            lock.lock();
            m_wake.wait_for(lock, pause, [this] { return m_stop || m_wakeRequested; });
            m_wakeRequested = false;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_wakeRequested = false;
};
