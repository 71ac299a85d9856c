/*
 * Searches a frame sequence for one turn, on the caller's thread or on a worker, and stores the
 * result under its own lock. A separate search object narrows the frames to the moving part, picks
 * an end among the candidates matched against the start, shifts both ends along the seam and sums
 * the motion to get the direction. The finder then reports completion through the callbacks, after
 * the result is stored.
 */
#include "video/processing/CycleFinder.h"

#include "imageprocessing/vimage/CvImage.h"
#include "video/processing/CycleSearchSteps.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace vcv {

namespace {

// The state of one search. It holds its own reference to the frames and its
// own copy of the progress callback, so the finder's callbacks may change
// while it runs.
class CycleSearch
{
public:
    CycleSearch(std::shared_ptr<vimage::IImageArray> frames, int32_t n, int32_t mode,
                std::function<void(double)> progress)
        : m_frames(std::move(frames)), m_n(n), m_mode(mode), m_progress(std::move(progress))
    {
    }

    CycleInfo Run() const
    {
        const int count = m_frames ? static_cast<int>(m_frames->Count()) : 0;
        // Callers must check for start -1: this early return still counts as a finished search,
        // and the finished callback gets true.
        if (m_n < 1 || count < 2)
            return {-1, -1, 0, false};
        const FrameAt frames = [this](int index) {
            const auto image = m_frames->GetImage(static_cast<size_t>(index));
            return vimage::opencv::ToMat(image.get());
        };
        const int last = count - 1;

        int start = FindMotionStart(frames, count, SearchWindow, Stage(0));
        int end = start < 0 ? last : FindMotionEnd(frames, count, SearchWindow, Stage(1));
        // Without a usable motion range the whole video is searched and the seam step below is
        // skipped.
        const bool refine = start >= 0 && start < end;
        if (!refine) {
            start = 0;
            end = last;
        }

        // l is one past the last usable frame. With start 10 and end 99 it is 100, and first is
        // max(50, 11) = 50.
        const int l = end + 1;
        const int first = std::max(l / 2, start + 1);
        const auto candidates = MatchEndCandidates(frames, start, first, l, [&](int m) {
            if (m % 60 == 0)
                Report(2, static_cast<double>(m - first) / (l - first));
        });
        end = ChooseEnd(candidates, start, l, end);

        int shift = 0;
        if (refine) {
            // The frames left after the chosen end: l 100 and end 79 give 20. Both ends move by
            // the same shift, so the turn keeps its length.
            const int a = l - end - 1;
            const auto differences = SeamDifferences(frames, start, end, a, [&](int c) {
                if (c % 10 == 0)
                    Report(3, static_cast<double>(c) / a);
            });
            shift = SeamShift(differences);
            start += shift;
            end += shift;
        }
        if (start >= end) {
            start = 0;
            end = last;
            shift = 0;
        }

        // Frames per position. A turn of 70 frames with m_n 35 gives w 2; a shift of 6 is then 3
        // positions, and the first position is 35 - 1 - 3 = 31.
        const double w = static_cast<double>(end - start + 1) / m_n;
        const MotionSums sums = SumMotion(frames, count, start, end, m_n, [&](int j) {
            if (j % 10 == 0)
                Report(4, static_cast<double>(j) / m_n);
        });
        return {start, end, m_n - 1 - static_cast<int32_t>(shift / w), IsReversed(sums)};
    }

private:
    // Each stage covers a fifth of the progress.
    void Report(int stage, double fraction) const
    {
        // Halfway through stage 2 this reports 0.4 + 0.1 = 0.5.
        if (m_progress)
            m_progress(stage * 0.2 + fraction / 5);
    }

    std::function<void(double)> Stage(int stage) const
    {
        return [this, stage](double fraction) { Report(stage, fraction); };
    }

    // The comparisons are strict, so equal sums count as not reversed.
    bool IsReversed(const MotionSums& sums) const
    {
        switch (m_mode) {
        case 0:
            return sums.left > sums.right;
        case 1:
            return sums.up > sums.down;
        case 2:
            return sums.right > sums.left;
        case 3:
            return sums.down > sums.up;
        default:
            return false;
        }
    }

    const std::shared_ptr<vimage::IImageArray> m_frames;
    const int32_t m_n;
    const int32_t m_mode;
    const std::function<void(double)> m_progress;
};

} // namespace

CycleFinder::CycleFinder(std::shared_ptr<vimage::IImageArray> frames) : m_frames(std::move(frames)) {}

CycleFinder::~CycleFinder()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CycleFinder::SetProgressCallback(const std::function<void(double)>& callback)
{
    std::lock_guard<std::mutex> lock(m_callbacksMutex);
    m_progress = callback;
}

void CycleFinder::SetFinishedCallback(std::function<void(bool)> callback)
{
    std::lock_guard<std::mutex> lock(m_callbacksMutex);
    m_finished = std::move(callback);
}

bool CycleFinder::Find(int32_t n, int32_t mode)
{
    // Set before the thread starts, so the worker reads both without a lock.
    m_frameCount = n;
    m_mode = mode;
    Run();
    return true;
}

void CycleFinder::FindAsync(int32_t n, int32_t mode)
{
    m_frameCount = n;
    m_mode = mode;
    m_worker = std::thread(&CycleFinder::RunCatching, this);
}

CycleInfo CycleFinder::GetResult()
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_result;
}

void CycleFinder::Run()
{
    {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        // Until the new search succeeds, GetResult returns zeros, not the previous turn; after an
        // exception it stays so.
        m_result = CycleInfo{};
    }
    std::function<void(double)> progress;
    {
        std::lock_guard<std::mutex> lock(m_callbacksMutex);
        progress = m_progress;
    }
    // Runs with no lock held, so callbacks can be replaced meanwhile; a new progress callback gets
    // only the final 1.0.
    const CycleInfo found = CycleSearch(m_frames, m_frameCount, m_mode, std::move(progress)).Run();
    {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        m_result = found;
    }
    std::lock_guard<std::mutex> lock(m_callbacksMutex);
    if (m_progress)
        m_progress(1.0);
    if (m_finished)
        m_finished(true);
}

void CycleFinder::RunCatching()
{
    // An exception leaving a thread function would terminate the process. Find calls Run directly,
    // so there the exception reaches the caller instead.
    try {
        Run();
    } catch (...) {
        // The image operations throw on frames they cannot work on; the
        // caller learns of it through the finished callback alone.
        std::lock_guard<std::mutex> lock(m_callbacksMutex);
        if (m_finished)
            m_finished(false);
    }
}

std::shared_ptr<ICycleFinder> CreateCycleFinder(std::shared_ptr<vimage::IImageArray> frames)
{
    return std::make_shared<CycleFinder>(std::move(frames));
}

} // namespace vcv
