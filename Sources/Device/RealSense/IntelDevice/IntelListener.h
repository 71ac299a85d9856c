#pragma once

#include "Sources/Utils/Threads/RecThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class RecIntelDevice;

// One stream thread of the Intel device: until told to stop it polls every
// 33 ms and, while the device is open, takes the session's new image of its
// stream under the stream's try-lock and publishes it. The wait between
// polls ends at once when the thread is told to stop.
class IntelListener : public RecThread
{
public:
    explicit IntelListener(RecIntelDevice* device)
        : m_device(device)
    {
    }

    // Clears the stop and finished flags and runs the thread.
    bool Begin();
    // Sets the stop flag and waits for the loop to end.
    void End();
    bool IsFinished() const { return m_finished; }

protected:
    void Run() override;
    // One poll with the device open; the subclass takes its lock itself.
    virtual void Step() = 0;

    RecIntelDevice* m_device;

private:
    std::atomic<bool> m_stop{true};
    std::atomic<bool> m_finished{true};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

class IntelColorListener : public IntelListener
{
public:
    using IntelListener::IntelListener;

protected:
    void Step() override;
};

// Also computes the point cloud before it publishes depth, while that
// stream is on. Holds the depth lock, then the colour lock.
class IntelDepthListener : public IntelListener
{
public:
    using IntelListener::IntelListener;

protected:
    void Step() override;
};

class IntelIRListener : public IntelListener
{
public:
    using IntelListener::IntelListener;

protected:
    void Step() override;
};

class Intel3DSegColorListener : public IntelListener
{
public:
    using IntelListener::IntelListener;

protected:
    void Step() override;
};
