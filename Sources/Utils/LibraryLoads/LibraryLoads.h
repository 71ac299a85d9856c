#pragma once

// Steps that may load an outside library which puts process-wide handlers
// of its own in place report here that they ran: an OpenCL program build
// loads the device's compiler, whose LLVM installs its crash handlers over
// the process's. The program installs what must follow such a step at
// start-up (the crash reporter takes its handlers back); until then, and in
// programs that install nothing, a report does nothing.
namespace libraryloads {

using FollowUp = void (*)();

// Null removes it. Any thread.
void SetFollowUp(FollowUp followUp);
// Runs the follow-up on the calling thread, at once. Any thread.
void Loaded();

} // namespace libraryloads
