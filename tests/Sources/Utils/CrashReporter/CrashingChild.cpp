// A program that logs through the log file, installs the crash reporter as
// the studio does and then crashes the way its argument names. Run by the
// crash suite with its data folder pointed at a temporary folder.

#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Velmora/Entry/CrashReporting/ProgramCrashReporting.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kLinesBeforeInstall = 50;
constexpr int kLinesAfterInstall = 50;

enum ExitCode { kBadArguments = 10, kNoLogFile, kNotInstalled, kLineNeverWritten, kSurvived, kNoFusionPrograms };

volatile bool g_neverTrue = false;

// Waits until the writer has put the line into the file, so the parent can
// demand it; the writer thread works on while this thread waits.
void LogAndWaitUntilWritten(const QString& line)
{
    LogHub::Log(line, false);
    QFile file(FixedDataPaths::LogFile());
    for (int attempt = 0; attempt < 3000; ++attempt) {
        if (file.open(QIODevice::ReadOnly)) {
            const bool written = file.readAll().contains(line.toUtf8() + "\r\n");
            file.close();
            if (written)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::_Exit(kLineNeverWritten);
}

// Undefined behaviour on purpose: the sanitizers must not turn it into
// their own report, the crash handler has to see the real signal.
__attribute__((no_sanitize("undefined"), noinline)) void WriteThroughNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 42;
}

__attribute__((no_sanitize("undefined"), noinline)) void DivideByZero()
{
    // Both unknown, or the compiler answers 1 / x without dividing.
    volatile int dividend = 1;
    volatile int zero = 0;
    volatile int result = dividend / zero;
    (void)result;
}

// A page of a file that was cut short: touching it raises SIGBUS.
__attribute__((noinline)) void TouchTruncatedMapping()
{
    const QByteArray path = QFile::encodeName(FixedDataPaths::DataRoot(QStringLiteral("truncated.bin")));
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (descriptor < 0 || ::ftruncate(descriptor, page) != 0)
        std::_Exit(kSurvived);
    void* mapping = ::mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (mapping == MAP_FAILED || ::ftruncate(descriptor, 0) != 0)
        std::_Exit(kSurvived);
    static_cast<volatile char*>(mapping)[0] = 1;
}

// Overwrites the header of the next heap block, as a buffer overrun does,
// and frees that block: the C library sees the damage and aborts while its
// heap is unusable, so the handler must get by without it.
__attribute__((no_sanitize("address", "undefined"), noinline)) void CorruptTheHeap()
{
    char* volatile block = static_cast<char*>(std::malloc(64));
    char* volatile next = static_cast<char*>(std::malloc(64));
    for (size_t i = 0; i < 64 + 16; ++i)
        static_cast<volatile char*>(block)[i] = char(0xAB);
    std::free(next);
}

__attribute__((noinline)) int Recurse(volatile char* previous, int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    frame[sizeof frame - 1] = previous ? previous[0] : 0;
    if (g_neverTrue)
        return frame[1];
    return Recurse(frame, depth + 1) + frame[512];
}

// What the OpenCL compiler's LLVM does when it first compiles: its own
// handler over ours, which on a signal puts the earlier handler back and
// returns. For an abort glibc then raises again with the default action, so
// without the reporter taking its handler back no note would be written.
struct sigaction g_beforeLibrary;

void LibraryHandler(int)
{
    ::sigaction(SIGABRT, &g_beforeLibrary, nullptr);
}

void InstallLibraryHandler()
{
    struct sigaction library = {};
    library.sa_handler = &LibraryHandler;
    sigemptyset(&library.sa_mask);
    ::sigaction(SIGABRT, &library, &g_beforeLibrary);
}

// What happens on the crashing thread before the crash: its lines are
// logged before "about to crash" is, so waiting for that line to be written
// waits for them too (the log has its own writer thread, and a crash loses
// what it had not written yet).
void PrepareFor(const char* mode)
{
    if (!std::strcmp(mode, "abort_under_library")) {
        InstallLibraryHandler();
        CrashReporter::Reassert();
    }
    // As a depth-camera screen first opens: the fusion programs built from
    // their packed sources (the shipped setting) on the OpenCL device, which
    // loads its compiler. Nothing else takes the handlers back here.
    if (!std::strcmp(mode, "abort_after_fusion_programs")) {
        CLUtils*& cl = CLUtils::Handle();
        if (!LoadBuiltInDefaults() || !InitCLUtils(cl) || !cl->LoadProgramsFromPackedSources())
            std::_Exit(kNoFusionPrograms);
    }
}

std::function<void()> CrashOf(const char* mode)
{
    if (!std::strcmp(mode, "segv"))
        return [] { WriteThroughNull(); };
    if (!std::strcmp(mode, "bus"))
        return [] { TouchTruncatedMapping(); };
    if (!std::strcmp(mode, "fpe"))
        return [] { DivideByZero(); };
    if (!std::strcmp(mode, "ill"))
        return [] { __builtin_trap(); };
    if (!std::strcmp(mode, "abort"))
        return [] { std::abort(); };
    if (!std::strcmp(mode, "abort_under_library") || !std::strcmp(mode, "abort_after_fusion_programs"))
        return [] { std::abort(); };
    if (!std::strcmp(mode, "heap"))
        return [] { CorruptTheHeap(); };
    if (!std::strcmp(mode, "throw"))
        return [] { throw std::runtime_error("unhandled in worker"); };
    if (!std::strcmp(mode, "overflow"))
        return [] { Recurse(nullptr, 0); };
    return nullptr;
}

} // namespace

// Usage: <mode> worker|main
int main(int argc, char** argv)
{
    // The parent reads the exit signal and the note; a core file is noise.
    ::prctl(PR_SET_DUMPABLE, 0);
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    if (argc != 3)
        return kBadArguments;
    const std::function<void()> crash = CrashOf(argv[1]);
    const bool onWorker = !std::strcmp(argv[2], "worker");
    if (!crash || (!onWorker && std::strcmp(argv[2], "main")))
        return kBadArguments;

    QDir().mkpath(FixedDataPaths::DataRoot());
    if (!LogFileManager::Instance()->Open(FixedDataPaths::LogFile()))
        return kNoLogFile;
    for (int i = 0; i < kLinesBeforeInstall; ++i)
        LogHub::Log(QStringLiteral("before install %1").arg(i), false);
    if (programcrash::Start() != CrashReporter::kInstalled)
        return kNotInstalled;
    for (int i = 0; i < kLinesAfterInstall; ++i)
        LogHub::Log(QStringLiteral("after install %1").arg(i), i % 10 == 0);

    // Keeps the writer busy while the crash happens.
    std::thread noise([] {
        for (int i = 0;; ++i) {
            LogHub::Log(QStringLiteral("noise %1").arg(i), false);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    noise.detach();

    const char* mode = argv[1];
    const auto crashHere = [&crash, mode] {
        PrepareFor(mode);
        LogAndWaitUntilWritten(QStringLiteral("about to crash"));
        crash();
    };
    if (onWorker)
        std::thread(crashHere).join();
    else
        crashHere();
    return kSurvived;
}
