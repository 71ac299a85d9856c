/*
 * Checks the process-wide LogHub: who hears a line, in which order, and what happens to progress,
 * disabling and late registration. Instances of the RecordLog and RecordProgress templates append
 * each call to shared lists under one mutex, and the tests read back the range of tags they own.
 * Listeners of earlier tests stay registered and keep recording, so tag ranges must not overlap
 * between tests. Each test registers its listeners in the first run and is skipped when repeated.
 */
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Listeners cannot be removed and the hub is process-wide, so every test
// registers listeners of its own (distinct instances of the templates below,
// told apart by their tag), once per process, and looks only at the calls
// carrying its tags.

namespace {

struct LogCall
{
    int tag;
    QString text;
    bool error;
};

struct ProgressCall
{
    int tag;
    float fraction;
    // The pointer itself is kept, without a copy of the text, so a test can check that the hub
    // passes on the very pointer it got. Callers must therefore pass text that outlives the test,
    // such as a literal.
    const char* text;
};

std::mutex g_callsMutex;
std::vector<LogCall> g_logCalls;
std::vector<ProgressCall> g_progressCalls;

// A listener is a plain function without a context argument, so the tag is built into the type:
// each value gives a function with its own address.
template <int Tag>
void RecordLog(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    g_logCalls.push_back({Tag, text, error});
}

template <int Tag>
void RecordProgress(float fraction, const char* text)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    g_progressCalls.push_back({Tag, fraction, text});
}

// Both ends are included. Returns a copy made under the lock, so it can be examined while other
// threads still record.
std::vector<LogCall> LogCallsTagged(int firstTag, int lastTag)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    std::vector<LogCall> calls;
    for (const LogCall& call : g_logCalls) {
        if (call.tag >= firstTag && call.tag <= lastTag)
            calls.push_back(call);
    }
    return calls;
}

std::vector<ProgressCall> ProgressCallsTagged(int firstTag, int lastTag)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    std::vector<ProgressCall> calls;
    for (const ProgressCall& call : g_progressCalls) {
        if (call.tag >= firstTag && call.tag <= lastTag)
            calls.push_back(call);
    }
    return calls;
}

class LogHubTest : public ::testing::Test
{
protected:
    // True the first time a test runs in this process (--gtest_repeat runs
    // it again, with its listeners still registered).
    static bool FirstRun(int& runs) { return ++runs == 1; }
};

std::vector<int> Tags(const std::vector<LogCall>& calls)
{
    std::vector<int> tags;
    for (const LogCall& call : calls)
        tags.push_back(call.tag);
    return tags;
}

TEST_F(LogHubTest, CallsLogListenersInRegistrationOrderAndTwiceWhenRegisteredTwice)
{
    // Static, so the count survives when the test is repeated in the same process.
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    LogHub::AddLogListener(&RecordLog<12>);
    LogHub::AddLogListener(&RecordLog<10>);
    LogHub::AddLogListener(&RecordLog<11>);
    LogHub::AddLogListener(&RecordLog<10>);
    // A null listener is ignored: the order below has no place for it.
    LogHub::AddLogListener(nullptr);

    LogHub::Log(QStringLiteral("first"), false);
    LogHub::LogCString("второй", true);
    LogHub::LogCString(nullptr, false);

    const std::vector<LogCall> calls = LogCallsTagged(10, 12);
    // Registered as 12, 10, 11, 10, so each line gives these four calls, and three lines give
    // twelve. The tags are deliberately not ascending, which would hide a hub that sorts its
    // listeners.
    ASSERT_EQ(Tags(calls), (std::vector<int>{12, 10, 11, 10, 12, 10, 11, 10, 12, 10, 11, 10}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].text, QStringLiteral("first"));
        EXPECT_FALSE(calls[i].error);
        EXPECT_EQ(calls[4 + i].text, QStringLiteral("второй"));
        EXPECT_TRUE(calls[4 + i].error);
        // A null C string is still handed out, as an empty text.
        EXPECT_TRUE(calls[8 + i].text.isEmpty());
        EXPECT_FALSE(calls[8 + i].error);
    }
}

TEST_F(LogHubTest, ProgressGoesToProgressListenersOnlyAndPercentIsClamped)
{
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    LogHub::AddProgressListener(&RecordProgress<20>);
    LogHub::AddProgressListener(&RecordProgress<21>);
    LogHub::AddLogListener(&RecordLog<22>);
    const char* label = "#Loading";

    LogHub::Progress(1.5f, label); // passed on unchanged
    EXPECT_TRUE(LogHub::ProgressPercent(150, label));
    // A null label is allowed and reaches the listeners as null.
    EXPECT_TRUE(LogHub::ProgressPercent(-5, nullptr));
    EXPECT_TRUE(LogHub::ProgressPercent(37, label));

    const std::vector<ProgressCall> calls = ProgressCallsTagged(20, 21);
    ASSERT_EQ(calls.size(), 8u);
    // Progress passes 1.5 through, while ProgressPercent limits to 0..100 and divides: 150 gives
    // 1.0, -5 gives 0.0 and 37 gives 0.37.
    const float expected[] = {1.5f, 1.0f, 0.0f, 0.37f};
    // Two listeners make two calls per report, so report i is at 2 * i for tag 20 and at 2 * i + 1
    // for tag 21.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[2 * i].tag, 20);
        EXPECT_EQ(calls[2 * i + 1].tag, 21);
        EXPECT_EQ(calls[2 * i].fraction, expected[i]);
        EXPECT_EQ(calls[2 * i + 1].fraction, expected[i]);
        // Compares addresses, not characters, as both sides are const char pointers.
        EXPECT_EQ(calls[2 * i].text, i == 2 ? nullptr : label);
    }
    EXPECT_TRUE(LogCallsTagged(22, 22).empty());
}

