/*
 * Reads a recorded stream frame by frame, sleeping on a condition variable while the device is not
 * reading or is paused. A loop that ends by itself sets its own stop flag and leaves the finished
 * and running flags to the device.
 */
#include "Sources/Device/RealSense/FileDevice/RecIntelFileFrameListener.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"

bool RecIntelFileFrameListener::Begin()
{
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    m_finished = false;
    m_running = true;
    if (Start())
        return true;
    m_running = false;
    return false;
}

void RecIntelFileFrameListener::End()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    Wait();
}

void RecIntelFileFrameListener::SetPause(bool pause)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pause = pause;
    }
    m_wake.notify_all();
}

// The device's reading flag is not guarded by this mutex. Taking the lock once keeps the notify
// from falling between the loop's check and its sleep, where it would be lost.
void RecIntelFileFrameListener::Wake()
{
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_wake.notify_all();
}

void RecIntelFileFrameListener::Run()
{
    bool endedByItself = false;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || (m_device->m_reading && !m_pause); });
            if (m_stop)
                break;
        }
        if (!m_device->m_playing || !m_device->ReadFrame()) {
            endedByItself = true;
            break;
        }
    }
    if (endedByItself) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_device->OnReaderEnded(this);
        return;
    }
    m_running = false;
}
