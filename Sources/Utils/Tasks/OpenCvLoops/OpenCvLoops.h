#pragma once
// OpenCV's parallel loops (its filters', conversions' and cv::parallel_for_'s)
// run on the mesh engines' pool: OpenCV's own back end starts a thread per
// core of the machine, beside the pool, whose size the process's allowed
// cores set. A loop inside a pool chunk takes the pool's threads that are
// free, as any nested loop does.
namespace vexathread {

// From here on, for the process; once is enough, more are harmless.
void RunOpenCvLoopsOnPool();

} // namespace vexathread
