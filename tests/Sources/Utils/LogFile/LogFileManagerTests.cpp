/*
 * These tests drive the process-wide LogFileManager through its public calls and then judge it by
 * the bytes left on disk. Most of them open a file in a temporary folder, send lines through
 * LogHub, call Close and parse the result with ParseLog, which also checks that each line is
 * whole. Reading comes after Close because lines are queued on their way to the file. The manager
 * is one shared instance, so the fixture closes it after each test. FormatLine and
 * SignalSafeDescriptor are static and are checked directly.
 */
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Threads/WaitUntil.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

// Being at namespace scope, it is constructed before main starts any test. The data folder test
// compares the paths that DataPaths returns with the folders of this object.
const velmoratest::SandboxHome g_home;

struct FormatCase
{
    QTime time;
    quintptr threadId;
    // UTF-8 bytes, decoded with fromUtf8 before the call, so the Cyrillic case does not depend on
    // the locale.
    const char* text;
    bool error;
    // The complete expected line, with its CR LF.
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. The thread id differs in each case and is enough to tell which one failed.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << "0x" << std::hex << c.threadId << (c.error ? " ERROR" : " DEBUG");
}

class LogLineFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(LogLineFormat, HasTimeThreadLevelTextAndCrLf)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(LogFileManager::FormatLine(c.time, c.threadId, QString::fromUtf8(c.text), c.error),
              QString::fromUtf8(c.line));
}

// The first case shows the padding: 9:05:03 and 7 ms becomes 09:05:03.007, while the id 0xabc gets
// no leading zeros. The last one shows that id 0 is written as 0x0 and that an empty text still
// leaves the space after the second colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogLineFormat,
    ::testing::Values(
        FormatCase{QTime(9, 5, 3, 7), 0xabc, "text", true, "09:05:03.007: 0xabc: ERROR: text\r\n"},
        FormatCase{QTime(23, 59, 59, 999), quintptr(0x7f00deadbeefULL), "строка ü", false,
                   "23:59:59.999: 0x7f00deadbeef: DEBUG: строка ü\r\n"},
        FormatCase{QTime(0, 0, 0, 0), 0, "", false, "00:00:00.000: 0x0: DEBUG: \r\n"}));

// One parsed line of the log file.
struct ParsedLine
{
    QString thread;
    QString level;
    QString text;
};

// A file that can't be opened gives the same empty array as an empty file, so callers that need
// the file to exist must check for content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Parses the file; every line must be whole and well formed.
std::vector<ParsedLine> ParseLog(const QString& path)
{
    // The id is captured without its 0x, lower case and without leading zeros, which is the form
    // CurrentThreadHex returns. An id of 0 does not match. The text group takes the rest of the
    // line, further colons included, so "Ошибка: ü" stays in one piece.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d{3}: 0x([1-9a-f][0-9a-f]*): (DEBUG|ERROR): (.*)$"));
    std::vector<ParsedLine> lines;
    const QByteArray content = ReadAll(path);
    if (content.isEmpty())
        return lines;
    // EXPECT is used in this function because the ASSERT macros return without a value and so need
    // a void function. A last line cut off in the middle fails here.
    EXPECT_TRUE(content.endsWith("\r\n"));
    QList<QByteArray> rawLines = content.split('\n');
    // Splitting "a\r\nb\r\n" at \n gives "a\r", "b\r" and "".
    rawLines.removeLast(); // the empty rest after the last line end
    for (const QByteArray& raw : rawLines) {
        EXPECT_TRUE(raw.endsWith('\r')) << raw.toStdString();
        const QString line = QString::fromUtf8(raw.left(raw.size() - 1));
        const QRegularExpressionMatch match = pattern.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        // A line that does not match is still added, with empty fields, so the number of lines
        // seen by the caller stays true.
        lines.push_back({match.captured(1), match.captured(2), match.captured(3)});
    }
    return lines;
}

// Must run on the thread whose id is wanted. Base 16 without a prefix, to compare directly with
// ParsedLine::thread.
QString CurrentThreadHex()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

// TearDown runs before the members are destroyed, so the log file is closed before its temporary
// folder goes. It also covers tests that an ASSERT ended early, which would otherwise leave their
// file open for the next test.
class LogFileTest : public ::testing::Test
{
protected:
    void TearDown() override { LogFileManager::Instance()->Close(); }

    QString Path(const char* name) const { return QString::fromStdString(m_dir.File(name)); }

    velmoratest::TempDir m_dir;
};

