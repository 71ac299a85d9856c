/*
 * Checks the parts that make up a crash note: the conversion from Unix seconds to a UTC date, the
 * signal names, and the writing of the note file itself. The file tests share a fixture that fills
 * in a target and a set of facts; a test changes what it needs, calls WriteCrashNote and reads the
 * file back through the path it hands out. Expected texts are spelled out in full or in fragments
 * with their line breaks, so a change to the note's wording or line order has to be made here too.
 */
#include "Sources/Utils/CrashReporter/CrashNote.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

struct CalendarCase
{
    // Counted from 1970-01-01 00:00:00 UTC; negative values lie before it.
    long long seconds;
    vcrash::UtcTime time;
};

class UtcCalendar : public ::testing::TestWithParam<CalendarCase>
{
};

TEST_P(UtcCalendar, GivesTheDateAndTime)
{
    const vcrash::UtcTime time = vcrash::UtcFromUnixSeconds(GetParam().seconds);
    const vcrash::UtcTime& expected = GetParam().time;
    EXPECT_EQ(time.year, expected.year);
    EXPECT_EQ(time.month, expected.month);
    EXPECT_EQ(time.day, expected.day);
    EXPECT_EQ(time.hour, expected.hour);
    EXPECT_EQ(time.minute, expected.minute);
    EXPECT_EQ(time.second, expected.second);
}

// The values sit on the edges of the calendar. -1 must borrow through every field to reach
// 1969-12-31 23:59:59. 2000 is a leap year because 400 divides it, while 2100 is not, so
// 4107542400 is 1 March, 59 days (31 + 28) after the start of that year.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtcCalendar,
    ::testing::Values(CalendarCase{0, {1970, 1, 1, 0, 0, 0}},
                      CalendarCase{-1, {1969, 12, 31, 23, 59, 59}},
                      CalendarCase{951782400, {2000, 2, 29, 0, 0, 0}},
                      CalendarCase{1709251199, {2024, 2, 29, 23, 59, 59}},
                      CalendarCase{4107542400, {2100, 3, 1, 0, 0, 0}},
                      CalendarCase{253402300799, {9999, 12, 31, 23, 59, 59}}));

TEST(UtcCalendar, AgreesWithTheCLibraryOverTwoCenturies)
{
    // An odd step walks through every month, leap day and time of day.
    for (long long seconds = 0; seconds < 7258118400LL; seconds += 86400 * 3 + 3607) {
        // The step is 262807 seconds, three days plus 1:00:07, so the time of day shifts with each
        // pass. The loop ends before 2200-01-01 and so crosses 2100, which has no leap day.
        const time_t value = time_t(seconds);
        struct tm expected = {};
        ASSERT_NE(gmtime_r(&value, &expected), nullptr);
        const vcrash::UtcTime time = vcrash::UtcFromUnixSeconds(seconds);
        // struct tm counts years from 1900 and months from 0, hence the two corrections. ASSERT
        // stops at the first wrong value instead of reporting thousands.
        ASSERT_EQ(time.year, expected.tm_year + 1900LL) << seconds;
        ASSERT_EQ(time.month, expected.tm_mon + 1) << seconds;
        ASSERT_EQ(time.day, expected.tm_mday) << seconds;
        ASSERT_EQ(time.hour, expected.tm_hour) << seconds;
        ASSERT_EQ(time.minute, expected.tm_min) << seconds;
        ASSERT_EQ(time.second, expected.tm_sec) << seconds;
    }
}

TEST(SignalName, NamesTheCrashSignals)
{
    EXPECT_STREQ(vcrash::SignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(vcrash::SignalName(SIGBUS), "SIGBUS");
    EXPECT_STREQ(vcrash::SignalName(SIGFPE), "SIGFPE");
    EXPECT_STREQ(vcrash::SignalName(SIGILL), "SIGILL");
    EXPECT_STREQ(vcrash::SignalName(SIGABRT), "SIGABRT");
    // A signal outside the crash set gets the general word, not a null pointer.
    EXPECT_STREQ(vcrash::SignalName(SIGTERM), "signal");
}

// A file that cannot be opened gives an empty string, so the failure shows up in the caller's
// comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class CrashNoteFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::strcpy(m_target.folder, m_dir.Path().c_str());
        std::strcpy(m_target.logFile, "/data/Velmora/revidovuz_log.txt");
        std::strcpy(m_target.version, "1.2.0");
        std::strcpy(m_target.build, "16");
        m_facts.signal = SIGSEGV;
        m_facts.code = 1;
        m_facts.hasAddress = true;
        m_facts.address = 0x10;
        // The three ids differ so that a note which mixes them up cannot pass.
        m_facts.threadId = 0x7f00deadbeefULL;
        m_facts.kernelThreadId = 4243;
        m_facts.processId = 4242;
        // This is 2024-02-29 23:59:59 UTC, which the tests expect as 20240229-235959 in the file
        // name. The 7 milliseconds must be padded to .007 in the note.
        m_facts.unixSeconds = 1709251199;
        m_facts.milliseconds = 7;
    }

    velmoratest::TempDir m_dir;
    vcrash::CrashNoteTarget m_target;
    vcrash::CrashFacts m_facts;
};

