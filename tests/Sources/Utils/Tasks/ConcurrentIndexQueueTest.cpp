/*
 * Checks a queue of indices that holds each index once: pushing one again moves it to the end
 * asked for. Contents are read back by popping until the queue reports -1, so reading the order
 * also empties the queue. The table cases run on one thread, where the order is fixed; the last
 * test pushes from several threads, where just the set of indices is.
 */
#include "Sources/Utils/Tasks/ConcurrentIndexQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <thread>
#include <vector>

namespace {

std::vector<int32_t> Drain(ConcurrentIndexQueue& queue)
{
    std::vector<int32_t> items;
    for (int32_t index = queue.PopFront(); index != -1; index = queue.PopFront())
        items.push_back(index);
    return items;
}

struct PushStep
{
    int32_t index;
    bool toFront;
};

struct QueueCase
{
    const char* name;
    std::vector<PushStep> pushes;
    std::vector<int32_t> expected;
};

void PrintTo(const QueueCase& c, std::ostream* out)
{
    *out << c.name;
}

class QueueRules : public ::testing::TestWithParam<QueueCase>
{
};

TEST_P(QueueRules, PushKeepsEachIndexOnceAtItsNewPlace)
{
    ConcurrentIndexQueue queue;
    for (const PushStep& step : GetParam().pushes)
        queue.Push(step.index, step.toFront);
    EXPECT_EQ(Drain(queue), GetParam().expected);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.PopFront(), -1);
}

// In BackBackFront the queue goes 5, then 5 7, and the second push of 5 takes it from its place to
// the front, giving 5 7; a queue that kept duplicates would give 5 5 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueRules,
    ::testing::Values(QueueCase{"BackBackFront", {{5, false}, {7, false}, {5, true}}, {5, 7}},
                      QueueCase{"RepushToBackMovesIt", {{1, false}, {2, false}, {3, false}, {1, false}}, {2, 3, 1}},
                      QueueCase{"FrontPushesStack", {{1, true}, {2, true}, {3, true}}, {3, 2, 1}},
                      QueueCase{"SamePlaceTwice", {{4, false}, {4, false}}, {4}},
                      QueueCase{"Empty", {}, {}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

TEST(ConcurrentIndexQueue, RemoveAndClear)
{
    ConcurrentIndexQueue queue;
    queue.Push(1, false);
    queue.Push(2, false);
    queue.Push(3, false);
    queue.Remove(2);
    queue.Remove(9); // absent: nothing happens
    EXPECT_FALSE(queue.IsEmpty());
    EXPECT_EQ(Drain(queue), (std::vector<int32_t>{1, 3}));

    queue.Push(4, true);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.PopFront(), -1);
}

TEST(ConcurrentIndexQueue, ThreadsPushingTheSameIndicesLeaveEachOnce)
{
    ConcurrentIndexQueue queue;
    constexpr int Threads = 4;
    constexpr int Indices = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&queue, t] {
            // Each index gets two pushes to the front and two to the back: index 6 goes to the
            // front from threads 0 and 2, to the back from 1 and 3.
            for (int i = 0; i < Indices; ++i)
                queue.Push(i, (i + t) % 2 == 0);
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<int32_t> items = Drain(queue);
    // The order left depends on how the threads interleaved, so the items are sorted before
    // comparing.
    std::sort(items.begin(), items.end());
    ASSERT_EQ(items.size(), static_cast<size_t>(Indices));
    for (int i = 0; i < Indices; ++i)
        EXPECT_EQ(items[static_cast<size_t>(i)], i);
}

} // namespace