TEST_F(LogFileTest, ReplacesTheLastRunsFileAndWritesUtf8Lines)
{
    const QString path = Path("revidovuz_log.txt");
    {
        // The inner scope closes this handle before the manager opens the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("a line of the previous run\r\n");
    }
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    // No listener is registered here: after a successful Open, lines given to LogHub are expected
    // to reach the file by themselves.
    LogHub::Log(QStringLiteral("plain line"), false);
    LogHub::LogCString("Ошибка: ü", true);
    EXPECT_TRUE(LogFileManager::Instance()->Close());

    const QByteArray content = ReadAll(path);
    EXPECT_FALSE(content.contains("previous run"));
    EXPECT_TRUE(content.contains("Ошибка: ü\r\n"));
    const std::vector<ParsedLine> lines = ParseLog(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, QStringLiteral("DEBUG"));
    EXPECT_EQ(lines[0].text, QStringLiteral("plain line"));
    EXPECT_EQ(lines[1].level, QStringLiteral("ERROR"));
    EXPECT_EQ(lines[1].text, QStringLiteral("Ошибка: ü"));
    // The id in the line must be that of the thread that logged it, whichever thread does the
    // writing.
    EXPECT_EQ(lines[0].thread, CurrentThreadHex());
    EXPECT_EQ(lines[1].thread, CurrentThreadHex());
}

