#pragma once

// Crash reporting as the program runs it: the reporter installed, and its
// handlers taken back right after every step that loads a library which
// puts its own in their place (each OpenCL program build, on whichever
// thread it runs), so an abort just after such a step still leaves a note.
namespace programcrash {

// Installs the reporter and the take-back after library loads; answers
// CrashReporter::Install's status (the take-back only follows an install).
int Start();

} // namespace programcrash
