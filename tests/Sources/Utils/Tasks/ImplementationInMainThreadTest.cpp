/*
 * Checks that a task handed to the runner executes on the GUI thread whichever thread calls, and
 * that the caller gets its result back. A call from the GUI thread needs no event loop; a call
 * from another thread is served while the test thread pumps events. The worker tests therefore
 * pump until the workers report they are finished and join them after that.
 */
#include "Sources/Utils/Tasks/ImplementationInMainThread.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using vexathread::ImplementationInMainThread;
using vexathread::MakeTask;

// Runs the GUI thread's event loop until the condition holds or a generous
// deadline passes.
template <class Condition>
bool PumpUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(ImplementationInMainThread, OnTheGuiThreadRunsAtOnce)
{
    QThread* ranOn = nullptr;
    ImplementationInMainThread runner;
    const bool result = runner.Execute(MakeTask<bool>([&ranOn](int value) {
        ranOn = QThread::currentThread();
        return value == 7;
    }, 7));
    EXPECT_TRUE(result);
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_TRUE(ImplementationInMainThread::IsMainThread());
}

TEST(ImplementationInMainThread, WorkerWaitsForTheGuiThreadAndGetsTheResult)
{
    std::atomic<bool> finished{false};
    // Starts as true, so the later check passes only if the worker has stored false.
    std::atomic<bool> sawMainThreadFromWorker{true};
    QThread* ranOn = nullptr;
    QImage image;
    std::thread worker([&] {
        sawMainThreadFromWorker = ImplementationInMainThread::IsMainThread();
        ImplementationInMainThread runner;
        auto render = [&ranOn](int width, int height, bool opaque, QColor colour) {
            ranOn = QThread::currentThread();
            QImage made(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
            made.fill(colour);
            return made;
        };
        image = runner.Execute(MakeTask<QImage>(render, 4, 3, true, QColor(Qt::red)));
        finished = true;
    });
    // Joining first would block the GUI thread, which the worker's Execute is waiting for.
    EXPECT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_FALSE(sawMainThreadFromWorker.load());
    EXPECT_EQ(ranOn, qApp->thread());
    // image is a plain variable; the join orders the worker's write before this read.
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(Qt::red));
}

TEST(ImplementationInMainThread, ConcurrentCallsOnOneObjectEachGetTheirOwnResult)
{
    ImplementationInMainThread runner;
    constexpr int Workers = 4;
    constexpr int CallsEach = 25;
    std::atomic<int> finished{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < CallsEach; ++i) {
                // Unique to each call, since i stays below 1000: worker 2's call 7 expects 2007,
                // so a result delivered to another caller is counted as wrong.
                const int expected = w * 1000 + i;
                auto task = MakeTask<int>([](int value) { return value; }, expected);
                if (runner.Execute(task) != expected)
                    ++wrong;
            }
            ++finished;
        });
    }
    EXPECT_TRUE(PumpUntil([&] { return finished.load() == Workers; }));
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ImplementationInMainThread, NullTaskGivesTheDefaultResult)
{
    ImplementationInMainThread runner;
    // There is no task to run, so the expected value is bool's default, false.
    EXPECT_FALSE(runner.Execute(std::shared_ptr<vexathread::ITaskWithGet<bool>>()));
}

} // namespace
