/*
 * Runs one polling loop on its own thread, with Start and Stop taking the same mutex so that
 * simultaneous calls cannot create or join it twice.
 */
#include "Sources/Device/Canon/Events/EventThread.h"

#include <QCoreApplication>

#include <chrono>
#include <utility>

namespace canonevents {

EventThread::EventThread(std::function<void()> turn) : m_turn(std::move(turn)) {}

EventThread::~EventThread()
{
    Stop();
}

void EventThread::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running.load())
        return;
    // Set before the thread exists, or Loop could find it false and end at once.
    m_running = true;
    m_stopped = false;
    ++m_starts;
    m_thread = std::thread(&EventThread::Loop, this);
}

void EventThread::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running.load())
        return;
    m_running = false;
    // The join waits for the loop's last turn.
    if (m_thread.joinable())
        m_thread.join();
}

void EventThread::Loop()
{
    while (m_running.load()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (m_turn)
            m_turn();
        // The pause follows the work, so a 5 ms turn repeats about every 25 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_stopped = true;
}

} // namespace canonevents
