#pragma once

#include "Sources/Utils/CrashReporter/SignalSafeText.h"

#include <cstddef>

namespace vcrash {

// What the crash handler knows of one crash.
struct CrashFacts
{
    int signal = 0;
    int code = 0; // si_code
    // Set for faults the kernel raised at an address (never for a signal
    // sent by a process, whose address field means nothing).
    bool hasAddress = false;
    unsigned long long address = 0;
    // Why the program aborted, when it knows (an uncaught exception); null
    // otherwise. The type and the exception's own text.
    const char* exceptionType = nullptr;
    const char* exceptionText = nullptr;
    // The thread as the log file names it (pthread id) and the kernel's id.
    unsigned long long threadId = 0;
    long long kernelThreadId = 0;
    long long processId = 0;
    long long unixSeconds = 0;
    int milliseconds = 0;
};

// Where notes go and what they name, filled before any handler is installed
// because the handler itself cannot build paths or convert text.
struct CrashNoteTarget
{
    static constexpr size_t kPathCapacity = 4096;
    char folder[kPathCapacity] = {};
    char logFile[kPathCapacity] = {};
    char version[64] = {};
    char build[64] = {};
};

// Calendar date and time in UTC of seconds since 1970-01-01 00:00:00 UTC,
// computed without the C library (whose time zone code takes locks).
struct UtcTime
{
    long long year;
    int month; // 1..12
    int day;   // 1..31
    int hour;
    int minute;
    int second;
};
UtcTime UtcFromUnixSeconds(long long seconds);

// "SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"; "signal" for others.
const char* SignalName(int signal);

// Loads what backtrace() needs on its first use (the unwinder library, which
// allocates); run it once outside any signal handler.
void PrepareBacktrace();

// Creates the owner-only file "crash-YYYYMMDD-HHMMSS-<pid>.txt" in the
// target folder (with "-2", "-3", ... before ".txt" when the name is taken)
// and writes the note into it: program, version, build, signal, cause,
// thread, process, time and log file; withBacktrace adds the calling
// thread's backtrace. Async-signal-safe once PrepareBacktrace has run. The
// note's path is put in pathOut when given. False when no file was written.
bool WriteCrashNote(const CrashNoteTarget& target, const CrashFacts& facts, bool withBacktrace,
                    SignalSafeText* pathOut = nullptr);

} // namespace vcrash
