#pragma once

#include "video/engine/VideoShared.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vvideo {

// The hand-over between a player's decode thread (Push at the back) and its
// playback thread (Pop at the front), bounded by the bytes of the frames it
// holds. The full mark is raised while room for two more frames of the last
// size is still left, so the producer backs off (IsFull) before a frame has
// to be refused; a refused frame is not kept.
class FrameQueue
{
public:
    // What a player's queues hold: 200 MiB of decoded frames.
    static constexpr int32_t kPlayerBudget = 209715200;

    explicit FrameQueue(int32_t budget);
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // True when the queue keeps the frame. A set mark refuses at once.
    bool Push(SharedVideoFrame frame);
    // The front frame, removed; empty when none. Clears the full mark.
    SharedVideoFrame Pop();
    bool IsEmpty() const;
    // The mark alone, without the lock.
    bool IsFull() const { return m_full.load(); }
    // -1 when empty.
    int64_t GetFrontIndex() const;
    int64_t GetFrontTime() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<SharedVideoFrame> m_frames;
    const int64_t m_budget;
    int64_t m_total = 0;
    std::atomic<bool> m_full{false};
};

} // namespace vvideo
