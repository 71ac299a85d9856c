#pragma once

#include "Sources/Utils/Threads/RecThread.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace vexathread {

// A worker bound to a target it does not own: the thread only holds a weak
// reference, so the target may go while the thread runs, and the loop then
// ends by itself.
template <typename T>
class IVexaThread : public RecThread
{
public:
    explicit IVexaThread(std::weak_ptr<T> target) : m_target(std::move(target)) {}
    ~IVexaThread() override = default;

protected:
    void Run() override = 0;

    std::weak_ptr<T> m_target;
    std::atomic<bool> m_running{false};
    // True while no loop runs (also before the first start).
    std::atomic<bool> m_finished{true};
    std::atomic<bool> m_pauseRequested{false};
    std::atomic<bool> m_paused{false};
};

// A worker that calls Step over and over until stopped or until its target
// is gone; it can be paused between steps.
template <typename T>
class IVexaLoopThread : public IVexaThread<T>
{
public:
    explicit IVexaLoopThread(std::weak_ptr<T> target) : IVexaThread<T>(std::move(target)) {}

    ~IVexaLoopThread() override
    {
        this->m_running = false;
        if (!OnLoopThread()) {
            WaitFinished();
            RecThread::Wait();
        }
    }

    void Start()
    {
        if (this->m_running.exchange(true))
            return;
        this->m_finished = false;
        this->m_pauseRequested = false;
        if (!RecThread::Start()) {
            this->m_running = false;
            this->m_finished = true;
        }
    }

    // Stops and joins the loop. From the loop's own thread (a step that
    // ended up stopping its own worker) it only asks the loop to end.
    void Stop()
    {
        if (!this->m_running.exchange(false))
            return;
        if (OnLoopThread())
            return;
        WaitFinished();
        RecThread::Wait();
    }

    // On: returns once the loop acknowledged the pause, at once when no loop
    // runs or the target is gone. Off: lets the loop go on.
    void Pause(bool on)
    {
        if (!on) {
            this->m_pauseRequested = false;
            return;
        }
        this->m_paused = false;
        this->m_pauseRequested = true;
        while (!this->m_paused.load()) {
            if (!this->m_running.load() || this->m_finished.load() || this->m_target.expired())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool IsRunning() const { return this->m_running.load(); }
    bool IsPaused() const { return this->m_paused.load(); }

protected:
    void Run() override
    {
        m_loopThread = std::this_thread::get_id();
        while (this->m_running.load()) {
            if (this->m_target.expired())
                break;
            if (this->m_pauseRequested.load()) {
                this->m_paused = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
                continue;
            }
            Step();
        }
        m_loopThread = std::thread::id();
        this->m_finished = true;
    }

    virtual void Step() = 0;

private:
    bool OnLoopThread() const { return m_loopThread.load() == std::this_thread::get_id(); }

    void WaitFinished()
    {
        while (!this->m_finished.load()) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<std::thread::id> m_loopThread{};
};

} // namespace vexathread
