// Holds let go on the application's thread once there is no application:
// the road of a worker that tells its owner while the program ends.
#include "Sources/Utils/Threads/QueuedCall.h"

#include "tests/Sources/Utils/Threads/ReleaseWatch.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// With the application gone, no thread is left to hand the hold to, and
// letting go of it on the worker might destroy the worker's own owner: it
// is kept until the process ends.
TEST(ReleaseOnApplicationThreadWithoutApplication, AWorkersLastHoldIsKeptOnceTheApplicationHasGone)
{
    {
        int argc = 1;
        char name[] = "QueuedCallWithoutApplication";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
    }
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::atomic<QThread*> destroyedOn{nullptr};
    auto held = std::make_shared<velmoratest::ReleaseWatch>(destroyedOn);
    const std::weak_ptr<velmoratest::ReleaseWatch> watched = held;
    std::thread worker([held = std::move(held)]() mutable { vexathread::ReleaseOnApplicationThread(std::move(held)); });
    worker.join();
    EXPECT_EQ(destroyedOn.load(), nullptr);
    EXPECT_FALSE(watched.expired());
}

} // namespace
