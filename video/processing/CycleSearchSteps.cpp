/*
 * Measures movement and likeness between grey video frames, so that a caller can bound one turn of
 * a turntable and close it into a loop. VideoLoopDetector runs the steps in order: the two motion
 * searches bound the turn, MatchEndCandidates and ChooseEnd pick the closing frame,
 * SeamDifferences and SeamShift move both ends together, and SumMotion gives the direction.
 * Nothing is kept between calls; each step fetches its frames through the FrameAt it is given.
 * Both motion searches count with RiseRuns, so a run means the same forwards and backwards.
 */
#include "video/processing/CycleSearchSteps.h"

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace vcv {

namespace {

// Compared with sums over a whole frame, so its weight depends on the frame size: at 640 x 360,
// 600 is a mean change of about 0.0026 pixels.
constexpr double RiseLimit = 600.0;
constexpr int RunLength = 40;
// A run of 40 triples spans 120 frames; the run's first reference lies that
// far behind the frame that completes it.
constexpr int RunSpan = 3 * RunLength;
constexpr float MotionLimit = 0.08f;

cv::Mat DenseFlow(const cv::Mat& previous, const cv::Mat& next)
{
    // The flow goes through a UMat so that OpenCV may run it on OpenCL when
    // it has a device; the results are read back on the CPU either way.
    cv::UMat flow;
    // The flow holds two 32-bit floats per pixel, which is why the callers can read its rows as
    // cv::Point2f.
    cv::calcOpticalFlowFarneback(previous, next, flow, 0.4, 1, 12, 2, 8, 1.2, 0);
    cv::Mat result;
    flow.copyTo(result);
    return result;
}

// Both steps must exceed the limit: 1000, 1700, 2400 rises, but 1000, 1700, 2300 does not, since
// 600 is not more than 600.
bool Rises(const double values[3])
{
    return values[0] < values[1] && values[1] < values[2] && values[1] - values[0] > RiseLimit &&
           values[2] - values[1] > RiseLimit;
}

// Counts consecutive rising triples of both axes; true once either run is
// long enough.
class RiseRuns
{
public:
    // The axes are counted apart, so 20 rising triples in x followed by 20 in y make no run. A
    // full x run returns before y is counted; both searches stop at true and never use the object
    // again.
    bool Add(const double x[3], const double y[3])
    {
        if (Rises(x)) {
            if (++m_runX >= RunLength)
                return true;
        } else {
            m_runX = 0;
        }
        if (Rises(y)) {
            if (++m_runY >= RunLength)
                return true;
        } else {
            m_runY = 0;
        }
        return false;
    }

private:
    int m_runX = 0;
    int m_runY = 0;
};

} // namespace

FlowMagnitudeSums FlowMagnitudes(const cv::Mat& reference, const cv::Mat& other)
{
    const cv::Mat flow = DenseFlow(reference, other);
    FlowMagnitudeSums sums;
    for (int row = 0; row < flow.rows; ++row) {
        const cv::Point2f* vectors = flow.ptr<cv::Point2f>(row);
        for (int col = 0; col < flow.cols; ++col) {
            sums.x += std::fabs(vectors[col].x);
            sums.y += std::fabs(vectors[col].y);
        }
    }
    return sums;
}

// Compares three successive frames with one reference, then moves the reference to the third of
// them. While the content keeps moving, the flow grows with the distance from the reference, which
// is what a rising triple shows.
int FindMotionStart(const FrameAt& frames, int count, int window, const std::function<void(double)>& progress)
{
    if (count < 2)
        return -1;
    double x[3] = {};
    double y[3] = {};
    RiseRuns runs;
    int reference = 0;
    cv::Mat referenceFrame = frames(reference);
    for (int cur = 1;; ++cur) {
        // Frames 1, 2, 3 fill slots 0, 1, 2 against reference 0, then frames 4, 5, 6 do so against
        // reference 3.
        const int k = (cur + 2) % 3;
        const FlowMagnitudeSums sums = FlowMagnitudes(referenceFrame, frames(cur));
        x[k] = sums.x;
        y[k] = sums.y;
        if (k == 2) {
            // If the first 40 triples rise, the run completes at frame 120 and the result is 0; if
            // only the first triple fails, it completes at 123 and the result is 3.
            if (runs.Add(x, y))
                return cur - RunSpan;
            reference += 3;
            if (reference < count)
                referenceFrame = frames(reference);
        }
        if (cur % 10 == 0 && progress)
            progress(static_cast<double>(cur) / window);
        // Tested after the run, so a run completed by the last permitted frame still counts. A
        // triple left unfinished here is dropped.
        if (cur >= window || cur + 1 >= count)
            return -1;
    }
}

// Mirrors FindMotionStart: the reference steps down from the last frame, and each triple holds the
// three frames before it. With 500 frames and 40 rising triples at once, the run completes at
// frame 379 and gives 499.
int FindMotionEnd(const FrameAt& frames, int count, int window, const std::function<void(double)>& progress)
{
    const int last = count - 1;
    if (last <= 0)
        return last;
    double x[3] = {};
    double y[3] = {};
    RiseRuns runs;
    int reference = last;
    cv::Mat referenceFrame = frames(reference);
    int cur = last;
    for (int step = 1;;) {
        const int moving = cur - 1;
        const int k = (step + 2) % 3;
        const FlowMagnitudeSums sums = FlowMagnitudes(referenceFrame, frames(moving));
        x[k] = sums.x;
        y[k] = sums.y;
        if (k == 2) {
            if (runs.Add(x, y))
                return moving + RunSpan;
            reference -= 3;
            if (reference >= 0)
                referenceFrame = frames(reference);
        }
        // Raised before the window test, so a window of 300 allows 299 flows.
        ++step;
        if (step % 10 == 0 && progress)
            progress(static_cast<double>(step) / window);
        if (step >= window)
            return last;
        cur = moving;
        // VideoLoopDetector finds an end of 0 not beyond its start and falls back to the whole
        // range.
        if (cur <= 0)
            return cur;
    }
}

int DifferenceCount(const cv::Mat& one, const cv::Mat& other)
{
    cv::Mat difference;
    cv::absdiff(one, other, difference);
    // A difference of 35 becomes 0 and one of 36 becomes 255.
    cv::threshold(difference, difference, 35, 255, cv::THRESH_BINARY);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2, 2));
    // A pixel survives only if its whole 2 x 2 neighbourhood differs, so single pixels and
    // one-pixel lines inside the frame vanish and a 3 x 3 block counts as 4. The default border
    // value keeps the frame's edge from eroding.
    cv::erode(difference, difference, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    return cv::countNonZero(difference);
}