TEST_F(LogHubTest, DisableStopsLogLinesButNotProgress)
{
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    LogHub::AddLogListener(&RecordLog<30>);
    LogHub::AddProgressListener(&RecordProgress<31>);

    // The switch affects the whole process, so Enable must be reached before the test ends. No
    // ASSERT stands between the two, since an early return would silence the tests that follow.
    LogHub::Disable();
    LogHub::Log(QStringLiteral("dropped"), true);
    LogHub::LogCString("dropped too", false);
    LogHub::ProgressPercent(50, "#Saving");
    LogHub::Enable();
    LogHub::Log(QStringLiteral("after"), false);

    const std::vector<LogCall> lines = LogCallsTagged(30, 30);
    // One line and not three: what was logged while disabled is not delivered later either.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("after"));
    const std::vector<ProgressCall> progress = ProgressCallsTagged(31, 31);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].fraction, 0.5f);
}

// A listener that registers another one while a line is handed out: the new
// listener first hears the next line, and nothing deadlocks.
void RegisteringListener(const QString& text, bool)
{
    static std::atomic<bool> done{false};
    // The exchange lets just the first matching line register the listener; otherwise each further
    // match would add tag 41 again.
    if (text == QLatin1String("register now") && !done.exchange(true))
        LogHub::AddLogListener(&RecordLog<41>);
}

TEST_F(LogHubTest, ListenerRegisteredFromInsideAListenerHearsTheNextLine)
{
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    LogHub::AddLogListener(&RecordLog<40>);
    LogHub::AddLogListener(&RegisteringListener);

    LogHub::Log(QStringLiteral("register now"), false);
    LogHub::Log(QStringLiteral("next"), false);

    const std::vector<LogCall> calls = LogCallsTagged(40, 41);
    // The first line reaches 40 alone, though 41 was added during it. The second reaches 40 and
    // then 41.
    ASSERT_EQ(Tags(calls), (std::vector<int>{40, 40, 41}));
    EXPECT_EQ(calls[2].text, QStringLiteral("next"));
}

TEST_F(LogHubTest, RegistrationWhileOtherThreadsLogLosesNoLineOfAnEarlierListener)
{
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    LogHub::AddLogListener(&RecordLog<50>);
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::atomic<bool> start{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&start] {
            // The writers wait here so that the registrations below fall into the time they are
            // logging.
            while (!start.load()) {
            }
            for (int i = 0; i < kLines; ++i)
                LogHub::LogCString("busy", false);
        });
    }
    start.store(true);
    LogHub::AddLogListener(&RecordLog<51>);
    LogHub::AddLogListener(&RecordLog<52>);
    for (std::thread& writer : writers)
        writer.join();
    LogHub::Log(QStringLiteral("last"), false);

    const std::vector<LogCall> calls = LogCallsTagged(50, 52);
    size_t first = 0;
    size_t second = 0;
    size_t third = 0;
    for (const LogCall& call : calls) {
        first += call.tag == 50;
        second += call.tag == 51;
        third += call.tag == 52;
    }
    // Tag 50 was registered before any writer started, so it hears all 4 * 500 lines and the last
    // one, 2001 in total. How many the later two hear depends on timing.
    EXPECT_EQ(first, size_t(kThreads * kLines + 1));
    EXPECT_GE(second, third); // registered earlier, so it heard at least as much
    // The writers have ended, so "last" is delivered undisturbed and the listener registered last
    // records it at the very end.
    EXPECT_EQ(calls.back().tag, 52);
    EXPECT_EQ(calls.back().text, QStringLiteral("last"));
}

TEST_F(LogHubTest, LogTranslatedErrorTranslatesTheMessageAndKeepsThePrefixOfTheFirstCall)
{
    static int runs = 0;
    if (!FirstRun(runs))
        GTEST_SKIP() << "listeners are registered once per process";
    // Must live as long as the application object, which keeps a reference to argc.
    int argc = 1;
    char name[] = "test_Utils_LogHub";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LogHub::AddLogListener(&RecordLog<60>);

    // The first call fixes the prefix before any language is set.
    LogTranslatedError(QStringLiteral("#NoSuchKey"));
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    LogTranslatedError(QStringLiteral("Unknown error"));

    const std::vector<LogCall> calls = LogCallsTagged(60, 60);
    ASSERT_EQ(calls.size(), 2u);
    // A text without a translation comes through unchanged.
    EXPECT_EQ(calls[0].text, QStringLiteral("ERROR: #NoSuchKey"));
    EXPECT_TRUE(calls[0].error);
    // The message follows the new language, while "ERROR" stays as the first call left it. No
    // other call to LogTranslatedError may come earlier in this process with another language set.
    EXPECT_EQ(calls[1].text, QStringLiteral("ERROR: Неизвестная ошибка"));
    EXPECT_TRUE(calls[1].error);
}

} // namespace
