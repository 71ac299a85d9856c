/*
 * Checks that CrashReporter::Install takes over the crash signals, the terminate handler and the
 * alternate signal stack, and that Uninstall gives back exactly what was there. The fixture first
 * puts recognisable sentinels in those places; a test then compares snapshots taken before and
 * after the calls. A recorder on the log hub collects the lines logged, so the tests also check
 * what is reported. The refusal tests point the data folder at an unusable place and expect an
 * error code with nothing changed.
 */
#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <mutex>

namespace {

// Built before main starts, so the sandbox exists ahead of the first test.
const velmoratest::SandboxHome g_home;

// The position in this list is the index into the handler, flag and saved action arrays. Those
// arrays and their loops use a plain 5, so a signal added here needs them changed as well.
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::mutex g_linesMutex;
QStringList g_lines;

// The prefix carries the error flag into the text, so comparing lines also compares their level.
void RecordLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.append(error ? QStringLiteral("ERROR: ") + text : text);
}

// The log hub keeps listeners for good, so one recorder serves every test.
QStringList TakeLines()
{
    // The initialiser of a local static runs once, on the first call. Lines logged before that
    // call are not recorded, which is why SetUp calls this function before anything else.
    static const bool registered = [] {
        LogHub::AddLogListener(&RecordLine);
        return true;
    }();
    (void)registered;
    std::lock_guard<std::mutex> lock(g_linesMutex);
    QStringList lines;
    // Swapping under the lock empties the shared list, so a call returns just the lines that came
    // in since the one before.
    lines.swap(g_lines);
    return lines;
}

// Only the addresses of the sentinels matter: they are compared, not called.
void SentinelHandler(int) {}
[[noreturn]] void SentinelTerminate()
{
    std::abort();
}
// Static storage keeps the stack valid for as long as the kernel may hold its address.
char g_sentinelStack[64 * 1024];

// The process's crash-related state, to see what Install changes and
// Uninstall puts back.
struct CrashState
{
    void* handlers[5] = {};
    int flags[5] = {};
    std::terminate_handler terminate = nullptr;
    void* stack = nullptr;
    int stackFlags = 0;

    static CrashState Read()
    {
        CrashState state;
        for (int i = 0; i < 5; ++i) {
            struct sigaction action = {};
            // A null new action makes this a pure query that changes nothing.
            sigaction(kCrashSignals[i], nullptr, &action);
            // The two handler fields may share storage, and SA_SIGINFO tells which of them is in
            // use.
            state.handlers[i] = (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                                                 : reinterpret_cast<void*>(action.sa_handler);
            state.flags[i] = action.sa_flags;
        }
        state.terminate = std::get_terminate();
        stack_t stack = {};
        sigaltstack(nullptr, &stack);
        state.stack = stack.ss_sp;
        state.stackFlags = stack.ss_flags;
        return state;
    }
};

// Puts sentinels in place of the test process's own handlers and stack, and
// the originals back at the end.
class CrashReporterInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the recorder if needed and drops lines left by an earlier test.
        TakeLines();
        for (int i = 0; i < 5; ++i) {
            struct sigaction sentinel = {};
            sentinel.sa_handler = &SentinelHandler;
            sigemptyset(&sentinel.sa_mask);
            ASSERT_EQ(sigaction(kCrashSignals[i], &sentinel, &m_originalActions[i]), 0);
        }
        m_originalTerminate = std::set_terminate(&SentinelTerminate);
        stack_t sentinelStack = {};
        sentinelStack.ss_sp = g_sentinelStack;
        sentinelStack.ss_size = sizeof g_sentinelStack;
        ASSERT_EQ(sigaltstack(&sentinelStack, &m_originalStack), 0);
    }

    void TearDown() override
    {
        // Must come before the originals go back. A test may end with the reporter installed, and
        // Uninstall then restores the sentinels it found; run last, it would put them over the
        // originals.
        CrashReporter::Uninstall();
        for (int i = 0; i < 5; ++i)
            sigaction(kCrashSignals[i], &m_originalActions[i], nullptr);
        std::set_terminate(m_originalTerminate);
        sigaltstack(&m_originalStack, nullptr);
    }

    struct sigaction m_originalActions[5];
    std::terminate_handler m_originalTerminate = nullptr;
    stack_t m_originalStack = {};
};