TEST_F(LogFileTest, TenThreadsWriteEveryLineOnceInTheirOwnOrder)
{
    const QString path = Path("threads.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    constexpr int kThreads = 10;
    constexpr int kLines = 1000;
    // Sized before the threads start. Each writer touches just its own element, and the elements
    // are read after join, so no lock is needed.
    std::vector<QString> threadIds(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &threadIds, &ready] {
            threadIds[size_t(t)] = CurrentThreadHex();
            ++ready;
            // Holds every writer until all ten have stored their id. As all are alive at that
            // moment, the ids must differ; a thread that ended early could have its id reused. It
            // also makes the writers log at the same time.
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kLines; ++i)
                LogHub::Log(QStringLiteral("thread %1 line %2").arg(t).arg(i), i % 7 == 0);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // Closed at once, usually with lines still queued: none may be lost.
    LogFileManager::Instance()->Close();

    std::map<QString, int> threadOfId;
    for (int t = 0; t < kThreads; ++t)
        threadOfId[threadIds[size_t(t)]] = t;
    // Two threads with one id would share a map entry and make the map smaller than ten.
    ASSERT_EQ(threadOfId.size(), size_t(kThreads));

    const std::vector<ParsedLine> lines = ParseLog(path);
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    static const QRegularExpression text(QStringLiteral("^thread (\\d+) line (\\d+)$"));
    for (const ParsedLine& line : lines) {
        const QRegularExpressionMatch match = text.match(line.text);
        ASSERT_TRUE(match.hasMatch()) << line.text.toStdString();
        const int t = match.captured(1).toInt();
        const int i = match.captured(2).toInt();
        // Checked before the lookup below, since operator[] would quietly add an unknown id as
        // thread 0.
        ASSERT_EQ(threadOfId.count(line.thread), 1u);
        EXPECT_EQ(threadOfId[line.thread], t);
        EXPECT_EQ(line.level, i % 7 == 0 ? QStringLiteral("ERROR") : QStringLiteral("DEBUG"));
        ASSERT_EQ(i, next[size_t(t)]) << "thread " << t;
        ++next[size_t(t)];
    }
}

TEST_F(LogFileTest, CloseWhileThreadsLogKeepsEveryAcceptedLineAndNothingAfter)
{
    const QString path = Path("closing.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    constexpr int kThreads = 10;
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    // Counts calls to Log that have returned. It goes on rising after Close, so it serves to time
    // the Close and not as the number of lines expected in the file.
    std::atomic<int> accepted{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &stop, &started, &accepted] {
            ++started;
            for (int i = 0; !stop.load(); ++i) {
                LogHub::Log(QStringLiteral("thread %1 line %2").arg(t).arg(i), false);
                ++accepted;
            }
        });
    }
    // Close comes while every writer is busy and lines have been accepted,
    // however slowly this machine lets the writers run.
    EXPECT_TRUE(velmoratest::WaitUntil([&] { return started.load() == kThreads && accepted.load() >= 10 * kThreads; },
                                       std::chrono::seconds(60)));
    LogFileManager::Instance()->Close();
    // Taken while the writers are still logging. The pause after it gives late lines time to reach
    // the file, where the comparison further down would show them.
    const QByteArray atClose = ReadAll(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.store(true);
    for (std::thread& writer : writers)
        writer.join();
    // The same rule for a line logged when no other thread is running.
    LogHub::Log(QStringLiteral("after close"), true);

    EXPECT_EQ(ReadAll(path), atClose);
    // Each thread's lines in the file are exactly its first n lines: a line
    // accepted before Close is never dropped, and none is written twice.
    std::vector<int> next(kThreads, 0);
    static const QRegularExpression text(QStringLiteral("^thread (\\d+) line (\\d+)$"));
    const std::vector<ParsedLine> lines = ParseLog(path);
    EXPECT_FALSE(lines.empty());
    for (const ParsedLine& line : lines) {
        const QRegularExpressionMatch match = text.match(line.text);
        ASSERT_TRUE(match.hasMatch()) << line.text.toStdString();
        const int t = match.captured(1).toInt();
        // Numbers must run 0, 1, 2 without a gap up to wherever Close cut the thread off. How far
        // each thread got is not fixed.
        ASSERT_EQ(match.captured(2).toInt(), next[size_t(t)]) << "thread " << t;
        ++next[size_t(t)];
    }
}

TEST_F(LogFileTest, CloseWritesABurstStillQueued)
{
    const QString path = Path("burst.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    // Far more lines than are likely to be on disk when Close is called, so Close has to finish
    // the queue before it returns.
    constexpr int kLines = 20000;
    for (int i = 0; i < kLines; ++i)
        LogHub::Log(QStringLiteral("burst %1").arg(i), false);
    LogFileManager::Instance()->Close();

    const std::vector<ParsedLine> lines = ParseLog(path);
    // An ASSERT, because the loop below indexes up to kLines.
    ASSERT_EQ(lines.size(), size_t(kLines));
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(lines[size_t(i)].text, QStringLiteral("burst %1").arg(i));
}

TEST_F(LogFileTest, ReopeningWritesEachLineOnceToTheNewFile)
{
    const QString first = Path("first.txt");
    const QString second = Path("second.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(first));
    LogHub::Log(QStringLiteral("to first"), false);
    LogFileManager::Instance()->Close();
    // Opening first.txt again empties it, so "to first" is gone. The next Open follows without a
    // Close and must move the log to second.txt by itself, leaving first.txt empty.
    ASSERT_TRUE(LogFileManager::Instance()->Open(first));
    ASSERT_TRUE(LogFileManager::Instance()->Open(second));
    LogHub::Log(QStringLiteral("to second"), false);
    LogFileManager::Instance()->Close();

    const std::vector<ParsedLine> firstLines = ParseLog(first);
    EXPECT_TRUE(firstLines.empty()) << "the second open starts a new file";
    const std::vector<ParsedLine> secondLines = ParseLog(second);
    ASSERT_EQ(secondLines.size(), 1u);
    EXPECT_EQ(secondLines[0].text, QStringLiteral("to second"));
}

TEST_F(LogFileTest, OpeningInAMissingFolderFailsAndCreatesNothing)
{
    const QString missing = Path("missing/sub/revidovuz_log.txt");
    EXPECT_FALSE(LogFileManager::Instance()->Open(missing));
    LogHub::Log(QStringLiteral("nowhere"), false);
    // Open must not create the folders of its path.
    EXPECT_FALSE(QDir(Path("missing")).exists());

    // A failed reopen reports false; its lines go nowhere, and the file it
    // replaced is closed.
    const QString good = Path("good.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(good));
    LogHub::Log(QStringLiteral("kept"), false);
    EXPECT_FALSE(LogFileManager::Instance()->Open(missing));
    LogHub::Log(QStringLiteral("dropped"), false);
    LogFileManager::Instance()->Close();
    const std::vector<ParsedLine> lines = ParseLog(good);
    for (const ParsedLine& line : lines)
        EXPECT_NE(line.text, QStringLiteral("dropped"));
}

TEST_F(LogFileTest, OpensTheLogFileOfTheDataFolder)
{
    // Stops the test before anything is created if the path lies outside the sandbox.
    ASSERT_TRUE(DataPaths::LogFile().startsWith(g_home.Home()));
    // Needed first, as Open fails when the folder is missing.
    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    ASSERT_TRUE(LogFileManager::Instance()->Open(DataPaths::LogFile()));
    LogHub::LogCString("->> VexaInitializer | Init", false);
    LogFileManager::Instance()->Close();

    // The path is put together here without DataPaths, so a change to the folder or file name
    // there shows up as a missing log.
    const std::vector<ParsedLine> lines = ParseLog(g_home.DataHome() + QStringLiteral("/Velmora/revidovuz_log.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("->> VexaInitializer | Init"));
}

TEST_F(LogFileTest, SignalSafeDescriptorIsTheOpenFileOnly)
{
    // -1 means that no file is open. This first check relies on TearDown having closed the file of
    // the test before.
    EXPECT_EQ(LogFileManager::SignalSafeDescriptor(), -1);
    const QString missing = Path("missing/revidovuz_log.txt");
    EXPECT_FALSE(LogFileManager::Instance()->Open(missing));
    EXPECT_EQ(LogFileManager::SignalSafeDescriptor(), -1);

    const QString path = Path("descriptor.txt");
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    const int descriptor = LogFileManager::SignalSafeDescriptor();
    ASSERT_GE(descriptor, 0);
    struct stat opened = {};
    struct stat named = {};
    ASSERT_EQ(fstat(descriptor, &opened), 0);
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &named), 0);
    // Device and inode together identify a file, so equal pairs prove that the descriptor belongs
    // to the file at this path and not to some other open file.
    EXPECT_EQ(opened.st_dev, named.st_dev);
    EXPECT_EQ(opened.st_ino, named.st_ino);
    EXPECT_EQ(fsync(descriptor), 0);

    // A failed reopen closes the file it replaced.
    EXPECT_FALSE(LogFileManager::Instance()->Open(missing));
    EXPECT_EQ(LogFileManager::SignalSafeDescriptor(), -1);
    ASSERT_TRUE(LogFileManager::Instance()->Open(path));
    EXPECT_GE(LogFileManager::SignalSafeDescriptor(), 0);
    LogFileManager::Instance()->Close();
    EXPECT_EQ(LogFileManager::SignalSafeDescriptor(), -1);
}

} // namespace
