#pragma once

#include "Sources/Device/RecFrame.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace velmoratest {

// A frame listener that keeps a copy of every picture it is told of and the
// thread that told it; tests wait for pictures, never for durations.
class FrameWaiter : public RecFrame::INewDataListener
{
public:
    void OnNewData(RecFrame* frame) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pictures.push_back(frame->Data());
            m_threads.push_back(std::this_thread::get_id());
        }
        m_arrived.notify_all();
    }

    // False when fewer arrived within a generous safety limit.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::seconds(20), [&] { return m_pictures.size() >= count; });
    }
    // Waits for a picture equal to `bytes` (false after the safety limit).
    bool WaitForPicture(const std::vector<std::uint8_t>& bytes, std::size_t* seenBefore = nullptr)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::size_t next = 0;
        return m_arrived.wait_for(lock, std::chrono::seconds(20), [&] {
            for (; next < m_pictures.size(); ++next) {
                if (m_pictures[next] == bytes) {
                    if (seenBefore)
                        *seenBefore = next;
                    return true;
                }
            }
            return false;
        });
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures.size();
    }
    std::vector<std::uint8_t> Picture(std::size_t index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures.at(index);
    }
    std::thread::id Thread(std::size_t index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads.at(index);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::vector<std::uint8_t>> m_pictures;
    std::vector<std::thread::id> m_threads;
};

} // namespace velmoratest
