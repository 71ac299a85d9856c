#pragma once

namespace velmoratest {

// OpenCV runs the bodies of its parallel loops on oneTBB's workers, whose
// hand-offs (a stripe given to a worker, the loop's end back at the caller)
// go through atomics the ThreadSanitizer cannot see: every body that writes
// what the caller reads after the loop would look like a race. ThreadSanitizer
// builds of the test programs run OpenCV's loops on a pool of plain threads
// of their own instead, whose locks the detector sees, so a race in a body
// of ours is reported and the loop's own start and end are not. Other builds
// keep OpenCV's own back end. Call from main, before any loop runs.
void RunOpenCvLoopsOnSeenThreads();

// The name each of the pool's threads carries, so that a test can tell
// which back end ran a body.
constexpr const char* kSeenLoopThreadName = "seen-cv-loop";

} // namespace velmoratest
