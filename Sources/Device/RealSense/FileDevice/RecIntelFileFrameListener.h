#pragma once

#include "Sources/Utils/Threads/RecThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class RecIntelFileDevice;

// The reader thread of a recorded-stream device: while the device reads and
// the thread is not paused it reads frame after frame; otherwise it sleeps
// until woken. A failed read (the end of the file included) ends the loop.
class RecIntelFileFrameListener : public RecThread
{
public:
    explicit RecIntelFileFrameListener(RecIntelFileDevice* device)
        : m_device(device)
    {
    }

    // Clears the stop and finished flags and runs the thread.
    bool Begin();
    // Asks the loop to stop and waits for it.
    void End();
    void SetPause(bool pause);
    // Re-checks the reading and pause state.
    void Wake();
    // The loop has been started and has not ended yet.
    bool IsRunning() const { return m_running; }
    // The loop ended by itself (not by End).
    bool IsFinished() const { return m_finished; }

    // Called by the device, under its state lock, when the loop ended by
    // itself.
    void MarkEnded()
    {
        m_finished = true;
        m_running = false;
    }

protected:
    void Run() override;

private:
    RecIntelFileDevice* m_device;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = true;
    bool m_pause = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
};
