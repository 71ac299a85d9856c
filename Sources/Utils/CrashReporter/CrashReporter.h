#pragma once

#include <QString>

// Crash reporting for the whole process. Once installed, a crash signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, also through std::terminate) on
// any thread writes a crash note into the folder "crashes" of the data
// folder, syncs the log file to disk, and re-raises the signal with its
// default action, so the process still ends with that signal. Nothing is
// sent anywhere. The handler is async-signal-safe: it allocates nothing and
// takes no lock, so a crash inside the allocator or the log writer is
// reported too.
//
// The installing thread gets an alternate signal stack, so a stack overflow
// there (the GUI thread) is reported as well; on another thread a stack
// overflow ends the process without a note.
class CrashReporter
{
public:
    static constexpr int kInstalled = 0;
    static constexpr int kInstallRefused = 30;

    // Prepares the crash folder and installs the handlers. Logs "CrashReporter
    // init succeeded" and answers kInstalled, or logs "CrashReporter init
    // error: " with the reason and answers kInstallRefused, leaving nothing
    // installed. Installing again while installed changes nothing.
    static int Install();

    // Puts back the signal handlers, terminate handler and alternate signal
    // stack that were in place before Install. Call it on the thread that
    // installed (the alternate stack belongs to that thread). Nothing happens
    // when not installed.
    static void Uninstall();

    // Libraries may put their own crash handlers over these after Install
    // (the OpenCL compiler's LLVM does when it first compiles, and its
    // handler lets an abort end the process without a note): puts this
    // reporter's handlers back where another has taken their place, and logs
    // which. Nothing happens when not installed. Any thread.
    static void Reassert();

    static bool IsInstalled();

    // The folder crash notes are written to (in the data folder).
    static QString CrashFolder();
};