TEST_F(CrashReporterInstall, InstallsOnceAndUninstallPutsBackWhatWasThere)
{
    const CrashState before = CrashState::Read();
    // Proves that the sentinels are in place; otherwise the comparisons below could pass without
    // showing anything.
    ASSERT_EQ(before.handlers[0], reinterpret_cast<void*>(&SentinelHandler));

    ASSERT_EQ(CrashReporter::Install(), CrashReporter::kInstalled);
    EXPECT_TRUE(CrashReporter::IsInstalled());
    const CrashState installed = CrashState::Read();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(installed.handlers[i], before.handlers[i]) << kCrashSignals[i];
        // One handler is expected to serve all five signals.
        EXPECT_EQ(installed.handlers[i], installed.handlers[0]);
        // Without SA_ONSTACK the handler would run on the crashing thread's own stack, which has
        // no room left after a stack overflow.
        EXPECT_TRUE(installed.flags[i] & SA_ONSTACK) << kCrashSignals[i];
    }
    EXPECT_NE(installed.terminate, before.terminate);
    EXPECT_NE(installed.stack, before.stack);
    EXPECT_NE(installed.stack, nullptr);
    EXPECT_TRUE(QFileInfo(CrashReporter::CrashFolder()).isDir());
    EXPECT_EQ(CrashReporter::CrashFolder(), g_home.DataHome() + QStringLiteral("/Velmora/crashes"));

    // A second install must not take its own handlers for the previous ones.
    ASSERT_EQ(CrashReporter::Install(), CrashReporter::kInstalled);
    const CrashState again = CrashState::Read();
    EXPECT_EQ(again.handlers[0], installed.handlers[0]);
    EXPECT_EQ(again.stack, installed.stack);

    CrashReporter::Uninstall();
    EXPECT_FALSE(CrashReporter::IsInstalled());
    const CrashState after = CrashState::Read();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(after.handlers[i], before.handlers[i]) << kCrashSignals[i];
        EXPECT_EQ(after.flags[i], before.flags[i]) << kCrashSignals[i];
    }
    EXPECT_EQ(after.terminate, before.terminate);
    EXPECT_EQ(after.stack, before.stack);
    EXPECT_EQ(after.stackFlags, before.stackFlags);

    // A second uninstall must leave the restored handlers alone.
    CrashReporter::Uninstall();
    EXPECT_EQ(CrashState::Read().handlers[0], before.handlers[0]);

    // One line for each Install call, the repeated one included, and none for Uninstall.
    EXPECT_EQ(TakeLines(), QStringList({QStringLiteral("CrashReporter init succeeded"),
                                        QStringLiteral("CrashReporter init succeeded")}));
}

TEST_F(CrashReporterInstall, UninstallWithoutAnAlternateStackBeforeLeavesNone)
{
    // SS_DISABLE turns the sentinel stack off, so Install starts with no alternate stack and
    // Uninstall has to return to that state. TearDown still restores the stack that SetUp saved.
    stack_t disabled = {};
    disabled.ss_flags = SS_DISABLE;
    ASSERT_EQ(sigaltstack(&disabled, nullptr), 0);
    ASSERT_EQ(CrashReporter::Install(), CrashReporter::kInstalled);
    EXPECT_EQ(CrashState::Read().stackFlags & SS_DISABLE, 0);
    CrashReporter::Uninstall();
    EXPECT_TRUE(CrashState::Read().stackFlags & SS_DISABLE);
}

// Points the data folder somewhere else for one test.
class DataHomeOverride
{
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    // Nested overrides unwind correctly because locals are destroyed in reverse order.
    explicit DataHomeOverride(const QString& dataHome) : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    }
    ~DataHomeOverride() { qputenv("XDG_DATA_HOME", m_saved); }

private:
    QByteArray m_saved;
};

struct RefusalCase
{
    const char* name;
    // Makes the data folder unusable below root; returns the new data home.
    QString (*prepare)(const QString& root);
    const char* reason; // followed by the crash folder's path
};

// GoogleTest finds this by its name and uses it to show the parameter in messages.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// CrashReporterInstall already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class CrashReporterRefusal : public CrashReporterInstall, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(CrashReporterRefusal, Answers30LogsTheReasonAndInstallsNothing)
{
    // A folder per case keeps one case's blocking file out of the other's way.
    const QString root = g_home.Home() + QStringLiteral("/refusal-") + QString::fromLatin1(GetParam().name);
    ASSERT_TRUE(QDir().mkpath(root));
    const DataHomeOverride dataHome(GetParam().prepare(root));
    const CrashState before = CrashState::Read();

    EXPECT_EQ(CrashReporter::Install(), CrashReporter::kInstallRefused);

    EXPECT_FALSE(CrashReporter::IsInstalled());
    const CrashState after = CrashState::Read();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after.handlers[i], before.handlers[i]) << kCrashSignals[i];
    EXPECT_EQ(after.terminate, before.terminate);
    EXPECT_EQ(after.stack, before.stack);
    // The expected line has no ERROR prefix, so the refusal must arrive with the error flag off.
    // It must also be the only line.
    EXPECT_EQ(TakeLines(), QStringList(QStringLiteral("CrashReporter init error: ")
                                       + QString::fromLatin1(GetParam().reason)
                                       + CrashReporter::CrashFolder()));

    // Once the folder is usable again, installing works.
    const DataHomeOverride usable(root + QStringLiteral("/usable"));
    EXPECT_EQ(CrashReporter::Install(), CrashReporter::kInstalled);
}

// A plain file named Velmora prevents a folder of that name from being created. In the other case
// the 4100 letters alone exceed Linux's path limit of 4096 bytes, and the message must name the
// length as the reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrashReporterRefusal,
    ::testing::Values(
        RefusalCase{"file_in_the_way",
                    [](const QString& root) {
                        // The program's data folder is a plain file.
                        QFile blocker(root + QStringLiteral("/Velmora"));
                        // Opening for writing creates the file, and the destructor closes it.
                        blocker.open(QIODevice::WriteOnly);
                        return root;
                    },
                    "the crash folder cannot be created: "},
        RefusalCase{"path_too_long",
                    [](const QString& root) { return root + QStringLiteral("/") + QString(4100, QLatin1Char('d')); },
                    "the crash folder path is too long: "}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
