#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace canonevents {

// A thread that keeps events flowing while a camera session is being opened
// or is open: every 20 ms it lets Qt process this thread's pending events
// and runs the given turn (the SDK's event delivery).
class EventThread
{
public:
    explicit EventThread(std::function<void()> turn);
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Starts the loop unless it runs.
    void Start();
    // Stops and joins the loop when it runs; never from the loop itself.
    void Stop();
    bool IsRunning() const { return m_running.load(); }
    // How many times a loop was started.
    int StartCount() const { return m_starts.load(); }

private:
    void Loop();

    std::function<void()> m_turn;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{true};
    std::atomic<int> m_starts{0};
    std::mutex m_mutex;
};

} // namespace canonevents
