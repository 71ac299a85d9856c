#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velmoratest {

// Holds a worker inside its call to the object that owns it (a page's
// presenter told from its interactor's threads) until the test has let go
// of that owner. The worker's hold is then the last one: the moment a user
// closing the page as the work ends meets by chance.
class HeldTell
{
public:
    // From the owner's method, on the worker.
    void HoldTheTeller()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_told = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }

    // On the test's thread: once the worker is held, lets go of owner, then
    // of the worker. False (and owner kept, the worker never held) when it
    // did not tell within a generous bound.
    template <class T>
    bool ReleaseWhileHeld(std::shared_ptr<T>& owner)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool told = m_changed.wait_for(lock, std::chrono::minutes(3), [this] { return m_told; });
        if (told)
            owner.reset(); // the worker now holds the only one
        m_released = true;
        m_changed.notify_all();
        return told;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_told = false;
    bool m_released = false;
};

} // namespace velmoratest
