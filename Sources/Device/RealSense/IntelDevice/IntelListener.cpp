/*
 * Each listener thread polls its device and moves new images from the session's buffers into the
 * device's own buffers and frames. The base class owns the loop, its timing and its flags, while
 * each subclass supplies one step with its own locking. Colour and segmented colour share the
 * colour lock, infrared has its own, and depth needs two.
 */
#include "Sources/Device/RealSense/IntelDevice/IntelListener.h"

#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"

#include <chrono>

bool IntelListener::Begin()
{
    // Run tests the stop flag first, so it has to be cleared before the thread starts.
    m_stop = false;
    m_finished = false;
    if (Start())
        return true;
    m_stop = true;
    m_finished = true;
    return false;
}

void IntelListener::End()
{
    {
        // Setting the flag under the mutex keeps the notify from slipping in between the loop's
        // test and its sleep, which would delay the stop by up to 33 ms.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    Wait();
}

void IntelListener::Run()
{
    while (!m_stop) {
        if (m_device->m_session && m_device->IsOpened())
            Step();
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(33), [this] { return m_stop.load(); });
    }
    m_finished = true;
}

namespace {

// Takes the session's new image of `kind` into the device's buffer and
// publishes it to the frame.
void TakeAndPublish(IntelSampleBuffers& buffers, IntelSampleBuffers::Kind kind, std::vector<uint8_t>& buffer,
                    RecFrame& frame)
{
    unsigned bytes = 0;
    if (buffers.TakeInto(kind, buffer, &bytes))
        frame.SetData(buffer.data(), int(bytes));
}

} // namespace

void IntelColorListener::Step()
{
    RecIntelDevice& d = *m_device;
    if (!d.m_colourLock.TryLock())
        return;
    TakeAndPublish(d.m_session->Buffers(), IntelSampleBuffers::Kind::Colour, d.m_buffers[RecIntelDevice::ColourSlot],
                   d.m_colourFrame);
    d.m_colourLock.Unlock();
}

void IntelDepthListener::Step()
{
    RecIntelDevice& d = *m_device;
    if (!d.m_depthLock.TryLock())
        return;
    // This waits instead of skipping, with the depth lock already held. Other code that needs both
    // locks must also take depth first, or the two can block each other.
    d.m_colourLock.LockSlow();
    std::vector<uint8_t>& buffer = d.m_buffers[RecIntelDevice::DepthSlot];
    unsigned bytes = 0;
    if (d.m_session->Buffers().TakeInto(IntelSampleBuffers::Kind::Depth, buffer, &bytes)) {
        if (d.m_pointCloudOn) {
            d.m_cloud = d.m_session->Buffers().ComputePointCloud(reinterpret_cast<const uint16_t*>(buffer.data()));
            if (!d.m_cloud.empty())
                d.m_pointFrame.SetData(d.m_cloud.data(), int(d.m_cloud.size() * sizeof(IntelCloudPoint)));
        }
        d.m_depthFrame.SetData(buffer.data(), int(bytes));
    }
    d.m_depthLock.Unlock();
    d.m_colourLock.Unlock();
}

void IntelIRListener::Step()
{
    RecIntelDevice& d = *m_device;
    if (!d.m_irLock.TryLock())
        return;
    TakeAndPublish(d.m_session->Buffers(), IntelSampleBuffers::Kind::Infrared,
                   d.m_buffers[RecIntelDevice::InfraredSlot], d.m_irFrame);
    d.m_irLock.Unlock();
}

void Intel3DSegColorListener::Step()
{
    RecIntelDevice& d = *m_device;
    if (!d.m_colourLock.TryLock())
        return;
    TakeAndPublish(d.m_session->Buffers(), IntelSampleBuffers::Kind::SegmentedColour,
                   d.m_buffers[RecIntelDevice::SegmentedSlot], d.m_segmentedFrame);
    d.m_colourLock.Unlock();
}
