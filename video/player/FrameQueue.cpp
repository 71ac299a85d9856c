/*
 * Keeps decoded frames in order under a mutex and counts their bytes against a budget; Push raises
 * the atomic full mark early, and Pop and Clear lower it.
 */
#include "video/player/FrameQueue.h"

#include "video/engine/IVideoFrame.h"

#include <utility>

namespace vvideo {

FrameQueue::FrameQueue(int32_t budget)
    : m_budget(budget)
{
}

bool FrameQueue::Push(SharedVideoFrame frame)
{
    if (!frame || m_full.load())
        return false;
    const int64_t size = frame->GetDataSize();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_total + size > m_budget) {
        m_full = true;
        return false;
    }
    m_frames.push_back(std::move(frame));
    m_total += size;
    // With a budget of 100 and frames of 30, the first leaves the mark down (30 + 60) and the
    // second raises it (60 + 60).
    if (m_total + 2 * size > m_budget)
        m_full = true;
    return true;
}

SharedVideoFrame FrameQueue::Pop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frames.empty())
        return {};
    SharedVideoFrame frame = std::move(m_frames.front());
    m_frames.pop_front();
    // Takes off what Push added, so a frame's size must not change while it is queued.
    m_total -= frame->GetDataSize();
    m_full = false;
    return frame;
}

bool FrameQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.empty();
}

int64_t FrameQueue::GetFrontIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.empty() ? -1 : m_frames.front()->GetIndex();
}

int64_t FrameQueue::GetFrontTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.empty() ? -1 : m_frames.front()->GetTime();
}

void FrameQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
    m_total = 0;
    m_full = false;
}

} // namespace vvideo
