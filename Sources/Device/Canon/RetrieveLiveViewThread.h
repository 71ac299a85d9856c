#pragma once

#include "Sources/Utils/Threads/VexaThread.h"

#include <atomic>
#include <thread>

class RecCanonDevice;

namespace canon {

// Counts the loop threads whose destruction has not finished. A first base
// is destroyed last, after the loop's own destructor has joined it.
class LiveViewThreadCount
{
protected:
    LiveViewThreadCount();
    ~LiveViewThreadCount();
};

// Pulls live-view pictures: each step asks the device for one download and
// sleeps 33 ms after a request, 100 ms while live view is off. The strong
// device reference is dropped before the sleep, so the device may go (even
// on this thread); the loop then ends by itself.
class RetrieveLiveViewThread : private LiveViewThreadCount, public vexathread::IVexaLoopThread<RecCanonDevice>
{
public:
    explicit RetrieveLiveViewThread(std::weak_ptr<RecCanonDevice> device);
    ~RetrieveLiveViewThread() override;

    // Whether the calling thread is this loop's thread.
    bool IsCurrent() const { return m_id.load() == std::this_thread::get_id(); }
    // Loop threads not yet destroyed and joined, for tests that await the
    // end of a loop whose device went on its own thread.
    static int Alive();

protected:
    void Step() override;

private:
    std::atomic<std::thread::id> m_id{};
};

} // namespace canon
