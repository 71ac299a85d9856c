#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace graphcut {

// One thread that works through a posted range in small chunks while its
// caller does something else; Finish has the caller take the chunks left
// and waits only for the chunk the thread is in. On a machine whose cores
// are all busy the thread may not run at all before Finish, and the caller
// then does the whole range itself, about as soon as without the thread.
class SharedRangeWorker
{
public:
    using Work = std::function<void(size_t begin, size_t end)>;

    SharedRangeWorker() : m_thread([this] { Run(); }) {}
    ~SharedRangeWorker()
    {
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    SharedRangeWorker(const SharedRangeWorker&) = delete;
    SharedRangeWorker& operator=(const SharedRangeWorker&) = delete;

    // Starts work over [0, count); the previous range must be finished.
    void Post(size_t count, Work work)
    {
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_work = std::move(work);
            m_next = 0;
            m_count = count;
        }
        m_changed.notify_all();
    }
    // Returns once every chunk of the posted range is done.
    void Finish()
    {
        while (RunChunk()) {
        }
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait(hold, [this] { return m_inFlight == 0; });
        m_work = nullptr;
    }

private:
    static constexpr size_t kChunk = 64;

    // Takes and runs one chunk; false when none is left.
    bool RunChunk()
    {
        size_t begin = 0, end = 0;
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            if (!m_work || m_next >= m_count)
                return false;
            begin = m_next;
            end = std::min(m_count, begin + kChunk);
            m_next = end;
            ++m_inFlight;
        }
        // m_work stays while a chunk is in flight: Finish waits for it.
        m_work(begin, end);
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            --m_inFlight;
        }
        m_changed.notify_all();
        return true;
    }
    void Run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(m_mutex);
                m_changed.wait(hold, [this] { return m_stop || (m_work && m_next < m_count); });
                if (m_stop)
                    return;
            }
            while (RunChunk()) {
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Work m_work;
    size_t m_next = 0, m_count = 0;
    int m_inFlight = 0;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once the members above exist
};

} // namespace graphcut
