#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// The ThreadSanitizer pass is only worth its time if it sees races in the
// studio's own code: in the GUI-side continuation of a task, in a queued
// call, in what a worker hands over, in a destructor Qt runs for us, on a
// thread of Qt's pool, in what an outside library does with our bytes. Each
// case runs a road once with a race in it, which must be reported, and once
// without, which must run clean: with the pass's suppressions, a report
// fails the child process. What the race detector's suites share.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

namespace racedetector {

#if defined(VELMORA_THREAD_SANITIZER)
constexpr bool kThreadSanitizerBuild = true;
#else
constexpr bool kThreadSanitizerBuild = false;
#endif

constexpr int kReported = 66;
const char* const kRaceReport = "WARNING: ThreadSanitizer: data race";

// What a worker hands to the GUI thread; plain fields, no lock. The races
// are on the number: the string's writes happen inside the standard
// library, which is not instrumented.
struct Cargo
{
    int value = 0;
    std::string text;
};

// Runs the GUI thread's events until done holds (or a generous limit).
template <class Done>
void PumpUntil(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class RaceDetector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!kThreadSanitizerBuild)
            GTEST_SKIP() << "not a ThreadSanitizer build";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child stops at its first report with a status of its own; the
        // pass's own options (its suppressions among them) are kept.
        const char* options = std::getenv("TSAN_OPTIONS");
        std::string child = options ? options : "";
        child += std::string(child.empty() ? "" : ":") + "halt_on_error=1:exitcode=" + std::to_string(kReported);
        setenv("TSAN_OPTIONS", child.c_str(), 1);
    }
};

// Runs the road in a child process: racy, it must end with a report; without
// the race, clean.
inline void ExpectReported(void (*road)(bool racy))
{
    EXPECT_EXIT(
        {
            road(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReported), kRaceReport);
}

// The same where the report must name the racy access's own frame: a road
// through an outside library whose own hand-offs the detector cannot see.
inline void ExpectReportedAt(void (*road)(bool racy), const std::string& frame)
{
    EXPECT_EXIT(
        {
            road(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReported), std::string(kRaceReport) + ".*" + frame);
}

inline void ExpectClean(void (*road)(bool racy))
{
    EXPECT_EXIT(
        {
            road(false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Where a racy road's two threads meet: the writer writes once the reader
// is about to read, the reader reads once the writer wrote. They meet by
// relaxed flags, which order nothing for the detector, so the write lands
// right before the read however the threads are scheduled. On the heap:
// the detector leaves out accesses to a stack variable of the reading
// thread that it judges to stay on that thread.
struct Meeting
{
    explicit Meeting(bool isRacy) : racy(isRacy) {}
    // On the reading side, right before the read.
    void BeforeRead()
    {
        if (!racy)
            return;
        reading.store(true, std::memory_order_relaxed);
        SpinUntil(wrote);
    }
    // On the writing side: the racy write.
    void WriteWhileRead(int value)
    {
        WhileRead([this, value] { cargo.value = value; });
    }
    template <class Write>
    void WhileRead(Write write)
    {
        SpinUntil(reading);
        write();
        wrote.store(true, std::memory_order_relaxed);
    }
    static void SpinUntil(const std::atomic<bool>& flag)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!flag.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }

    const bool racy;
    Cargo cargo;
    std::atomic<bool> reading{false};
    std::atomic<bool> wrote{false};
};

} // namespace racedetector
