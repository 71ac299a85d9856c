#pragma once

#include "imageprocessing/lut/LUTGenerator.h"
#include "video/arrays/MultipleVideoArrayBuilder.h"
#include "video/engine/IVideoExporter.h"
#include "video/processing/export/runner/VideoExportRunnerParams.h"
#include "video/processing/loading/MultipleVideoLoader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vimage {
class IImageArray;
}

namespace revidovuz {

// Renders a 3D View into an H.264 MP4 file, from the session's videos (it
// loads and joins them itself) or from a ready array of photos: the frames
// go through the processing profile, into playback order, over the playing
// time, and into the exporter. One run at a time; a run started while
// another works waits for it. Every run ends with one status to its
// delegate; nothing is cancelled and nothing retried.
class VideoExportRunner : public IMultipleVideoLoaderDelegate, public ILUTGeneratorDelegate
{
public:
    // The factory makes the videos the loader opens (the engine's by
    // default).
    explicit VideoExportRunner(VideoFactory factory = {});
    // Waits until every run started, running or waiting, has reported its
    // end. Never from a delegate call.
    ~VideoExportRunner() override;
    VideoExportRunner(const VideoExportRunner&) = delete;
    VideoExportRunner& operator=(const VideoExportRunner&) = delete;

    // On the calling thread; true when the file was written. The delegate
    // (may be null) is not owned and must outlive the run.
    bool RunWithVideos(const LoadingParamsAndProcessingResults& videos, const VideoExportRunnerParams& params,
                       IVideoExportRunnerDelegate* delegate);
    bool RunWithImages(std::shared_ptr<vimage::IImageArray> images, const VideoExportRunnerParams& params,
                       IVideoExportRunnerDelegate* delegate);
    // The same on a detached thread of their own; the outcome reaches only
    // the delegate.
    void RunWithVideosAsync(const LoadingParamsAndProcessingResults& videos, const VideoExportRunnerParams& params,
                            IVideoExportRunnerDelegate* delegate);
    void RunWithImagesAsync(std::shared_ptr<vimage::IImageArray> images, const VideoExportRunnerParams& params,
                            IVideoExportRunnerDelegate* delegate);

    void OnVideoLoadingProgress(double fraction) override;
    void OnVideoLoadingComplete(const VideoLoadingResult& result) override;
    void OnMultipleVideoLoadingProgress(double fraction) override;
    void OnMultipleVideoLoadingComplete(std::vector<VideoLoadingResult> results) override;
    void OnLUTProgress(double fraction) override;
    void OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> table) override;

private:
    bool RunVideosBody(const LoadingParamsAndProcessingResults& videos, const VideoExportRunnerParams& params,
                       IVideoExportRunnerDelegate* delegate);
    bool RunImagesBody(std::shared_ptr<vimage::IImageArray> images, const VideoExportRunnerParams& params,
                       IVideoExportRunnerDelegate* delegate);
    // The common part after the source frames are known.
    bool Render(std::shared_ptr<vimage::IImageArray> source, size_t startOffset,
                const VideoExportRunnerParams& params);
    // Reports the end, counts the run out and wakes the destructor.
    // Releases the run before counting it out.
    bool EndRun(std::unique_lock<std::mutex>& run, bool succeeded);
    // A stage's own fraction as the whole run's: the video form gives
    // loading, table and encoding 1/7, 1/7 and 5/7, the photo form the
    // table and encoding 1/6 and 5/6.
    void ReportTable(double fraction);
    void ReportEncoding(double fraction);
    void Report(double fraction);

    int32_t m_status = VideoExportWritten;
    IVideoExportRunnerDelegate* m_delegate = nullptr;
    bool m_loadingStage = false;
    std::unique_ptr<MultipleVideoLoader> m_loader;
    std::unique_ptr<vvideo::MultipleVideoArrayBuilder> m_joiner;
    std::unique_ptr<LUTGenerator> m_lutGenerator;
    std::unique_ptr<vvideo::IVideoExporter> m_exporter;
    std::atomic<int32_t> m_activeRuns{0};
    std::condition_variable m_runsDone;
    std::mutex m_waitMutex;
    std::mutex m_runMutex;
};

} // namespace revidovuz
