#pragma once

#include "video/processing/import/VideoProcessingParams.h"
#include "video/processing/results/VideoProcessingResults.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace revidovuz {

// Turns the pieces of one or several videos into the photo set of a 3D View
// in the image-processing engine's caches, on a worker thread of its own.
//
// One turn per piece (detectLoop): the piece's frames are written small and
// grey into a cache file in the cache folder; the turn runs from the piece's
// first frame to the frame past its first quarter most like it; the piece's
// share of the total frames is picked evenly over the turn, and the turning
// direction is measured on the small frames turned as the operator sees the
// video (leftward motion: clockwise). Otherwise the frames are spread over
// all pieces joined. Every chosen frame passes the image processor into the
// engine's caches, which are reopened empty at the start of a run.
//
// The delegate is called on the worker thread. Destruction stops a run at
// its next frame without telling the delegate and waits for the worker; it
// must not run on a thread the worker waits for (the GUI thread while it
// answers OnCacheGenerationFailed).
class MultipleVideoProcessing
{
public:
    // The delegate (may be null) is not owned and must outlive the object.
    explicit MultipleVideoProcessing(IVideoProcessingDelegate* delegate);
    ~MultipleVideoProcessing();
    MultipleVideoProcessing(const MultipleVideoProcessing&) = delete;
    MultipleVideoProcessing& operator=(const MultipleVideoProcessing&) = delete;

    // Ignored while a run is in progress or without pieces.
    void Start(const VideoProcessingParams& params);
    bool IsRunning() const { return m_running; }
    // 0 during a run and after a failed one; one per piece after a
    // completed run.
    uint64_t GetResultsCount() const;
    // {-1, -1, true, none} for an index without a result.
    VideoProcessingResult GetResult(uint64_t index) const;
    // The piece worked on; -1 before the first run.
    int64_t GetCurrentVideoIndex() const { return m_currentVideo; }

private:
    enum class Outcome
    {
        Done,
        Failed,   // reported as an error
        Declined, // the delegate declined a retry, or the object goes away
    };

    void Run(VideoProcessingParams params);
    Outcome RunTurn(const VideoProcessingParams& params, size_t piece, int32_t share, VideoProcessingResult& result);
    Outcome RunSpread(const VideoProcessingParams& params, std::vector<VideoProcessingResult>& results);
    Outcome CutFrames(const VideoProcessingParams& params, const vvideo::SharedVideoFragment& fragment,
                      const std::vector<int32_t>& frames, double from, double width);
    bool AskRetry();
    void Report(double fraction);
    void Finish(Outcome outcome, std::vector<VideoProcessingResult> results);

    IVideoProcessingDelegate* m_delegate;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<int64_t> m_currentVideo{-1};
    mutable std::mutex m_resultsMutex;
    std::vector<VideoProcessingResult> m_results;
    std::thread m_worker;
};

} // namespace revidovuz
