/*
 * Runs a helper program that crashes on purpose, once for each combination of crash and thread,
 * and examines what it leaves behind. Run starts the helper with its home and data folders inside
 * a temporary folder and waits for its end. The test then checks three things in turn: the signal
 * that ended the process, the log file, and the single crash note. The thread id read from the log
 * is looked up in the note, so the log has to be parsed first. The modes, line texts and line
 * counts must match those in the helper.
 */
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

struct CrashCase
{
    // Handed to the child as its first argument, with the thread as the second.
    const char* mode;
    const char* thread; // "worker" or "main"
    int signal;
    // Begins with a line break so that it matches only at the start of a line. It stops early
    // where the rest, such as a mapped address, differs from run to run.
    const char* signalLine;
    const char* causeLine; // null when the note names no cause
};

void PrintTo(const CrashCase& c, std::ostream* out)
{
    *out << c.mode << " on " << c.thread;
}

struct LogLine
{
    QString thread;
    QString text;
};

// An unreadable file gives empty content, which ParseWholeLines then reports as a log that does
// not end in a line break.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line must be whole: time, thread, level, text and "\r\n".
QList<LogLine> ParseWholeLines(const QByteArray& content)
{
    // For "12:34:56.789: 0x7f00: DEBUG: about to crash" the captures are "7f00", "DEBUG" and
    // "about to crash". The thread id loses its 0x here.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}: 0x([0-9a-f]+): (DEBUG|ERROR): (.*)$"));
    QList<LogLine> lines;
    EXPECT_TRUE(content.endsWith("\r\n")) << "the log ends inside a line";
    QList<QByteArray> raw = content.split('\n');
    // The final line break leaves an empty last piece after the split. Empty content also splits
    // into one piece, so there is something to remove even then.
    raw.removeLast();
    for (const QByteArray& line : raw) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line.left(line.size() - 1)));
        // A malformed line is reported but still added with empty fields, so the comparison of the
        // whole list runs as well.
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        lines.append({match.captured(1), match.captured(3)});
    }
    return lines;
}

class CrashingChild : public ::testing::TestWithParam<CrashCase>
{
protected:
    // Has to agree with the XDG_DATA_HOME that Run sets for the child.
    QString DataFolder() const { return QString::fromStdString(m_home.File("data")) + QStringLiteral("/Velmora"); }

    // Runs the child with its home in the temporary folder; false when it
    // did not end in time. pid receives its process id.
    bool Run(QProcess& child, qint64* pid)
    {
        // Starts from the full environment, so settings the child may need to load its libraries
        // survive; only the home and XDG folders are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(m_home.Path()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(m_home.File("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(m_home.File("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(m_home.File("cache")));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(CRASHING_CHILD_PATH),
                    {QString::fromLatin1(GetParam().mode), QString::fromLatin1(GetParam().thread)});
        if (!child.waitForStarted(30000))
            return false;
        *pid = child.processId();
        // Longer than the roughly 30 seconds (3000 waits of 10 ms) the child spends waiting for
        // its log line, so a child that gives up there can still end with its own exit code. The
        // process id is read before this wait because QProcess no longer gives it once the process
        // has ended.
        return child.waitForFinished(90000);
    }

    // GoogleTest builds a new fixture object for each test, so no case sees another's log or
    // notes.
    velmoratest::TempDir m_home;
};

