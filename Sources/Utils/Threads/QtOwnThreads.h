#pragma once

namespace vexathread {

// In a ThreadSanitizer build, the detector stops recording the memory
// accesses of Qt's own worker threads from their start to their end: the
// network access manager's HTTP thread, the bearer thread, D-Bus, the
// file-info gatherer, the X event reader and the threads of Qt's global
// pool (its smooth image scaling and conversions; a task of ours that runs
// there, through QtConcurrent, is seen again within OurWorkOnQtsThread).
// They run only Qt's code, which is not instrumented and hands its buffers
// over through its own futexes; what the detector saw of them (the
// allocations and copies Qt makes through the C library) could only be
// reported as races of Qt with itself. Their locks and hand-offs
// still count, and every thread the studio starts is seen whole. Call once,
// before any such thread starts (first thing in main); elsewhere it does
// nothing.
void LeaveQtsOwnThreadsToQt();

// While it lives, the detector sees this thread's accesses again, on a
// thread of Qt's that LeaveQtsOwnThreadsToQt left to Qt: for a task of ours
// that Qt's global pool runs (QtConcurrent). Elsewhere it does nothing.
class OurWorkOnQtsThread
{
public:
    OurWorkOnQtsThread();
    ~OurWorkOnQtsThread();
    OurWorkOnQtsThread(const OurWorkOnQtsThread&) = delete;
    OurWorkOnQtsThread& operator=(const OurWorkOnQtsThread&) = delete;

private:
    [[maybe_unused]] bool m_wasLeft = false; // read only in a ThreadSanitizer build
};

} // namespace vexathread
