#pragma once

#include "video/processing/CycleInfo.h"
#include "video/processing/import/LoopDetector.h"
#include "video/processing/import/ProcessingDelegates.h"
#include "video/processing/import/SmallGrayCacheGenerator.h"
#include "video/processing/import/VideoCutter.h"
#include "video/processing/import/VideoProcessingParams.h"
#include "video/processing/results/VideoProcessingResults.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vstreams {
class ITempFolder;
}

namespace revidovuz {

// Turns the pieces of one or several videos into the photo set of a 3D View
// in the image-processing engine's caches, which a run reopens empty.
//
// One turn per piece (detectLoop): each piece in turn gets a small grey
// frame cache in the temporary folder, a turn search over the piece's range
// and the cutting of its share of the total frames, evenly spaced over the
// turn and begun where the search says. Otherwise the frames are spread over
// all pieces joined and cut in one pass. Every chosen frame passes the image
// processor on its way into the caches.
//
// Each step runs on a worker thread of its own and starts the next from its
// completion, so the delegate is called on those threads. Destruction stops
// a run before its next step (or frame) without telling the delegate, then
// waits for the workers; it must not run on a thread a worker waits for
// (the GUI thread while it answers OnCacheGenerationFailed).
class MultipleVideoProcessing : public ICacheGenerationDelegate,
                                public ILoopDetectorDelegate,
                                public IVideoCuttingDelegate
{
public:
    // The delegate (may be null) is not owned and must outlive the object.
    // The factory (empty: the rotation cycle finder) makes each search's
    // finder.
    explicit MultipleVideoProcessing(IVideoProcessingDelegate* delegate, CycleFinderFactory finders = {});
    ~MultipleVideoProcessing() override;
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

    void OnCacheGenerationProgress(double fraction) override;
    void OnCacheGenerationComplete() override;
    int OnCacheGenerationError(int code) override;
    void OnLoopDetectionProgress(double fraction) override;
    void OnLoopDetectionComplete(bool success) override;
    void OnVideoCuttingProgress(double fraction) override;
    void OnVideoCuttingComplete() override;
    void OnVideoCuttingFailed() override;

private:
    void StartCacheGeneration();
    void Fail(bool report);
    void Finish();
    void Report(double fraction);
    bool Stopping() const { return m_stopping; }

    VideoProcessingParams m_params;
    IVideoProcessingDelegate* const m_delegate;
    std::unique_ptr<SmallGrayCacheGenerator> m_generator;
    std::unique_ptr<LoopDetector> m_loopDetector;
    std::unique_ptr<VideoCutter> m_cutter;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_running{false};
    std::atomic<int64_t> m_currentVideo{-1};
    std::atomic<bool> m_stopping{false};
    // Held while a step decides on and starts the next one, so that
    // destruction never meets a step half started.
    std::mutex m_stepMutex;
    // The run's folder for the small caches, taken on the caller's thread.
    std::shared_ptr<vstreams::ITempFolder> m_folder;
    std::vector<int32_t> m_framesPerVideo;
    std::vector<vcv::CycleInfo> m_cycles;
    std::vector<std::vector<int32_t>> m_frameLists;
    mutable std::mutex m_resultsMutex;
    std::vector<VideoProcessingResult> m_results;
};

} // namespace revidovuz