std::vector<std::pair<int, int>> MatchEndCandidates(const FrameAt& frames, int start, int first, int l,
                                                    const StepHook& beforeFrame)
{
    // Edge threshold and patch size 10 (not 31) keep features near the
    // borders of the small working frames.
    const cv::Ptr<cv::ORB> orb = cv::ORB::create(100, 1.2f, 4, 10, 0, 2, cv::ORB::HARRIS_SCORE, 10, 20);
    const cv::Ptr<cv::DescriptorMatcher> matcher = cv::DescriptorMatcher::create("BruteForce-Hamming");
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat query;
    orb->detectAndCompute(frames(start), cv::noArray(), keypoints, query);

    std::vector<std::pair<int, int>> candidates;
    for (int m = first; m < l; ++m) {
        if (beforeFrame)
            beforeFrame(m);
        cv::Mat train;
        keypoints.clear();
        orb->detectAndCompute(frames(m), cv::noArray(), keypoints, train);
        int matched = 0;
        // A frame without features still gets an entry, with 0 matches. Otherwise each descriptor
        // of the start frame brings its one nearest match, so the count cannot exceed the number
        // of those descriptors.
        if (!query.empty() && !train.empty()) {
            std::vector<cv::DMatch> matches;
            matcher->match(query, train, matches);
            matched = static_cast<int>(std::count_if(matches.begin(), matches.end(), [](const cv::DMatch& match) {
                return match.distance < HammingLimit;
            }));
        }
        candidates.emplace_back(matched, m);
    }
    return candidates;
}

int ChooseEnd(std::vector<std::pair<int, int>> candidates, int start, int l, int currentEnd)
{
    // The list is a copy, so the caller's order survives the sort.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; });
    const int spacing = (l - start) / 2;
    int previous = 0;
    for (const auto& candidate : candidates) {
        // The distance is to the candidate ranked just before, even a rejected one. With start 0
        // and l 200 the spacing is 100: a best match at 150 is taken at once, while 100 followed
        // by 190 gives neither, as 100 and 90 are not above 100.
        if (std::abs(candidate.second - previous) > spacing)
            return candidate.second;
        previous = candidate.second;
    }
    return currentEnd;
}

std::vector<std::pair<int, int>> SeamDifferences(const FrameAt& frames, int start, int end, int a,
                                                 const StepHook& beforeStep)
{
    std::vector<std::pair<int, int>> differences;
    for (int c = 0; c < a; ++c) {
        if (beforeStep)
            beforeStep(c);
        // The caller must keep start + a - 1 and end + a - 1 within the frames. An a of 0 or less
        // gives an empty list, which SeamShift turns into 0.
        differences.emplace_back(DifferenceCount(frames(start + c), frames(end + c)), c);
    }
    return differences;
}

int SeamShift(const std::vector<std::pair<int, int>>& differences)
{
    const auto best = std::min_element(differences.begin(), differences.end(),
                                       [](const std::pair<int, int>& x, const std::pair<int, int>& y) {
                                           return x.first < y.first;
                                       });
    return best == differences.end() ? 0 : best->second;
}

MotionSums SumMotion(const FrameAt& frames, int count, int start, int end, int n, const StepHook& beforeStep)
{
    MotionSums sums;
    // For frames 10 to 109 and n = 36, w is about 2.78, so the pairs are (10, 12), (12, 15) and so
    // on: each pair begins where the one before ended. With n = 1 there is no pair and the sums
    // stay 0.
    const double w = static_cast<double>(end - start + 1) / n;
    const int last = count - 1;
    for (int j = 1; j < n; ++j) {
        int later = static_cast<int>(j * w + start);
        int earlier = static_cast<int>((j - 1) * w + start);
        // Both indices move together, so such a pair compares the last frame with itself and shows
        // no motion.
        if (later >= count || earlier >= count) {
            later = last;
            earlier = last;
        }
        if (beforeStep)
            beforeStep(j);
        const cv::Mat flow = DenseFlow(frames(earlier), frames(later));
        for (int row = 0; row < flow.rows; ++row) {
            const cv::Point2f* vectors = flow.ptr<cv::Point2f>(row);
            for (int col = 0; col < flow.cols; ++col) {
                const float dx = vectors[col].x;
                const float dy = vectors[col].y;
                // Subtracting a negative dx adds its size, so all four sums grow upwards from 0.
                // Image rows count downwards, which makes a negative dy upward motion.
                if (dx < -MotionLimit)
                    sums.left -= dx;
                else if (dx > MotionLimit)
                    sums.right += dx;
                if (dy < -MotionLimit)
                    sums.up -= dy;
                else if (dy > MotionLimit)
                    sums.down += dy;
            }
        }
    }
    return sums;
}

} // namespace vcv
