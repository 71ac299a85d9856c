#pragma once

#include <opencv2/core/mat.hpp>

#include <functional>
#include <utility>
#include <vector>

// The steps shared by the rotation cycle finder and the video loop detector:
// one turn of a turntable video is bounded by where steady turning begins and
// ends (dense optical flow), closed where the start frame is seen again (ORB
// descriptor matching), its seam moved to where start and end frames differ
// least, and its direction told by the flow between evenly spaced frames.
//
// Frames are 8-bit single-channel matrices of one size; the OpenCV operations
// throw cv::Exception for anything else, and these steps let it pass.
namespace vcv {

// Frame by index, 0 <= index < the count the step is given.
using FrameAt = std::function<cv::Mat(int index)>;
// Called with the step's loop index before each step of its loop; the
// caller decides which indices it reports as progress. May be empty.
using StepHook = std::function<void(int index)>;

// How many frames the motion-start and motion-end searches look at.
constexpr int SearchWindow = 300;
// A descriptor match counts when its Hamming distance is below this.
constexpr int HammingLimit = 10;

struct FlowMagnitudeSums
{
    double x = 0.0;
    double y = 0.0;
};

// Sums of |dx| and |dy| of the dense flow from reference to other.
FlowMagnitudeSums FlowMagnitudes(const cv::Mat& reference, const cv::Mat& other);

// The first frame of steady turning: the reference frame of the first of
// 40 consecutive triples whose flow magnitudes rise by more than 600 each;
// -1 when none completes within the window. Progress gets cur / window at
// every 10th frame.
int FindMotionStart(const FrameAt& frames, int count, int window, const std::function<void(double)>& progress);
// The last frame of steady turning, searched backwards in the same way; the
// last frame when no run completes within the window, 0 when the search
// reaches the first frame. Progress gets step / window at every 10th step.
int FindMotionEnd(const FrameAt& frames, int count, int window, const std::function<void(double)>& progress);

// Pixels that still differ after thresholding the absolute difference at 35
// and eroding with a 2 x 2 rectangle.
int DifferenceCount(const cv::Mat& one, const cv::Mat& other);

// (match count, frame) for every frame from first to l - 1 against frame
// start. The hook gets each frame index m before its descriptors are made.
std::vector<std::pair<int, int>> MatchEndCandidates(const FrameAt& frames, int start, int first, int l,
                                                    const StepHook& beforeFrame);
// The frame the turn ends on: the best-matching candidate that lies more
// than (l - start) / 2 frames from the candidate before it in the ranking
// (0 at first); currentEnd when none does. Equal counts keep their order.
int ChooseEnd(std::vector<std::pair<int, int>> candidates, int start, int l, int currentEnd);

// (difference count, c) of frames start + c and end + c for c in 0..a-1.
std::vector<std::pair<int, int>> SeamDifferences(const FrameAt& frames, int start, int end, int a,
                                                 const StepHook& beforeStep);

// The shift with the smallest difference count; among equal counts the
// smallest shift. 0 without pairs.
int SeamShift(const std::vector<std::pair<int, int>>& differences);

struct MotionSums
{
    double left = 0.0;
    double right = 0.0;
    double up = 0.0;
    double down = 0.0;
};

// The flow between N evenly spaced frames of start..end (indices at or past
// count become count - 1), split by sign beyond 0.08 pixels. The hook gets
// j = 1..N-1 before each flow.
MotionSums SumMotion(const FrameAt& frames, int count, int start, int end, int n, const StepHook& beforeStep);

} // namespace vcv
