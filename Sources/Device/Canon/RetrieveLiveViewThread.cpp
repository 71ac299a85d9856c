/*
 * Runs the loop that asks a device for live-view pictures through a weak reference, and counts the
 * loops alive through a base class whose constructor and destructor move one atomic counter.
 */
#include "Sources/Device/Canon/RetrieveLiveViewThread.h"

#include "Sources/Device/Canon/RecCanonDevice.h"

#include <chrono>

namespace canon {

namespace {
std::atomic<int> g_alive{0};
}

LiveViewThreadCount::LiveViewThreadCount() { ++g_alive; }
LiveViewThreadCount::~LiveViewThreadCount() { --g_alive; }

RetrieveLiveViewThread::RetrieveLiveViewThread(std::weak_ptr<RecCanonDevice> device)
    : vexathread::IVexaLoopThread<RecCanonDevice>(std::move(device))
{
}

RetrieveLiveViewThread::~RetrieveLiveViewThread() = default;

int RetrieveLiveViewThread::Alive() { return g_alive.load(); }

void RetrieveLiveViewThread::Step()
{
    // Stored before the device is touched, because the device's destructor may run in this very
    // step and asks IsCurrent whether it is on the loop's thread.
    m_id = std::this_thread::get_id();
    bool requested = false;
    {
        const std::shared_ptr<RecCanonDevice> device = m_target.lock();
        if (!device)
            return;
        requested = device->RequestLiveViewImage();
        // Leaving this scope may destroy the device on this thread.
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(requested ? 33 : 100));
}

} // namespace canon