TEST_P(CrashingChild, DiesWithItsSignalLeavingANoteAndAWholeLog)
{
    const CrashCase& c = GetParam();
    QProcess child;
    qint64 pid = 0;
    ASSERT_TRUE(Run(child, &pid)) << "the child did not start or hung";
    const QString childErrors = QString::fromLocal8Bit(child.readAllStandardError());
    // Checked before the number, because the number alone is ambiguous: 11 is SIGSEGV after a
    // crash, but kNoLogFile when the child exits by itself.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
        << "exit code " << child.exitCode() << ": " << childErrors.toStdString();
    // On a crash QProcess gives the terminating signal as the exit code.
    EXPECT_EQ(child.exitCode(), c.signal) << childErrors.toStdString();

    // The log: every line whole, and every line logged before the crash.
    const QList<LogLine> lines = ParseWholeLines(ReadAll(DataFolder() + QStringLiteral("/revidovuz_log.txt")));
    // Levels are not compared: the child logs every tenth line after the install as an error, and
    // only the texts count here.
    QStringList expected;
    for (int i = 0; i < 50; ++i)
        expected << QStringLiteral("before install %1").arg(i);
    expected << QStringLiteral("CrashReporter init succeeded");
    for (int i = 0; i < 50; ++i)
        expected << QStringLiteral("after install %1").arg(i);
    // Which handlers a library takes is its own affair (the OpenCL
    // compiler's LLVM takes every crash signal); the abort's must come back.
    const QString takenBack = QStringLiteral("CrashReporter | a library had put its own handler in place, taken back: ");
    // Converting one side to std::string compares the characters; two plain char pointers would
    // compare addresses.
    const bool underLibrary = c.mode == std::string("abort_under_library") ||
                              c.mode == std::string("abort_after_fusion_programs");
    // The handlers are taken back while the child prepares its crash, so this line comes after the
    // install lines and before "about to crash".
    if (underLibrary)
        expected << takenBack + QStringLiteral("SIGABRT");
    expected << QStringLiteral("about to crash");
    QStringList ordered;
    QString crashingThread;
    for (const LogLine& line : lines) {
        // The noise, and what the OpenCL layer says of its device.
        if (line.text.startsWith(QStringLiteral("noise ")) || line.text.startsWith(QStringLiteral("No OpenCL GPU")))
            continue;
        // The line may list several signals. One ending in "taken back: SIGSEGV SIGABRT" is
        // reduced to the SIGABRT form, so extra signals do no harm. A line without SIGABRT stays
        // as it is and makes the comparison fail.
        const bool abortTakenBack = line.text.startsWith(takenBack) && line.text.split(QLatin1Char(' ')).contains(
                                                                           QStringLiteral("SIGABRT"));
        ordered << (abortTakenBack ? takenBack + QStringLiteral("SIGABRT") : line.text);
        if (line.text == QStringLiteral("about to crash"))
            crashingThread = line.thread;
    }
    EXPECT_EQ(ordered, expected);
    ASSERT_FALSE(crashingThread.isEmpty());
    if (!lines.isEmpty()) {
        // Compares two yes-or-no answers, so it works in both directions: a main case must crash
        // on the thread that logged the first line, and a worker case must not.
        EXPECT_EQ(c.thread == std::string("main"), crashingThread == lines.first().thread);
    }

    // The note.
    const QDir crashes(DataFolder() + QStringLiteral("/crashes"));
    const QStringList notes = crashes.entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    // Exactly one note: none means the handler did not finish its work, and more would mean that
    // one crash was written twice.
    ASSERT_EQ(notes.size(), 1) << notes.join(QLatin1Char(' ')).toStdString();
    // The process id must be followed directly by the extension, so a name with a counter such as
    // -2 is rejected.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^crash-\\d{8}-\\d{6}-%1\\.txt$").arg(pid))
                    .match(notes.first())
                    .hasMatch())
        << notes.first().toStdString();
    const QString note = QString::fromUtf8(ReadAll(crashes.filePath(notes.first())));
    // The version and build are written out here, so this check has to change along with them.
    EXPECT_TRUE(note.startsWith(QStringLiteral("Velmora crash note\nProgram: Velmora\nVersion: 1.2.0\nBuild: 16\n")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QString::fromLatin1(c.signalLine))) << note.toStdString();
    if (c.causeLine) {
        EXPECT_TRUE(note.contains(QString::fromLatin1(c.causeLine))) << note.toStdString();
    } else {
        EXPECT_FALSE(note.contains(QStringLiteral("Cause:"))) << note.toStdString();
    }
    // The parser dropped the 0x, so it is added again here. Log and note must give the crashing
    // thread the same id, or a reader could not match the two.
    EXPECT_TRUE(note.contains(QStringLiteral("\nThread: 0x") + crashingThread + QStringLiteral(" (kernel id ")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("\nProcess: %1\n").arg(pid))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("\nLog file: ") + DataFolder() + QStringLiteral("/revidovuz_log.txt\n")))
        << note.toStdString();
    const int backtrace = note.indexOf(QStringLiteral("\nBacktrace:\n"));
    ASSERT_GE(backtrace, 0) << note.toStdString();
    // Counts the addresses after the heading, one for each frame, and accepts any backtrace with
    // at least three.
    EXPECT_GE(note.mid(backtrace).count(QStringLiteral("[0x")), 3) << note.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrashingChild,
    ::testing::Values(
        CrashCase{"segv", "worker", SIGSEGV, "\nSignal: 11 SIGSEGV (code 1, address 0x0)\n", nullptr},
        CrashCase{"bus", "worker", SIGBUS, "\nSignal: 7 SIGBUS (code 2, address 0x", nullptr},
        CrashCase{"fpe", "worker", SIGFPE, "\nSignal: 8 SIGFPE (code 1, address 0x", nullptr},
        CrashCase{"ill", "worker", SIGILL, "\nSignal: 4 SIGILL (code 2, address 0x", nullptr},
        CrashCase{"abort", "worker", SIGABRT, "\nSignal: 6 SIGABRT (code -6)\n", nullptr},
        CrashCase{"abort_under_library", "worker", SIGABRT, "\nSignal: 6 SIGABRT (code -6)\n", nullptr},
        // The compiler the build loads puts its own handlers over the
        // reporter's; the build takes them back before it returns.
        CrashCase{"abort_after_fusion_programs", "main", SIGABRT, "\nSignal: 6 SIGABRT (code -6)\n", nullptr},
        CrashCase{"heap", "worker", SIGABRT, "\nSignal: 6 SIGABRT (code -6)\n", nullptr},
        CrashCase{"throw", "worker", SIGABRT, "\nSignal: 6 SIGABRT (code -6)\n",
                  "\nCause: uncaught exception of type std::runtime_error: unhandled in worker\n"},
        // Only the alternate stack lets the handler run at all here.
        CrashCase{"overflow", "main", SIGSEGV, "\nSignal: 11 SIGSEGV (code ", nullptr},
        CrashCase{"segv", "main", SIGSEGV, "\nSignal: 11 SIGSEGV (code 1, address 0x0)\n", nullptr}),
    [](const ::testing::TestParamInfo<CrashCase>& info) {
        // Gives names such as segv_on_worker. The thread is needed because segv runs twice and
        // GoogleTest requires unique names.
        return std::string(info.param.mode) + "_on_" + info.param.thread;
    });

} // namespace
