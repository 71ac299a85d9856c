#include "video/converter/TableHugePages.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace vvideo {
namespace tablepages {

namespace {

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

struct Range
{
    const void* data = nullptr;
    size_t size = 0;
};

// One thread for the process: a move takes a good part of a second of
// kernel time, and tables come rarely.
struct Mover
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Range> queued;
    const void* moving = nullptr;
    bool started = false;

    static void Move(const Range& range)
    {
        // Only whole large pages inside the table; the ends stay as they are.
        const uintptr_t begin = (uintptr_t(range.data) + kLargePage - 1) & ~(kLargePage - 1);
        const uintptr_t end = (uintptr_t(range.data) + range.size) & ~(kLargePage - 1);
        if (end <= begin)
            return;
        void* start = reinterpret_cast<void*>(begin);
        // Either may be refused (no large pages, an older kernel): the table
        // then stays on small pages, unchanged.
        madvise(start, end - begin, MADV_HUGEPAGE);
        madvise(start, end - begin, MADV_COLLAPSE);
    }

    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !queued.empty(); });
            const Range range = queued.front();
            queued.pop_front();
            moving = range.data;
            lock.unlock();
            Move(range);
            lock.lock();
            moving = nullptr;
            changed.notify_all();
        }
    }
};

Mover& TheMover()
{
    // Never destroyed: its thread may still be in the kernel at exit.
    static Mover* mover = new Mover;
    return *mover;
}

} // namespace

void MoveToLargePages(const void* data, size_t size)
{
    if (!data || size < kLargePage)
        return;
    Mover& mover = TheMover();
    std::lock_guard<std::mutex> lock(mover.mutex);
    if (!mover.started) {
        try {
            std::thread([&mover] { mover.Loop(); }).detach();
        } catch (const std::exception&) {
            return; // no thread: the table stays on small pages
        }
        mover.started = true;
    }
    mover.queued.push_back({data, size});
    mover.changed.notify_all();
}

void Forget(const void* data)
{
    if (!data)
        return;
    Mover& mover = TheMover();
    std::unique_lock<std::mutex> lock(mover.mutex);
    mover.queued.erase(std::remove_if(mover.queued.begin(), mover.queued.end(),
                                      [data](const Range& range) { return range.data == data; }),
                       mover.queued.end());
    mover.changed.wait(lock, [&] { return mover.moving != data; });
}

} // namespace tablepages
} // namespace vvideo
