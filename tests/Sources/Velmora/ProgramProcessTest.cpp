// Starts the real program as a child process, each in its own home and
// temporary folder, and ends it with SIGTERM as a session would.
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// One sandboxed home shared by the instances of a test.
class Sandbox
{
public:
    Sandbox()
    {
        for (const char* folder : {"data", "config", "cache", "tmp", "runtime"})
            QDir().mkpath(Path(folder));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const char* sub) const { return QString::fromStdString(m_dir.File(sub)); }
    QString LogFile() const { return Path("data") + QStringLiteral("/Velmora/revidovuz_log.txt"); }

    QProcessEnvironment Environment(const char* platform) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(m_dir.Path()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Path("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        // The single-instance keys are files in the temporary folder: a
        // private one keeps parallel tests apart.
        environment.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        // In a sanitizer build the child's exit code must stay its own:
        // leaks are checked by the in-process runs, not here.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
        return environment;
    }

private:
    velmoratest::TempDir m_dir;
};

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child catches SIGTERM once main has installed its handler.
bool CatchesSigterm(qint64 pid)
{
    const QByteArray status = ReadAll(QStringLiteral("/proc/%1/status").arg(pid));
    const int at = status.indexOf("SigCgt:");
    if (at < 0)
        return false;
    const QByteArray mask = status.mid(at + 7, status.indexOf('\n', at) - at - 7).trimmed();
    return (mask.toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
}

class Program
{
public:
    Program(const Sandbox& sandbox, const char* platform)
    {
        m_process.setProcessEnvironment(sandbox.Environment(platform));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(VELMORA_PROGRAM), QStringList());
    }

    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool Started() { return m_process.waitForStarted(10000); }
    bool Running() const { return m_process.state() == QProcess::Running; }
    qint64 Pid() const { return m_process.processId(); }

    // SIGTERM until the program ends: each one also closes the dialog that
    // is open then. Answers the exit code, or -1000 when it did not end.
    int TerminateAndWait(int timeoutMs = 60000)
    {
        if (!WaitFor([this] { return !Running() || CatchesSigterm(Pid()); }, 20000))
            return -1000;
        QElapsedTimer timer;
        timer.start();
        while (Running() && timer.elapsed() < timeoutMs) {
            ::kill(static_cast<pid_t>(Pid()), SIGTERM);
            m_process.waitForFinished(300);
        }
        if (Running() || m_process.exitStatus() != QProcess::NormalExit)
            return -1000;
        return static_cast<signed char>(m_process.exitCode());
    }

    // Whether the program ended by that signal (within a minute).
    bool WaitForSignal(int signal)
    {
        if (!m_process.waitForFinished(60000))
            return false;
        // The exit code of a crash is the signal's number.
        return m_process.exitStatus() == QProcess::CrashExit && m_process.exitCode() == signal;
    }

    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

bool LogHolds(const Sandbox& sandbox, const char* line)
{
    return ReadAll(sandbox.LogFile()).contains(line);
}

ino_t Inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

// Under X the program gets through every check to its first question; a
// termination request then rejects every dialog, so start-up ends with the
// cancelled sign-in and the program with -1, having written each closing
// trace.
TEST(ProgramProcess, StartsUnderXAndEndsInOrderOnSigterm)
{
    if (!HasDisplay())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    for (const char* platform : {"xcb", "offscreen"}) {
        SCOPED_TRACE(platform);
        Sandbox sandbox;
        Program program(sandbox, platform);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return LogHolds(sandbox, "<<- VexaInitializer | InitImageProcLib"); }, 60000))
            << ReadAll(sandbox.LogFile()).toStdString();
        EXPECT_EQ(program.TerminateAndWait(), -1);
        const QByteArray log = ReadAll(sandbox.LogFile());
        EXPECT_TRUE(log.contains("Termination requested (signal 15)"));
        EXPECT_TRUE(log.contains("<<- VexaInitializer | SignIn"));
        EXPECT_TRUE(log.contains("<<- VexaInitializer | Init"));
        EXPECT_FALSE(log.contains("RenderSystem Check Failed"));
        // The image-processing engine came up complete with both processors
        // and logged the filter context's creation log.
        EXPECT_FALSE(log.contains("LibImProc")) << log.toStdString();
        EXPECT_TRUE(log.contains("OpenCL program creation log:"));
        EXPECT_FALSE(log.contains("Error. Can't create"));
    }
}

// Building the OpenCL programs at start-up loads the compiler, whose own
// crash handlers let an abort end the process without a note. Past that
// step an abort still leaves the note and ends the program with SIGABRT.
TEST(ProgramProcess, AnAbortAfterTheOpenClProgramsAreBuiltLeavesACrashNote)
{
    if (!HasDisplay())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    Sandbox sandbox;
    Program program(sandbox, "offscreen");
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitFor([&] { return LogHolds(sandbox, "<<- VexaInitializer | InitImageProcLib"); }, 60000))
        << ReadAll(sandbox.LogFile()).toStdString();
    ::kill(static_cast<pid_t>(program.Pid()), SIGABRT);
    EXPECT_TRUE(program.WaitForSignal(SIGABRT));
    const QDir crashes(sandbox.Path("data") + QStringLiteral("/Velmora/crashes"));
    const QStringList notes = crashes.entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    ASSERT_EQ(notes.size(), 1) << ReadAll(sandbox.LogFile()).toStdString();
    EXPECT_TRUE(ReadAll(crashes.filePath(notes.first())).contains("\nSignal: 6 SIGABRT"));
}

// The second process shows "#AppAlreadyRunning" and ends with -1; it opens
// no log file (the first one's stays) and writes no settings. After the
// first ends, by itself or killed, a new start runs normally.
TEST(ProgramProcess, SecondInstanceEndsWithMinusOneAndTheFirstKeepsRunning)
{
    if (!HasDisplay())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    Sandbox sandbox;
    auto first = std::make_unique<Program>(sandbox, "offscreen");
    ASSERT_TRUE(first->Started());
    ASSERT_TRUE(WaitFor([&] { return LogHolds(sandbox, "<<- VexaInitializer | ApplyLanguage"); }, 60000));
    const QString settingsFile = sandbox.Path("data") + QStringLiteral("/Velmora/usersettings.xml");
    const QByteArray settingsBefore = ReadAll(settingsFile);
    const QByteArray logStart = ReadAll(sandbox.LogFile()).left(200);
    const ino_t logInode = Inode(sandbox.LogFile());

    {
        Program second(sandbox, "offscreen");
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.TerminateAndWait(), -1);
    }
    EXPECT_TRUE(first->Running());
    EXPECT_EQ(ReadAll(sandbox.LogFile()).left(200), logStart);
    EXPECT_EQ(Inode(sandbox.LogFile()), logInode) << "the log file was made anew";
    EXPECT_EQ(ReadAll(settingsFile), settingsBefore);

    // A crashed first instance leaves its segment behind; it must not stop
    // the next start.
    first->Kill();
    first.reset();
    Program next(sandbox, "offscreen");
    ASSERT_TRUE(next.Started());
    EXPECT_TRUE(WaitFor([&] { return LogHolds(sandbox, "<<- VexaInitializer | LoadSettings"); }, 60000));
    EXPECT_EQ(next.TerminateAndWait(), -1);
}
