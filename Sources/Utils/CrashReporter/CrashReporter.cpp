#include "Sources/Utils/CrashReporter/CrashReporter.h"

#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/CrashReporter/CrashNote.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <typeinfo>

#include <cxxabi.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = int(sizeof kCrashSignals / sizeof kCrashSignals[0]);
// Room left after the folder for "/crash-YYYYMMDD-HHMMSS-<pid>-<n>.txt".
constexpr size_t kNoteNameRoom = 64;

// Static storage: it never moves or goes away, so a thread that still has it
// as its alternate stack after Uninstall on another thread stays valid.
// Generous, since backtrace() and the note run on it.
constexpr size_t kAlternateStackSize = 128 * 1024;
alignas(64) char g_alternateStack[kAlternateStackSize];

// Read by the handler; written only while none of our handlers is installed.
vcrash::CrashNoteTarget g_target;

std::mutex g_installMutex;
// Guarded by g_installMutex.
bool g_installed = false;
struct sigaction g_previousActions[kSignalCount];
stack_t g_previousStack;
pthread_t g_installingThread;

std::atomic<std::terminate_handler> g_previousTerminate{nullptr};
// The kernel id of the first thread that entered the handler; 0 before.
std::atomic<pid_t> g_crashingThread{0};
// Set by the terminate handler just before it aborts.
std::atomic<const char*> g_exceptionType{nullptr};
std::atomic<const char*> g_exceptionText{nullptr};

static_assert(std::atomic<pid_t>::is_always_lock_free, "read in the signal handler");
static_assert(std::atomic<const char*>::is_always_lock_free, "read in the signal handler");

void CopyText(char* target, size_t capacity, const QByteArray& text)
{
    const size_t size = std::min(size_t(text.size()), capacity - 1);
    std::memcpy(target, text.constData(), size);
    target[size] = '\0';
}

void ResetAndRaise(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The signal stays blocked while its handler runs, so it is delivered
    // with the default action as the handler returns: also a fault raised
    // by a process, where returning alone would let the program go on.
    ::raise(signal);
}

void OnCrashSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const pid_t self = ::gettid();
    pid_t first = 0;
    if (!g_crashingThread.compare_exchange_strong(first, self)) {
        // Another thread is writing its note and will end the process.
        if (first != self) {
            for (;;)
                ::pause();
        }
        // Entered again on the crashing thread: end without a second note.
        ResetAndRaise(signal);
        errno = savedErrno;
        return;
    }

    vcrash::CrashFacts facts;
    facts.signal = signal;
    if (info) {
        facts.code = info->si_code;
        // A positive code means the kernel raised it for an instruction.
        facts.hasAddress = info->si_code > 0 && signal != SIGABRT;
        facts.address = reinterpret_cast<unsigned long long>(info->si_addr);
    }
    if (signal == SIGABRT) {
        facts.exceptionType = g_exceptionType.load();
        facts.exceptionText = g_exceptionText.load();
    }
    facts.threadId = static_cast<unsigned long long>(::pthread_self());
    facts.kernelThreadId = self;
    facts.processId = ::getpid();
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    facts.unixSeconds = now.tv_sec;
    facts.milliseconds = int(now.tv_nsec / 1000000);
    vcrash::WriteCrashNote(g_target, facts, true);

    // Whatever the writer has written reaches the disk; its mutexes may be
    // held by this very thread, so it is not closed the ordinary way.
    const int logDescriptor = LogFileManager::SignalSafeDescriptor();
    if (logDescriptor >= 0)
        ::fsync(logDescriptor);

    ResetAndRaise(signal);
    errno = savedErrno;
}