TEST_F(CrashNoteFile, HoldsEveryFactInAnOwnerOnlyFileNamedByTimeAndProcess)
{
    vcrash::SignalSafeText path;
    ASSERT_TRUE(vcrash::WriteCrashNote(m_target, m_facts, false, &path));
    EXPECT_EQ(std::string(path.Data()), m_dir.File("crash-20240229-235959-4242.txt"));
    EXPECT_EQ(ReadFile(path.Data()),
              "Velmora crash note\n"
              "Program: Velmora\n"
              "Version: 1.2.0\n"
              "Build: 16\n"
              "Signal: 11 SIGSEGV (code 1, address 0x10)\n"
              "Thread: 0x7f00deadbeef (kernel id 4243)\n"
              "Process: 4242\n"
              "Time: 2024-02-29 23:59:59.007 UTC\n"
              "Log file: /data/Velmora/revidovuz_log.txt\n");
    struct stat info = {};
    ASSERT_EQ(stat(path.Data(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. 0600 lets the
    // owner read and write and gives nobody else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CrashNoteFile, NamesTheUncaughtExceptionOnOneLine)
{
    m_facts.signal = SIGABRT;
    m_facts.code = -6;
    // Without an address, the brackets after the signal hold the code alone.
    m_facts.hasAddress = false;
    m_facts.exceptionType = "std::runtime_error";
    // The line break must come out as a space, or the exception's text would spill into a line of
    // its own among the note's fields.
    m_facts.exceptionText = "first\nsecond";
    vcrash::SignalSafeText path;
    ASSERT_TRUE(vcrash::WriteCrashNote(m_target, m_facts, false, &path));
    const std::string note = ReadFile(path.Data());
    // The fragment runs from the signal line to the start of the thread line, so it also fixes the
    // place of the cause between them.
    EXPECT_NE(note.find("Signal: 6 SIGABRT (code -6)\n"
                        "Cause: uncaught exception of type std::runtime_error: first second\n"
                        "Thread: "),
              std::string::npos)
        << note;
}

TEST_F(CrashNoteFile, NeverOverwritesAnEarlierNote)
{
    vcrash::SignalSafeText first;
    vcrash::SignalSafeText second;
    ASSERT_TRUE(vcrash::WriteCrashNote(m_target, m_facts, false, &first));
    // Time and process id stay the same, so both notes want the same name and the second must move
    // on to the suffix -2. The changed signal tells the two contents apart.
    m_facts.signal = SIGBUS;
    ASSERT_TRUE(vcrash::WriteCrashNote(m_target, m_facts, false, &second));
    EXPECT_EQ(std::string(second.Data()), m_dir.File("crash-20240229-235959-4242-2.txt"));
    EXPECT_NE(ReadFile(first.Data()).find("SIGSEGV"), std::string::npos);
    EXPECT_NE(ReadFile(second.Data()).find("SIGBUS"), std::string::npos);
}

TEST_F(CrashNoteFile, AddsTheCallersBacktrace)
{
    vcrash::PrepareBacktrace();
    vcrash::SignalSafeText path;
    ASSERT_TRUE(vcrash::WriteCrashNote(m_target, m_facts, true, &path));
    const std::string note = ReadFile(path.Data());
    const size_t backtrace = note.find("Log file: /data/Velmora/revidovuz_log.txt\nBacktrace:\n");
    ASSERT_NE(backtrace, std::string::npos) << note;
    // At least a few frames, each on its own line with its address.
    const std::string frames = note.substr(backtrace);
    // The text counted starts at the log file line, so two of the five line breaks belong to that
    // line and the heading, which leaves at least three for frames.
    EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 5) << note;
    EXPECT_NE(frames.find("[0x"), std::string::npos) << note;
}

TEST_F(CrashNoteFile, FailsInAMissingFolder)
{
    // The folder is never created, and the writer is expected to report failure, not to create it.
    std::strcpy(m_target.folder, m_dir.File("missing").c_str());
    EXPECT_FALSE(vcrash::WriteCrashNote(m_target, m_facts, false));
}

} // namespace
