// The look-ahead thread's shared range: every index is worked exactly once,
// whoever takes it, and Finish returns only when all are done.
#include "Sources/Mesh/GraphCut/SharedRangeWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using graphcut::SharedRangeWorker;

TEST(SharedRangeWorker, EveryIndexIsWorkedOnceBeforeFinishReturns)
{
    SharedRangeWorker worker;
    // Ranges the caller finishes at once (the thread may not have run), an
    // empty one, ones shorter than a chunk and ones of many chunks.
    for (size_t count : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(65), size_t(5000), size_t(100000)}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> hits(count);
            worker.Post(count, [&hits](size_t begin, size_t end) {
                for (size_t k = begin; k < end; ++k)
                    hits[k].fetch_add(1, std::memory_order_relaxed);
            });
            if (round % 2)
                std::this_thread::yield(); // give the thread a chance to take some
            worker.Finish();
            size_t wrong = 0;
            for (const std::atomic<int>& h : hits)
                wrong += h.load() != 1 ? 1 : 0;
            ASSERT_EQ(wrong, 0u) << count << " round " << round;
        }
    }
}