[[noreturn]] void OnTerminate()
{
    // Not a signal handler yet: the exception's type and text are taken here
    // for the note the SIGABRT handler then writes.
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = -1;
        const char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        g_exceptionType.store(status == 0 && readable ? readable : type->name());
        try {
            throw;
        } catch (const std::exception& exception) {
            g_exceptionText.store(exception.what());
        } catch (...) {
        }
    }
    if (const std::terminate_handler previous = g_previousTerminate.load())
        previous();
    std::abort();
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Fills g_target; false with the reason when the folder cannot be used.
bool PrepareTarget(QString* reason)
{
    const QString folder = CrashReporter::CrashFolder();
    const QByteArray encodedFolder = QFile::encodeName(folder);
    if (size_t(encodedFolder.size()) + kNoteNameRoom >= vcrash::CrashNoteTarget::kPathCapacity) {
        *reason = QStringLiteral("the crash folder path is too long: ") + folder;
        return false;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        *reason = QStringLiteral("the crash folder cannot be created: ") + folder;
        return false;
    }
    if (::access(encodedFolder.constData(), W_OK | X_OK) != 0) {
        *reason = QStringLiteral("the crash folder is not writable: ") + folder;
        return false;
    }
    CopyText(g_target.folder, sizeof g_target.folder, encodedFolder);
    CopyText(g_target.logFile, sizeof g_target.logFile, QFile::encodeName(FixedDataPaths::LogFile()));
    CopyText(g_target.version, sizeof g_target.version, AppVersion::String().toUtf8());
    CopyText(g_target.build, sizeof g_target.build, AppVersion::Build().toUtf8());
    return true;
}

void RestoreActions(int count)
{
    for (int i = 0; i < count; ++i)
        ::sigaction(kCrashSignals[i], &g_previousActions[i], nullptr);
}

struct sigaction CrashAction()
{
    struct sigaction action = {};
    action.sa_sigaction = &OnCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault inside the handler then ends the process at once instead of
    // entering it again.
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    return action;
}

bool InstallHandlers(QString* reason)
{
    // backtrace() loads the unwinder on first use, which allocates: never
    // let that happen inside the handler.
    vcrash::PrepareBacktrace();

    stack_t stack = {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = kAlternateStackSize;
    if (::sigaltstack(&stack, &g_previousStack) != 0) {
        *reason = QStringLiteral("the alternate signal stack cannot be set: ") + ErrorText(errno);
        return false;
    }

    const struct sigaction action = CrashAction();
    for (int i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kCrashSignals[i], &action, &g_previousActions[i]) != 0) {
            const int error = errno;
            RestoreActions(i);
            ::sigaltstack(&g_previousStack, nullptr);
            *reason = QStringLiteral("the handler of %1 cannot be installed: ")
                          .arg(QString::fromLatin1(vcrash::SignalName(kCrashSignals[i])))
                      + ErrorText(error);
            return false;
        }
    }
    g_previousTerminate.store(std::set_terminate(&OnTerminate));
    g_installingThread = ::pthread_self();
    return true;
}

} // namespace

int CrashReporter::Install()
{
    std::lock_guard<std::mutex> lock(g_installMutex);
    if (!g_installed) {
        QString reason;
        if (!PrepareTarget(&reason) || !InstallHandlers(&reason)) {
            LogHub::Log(QStringLiteral("CrashReporter init error: ") + reason, false);
            return kInstallRefused;
        }
        g_installed = true;
    }
    LogHub::LogCString("CrashReporter init succeeded", false);
    return kInstalled;
}

void CrashReporter::Uninstall()
{
    std::lock_guard<std::mutex> lock(g_installMutex);
    if (!g_installed)
        return;
    std::set_terminate(g_previousTerminate.load());
    RestoreActions(kSignalCount);
    if (::pthread_equal(::pthread_self(), g_installingThread)) {
        stack_t current = {};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == g_alternateStack)
            ::sigaltstack(&g_previousStack, nullptr);
    }
    g_installed = false;
}

void CrashReporter::Reassert()
{
    QStringList taken;
    {
        std::lock_guard<std::mutex> lock(g_installMutex);
        if (!g_installed)
            return;
        const struct sigaction action = CrashAction();
        for (int signal : kCrashSignals) {
            struct sigaction current = {};
            if (::sigaction(signal, nullptr, &current) != 0)
                continue;
            if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == &OnCrashSignal)
                continue;
            if (::sigaction(signal, &action, nullptr) == 0)
                taken << QString::fromLatin1(vcrash::SignalName(signal));
        }
    }
    if (!taken.isEmpty())
        LogHub::Log(QStringLiteral("CrashReporter | a library had put its own handler in place, taken back: ") +
                        taken.join(QLatin1Char(' ')),
                    false);
}

bool CrashReporter::IsInstalled()
{
    std::lock_guard<std::mutex> lock(g_installMutex);
    return g_installed;
}

QString CrashReporter::CrashFolder()
{
    return FixedDataPaths::DataRoot(QStringLiteral("crashes"));
}
