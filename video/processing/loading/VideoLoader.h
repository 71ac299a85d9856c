#pragma once

#include "imageprocessing/lut/LUTGenerator.h"
#include "video/processing/loading/VideoLoadingParams.h"
#include "video/processing/loading/VideoOpener.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace revidovuz {

// Turns one video stream into an opened video and the frame converter of
// its colour table. Loads run one at a time (further callers wait), and
// every load ends with one result handed to the delegate on the thread that
// ran it. Destruction waits for the loads under way; it must not run on a
// delegate call of the loader's own.
class VideoLoader : public IVideoOpenerDelegate, public ILUTGeneratorDelegate
{
public:
    // The delegate (may be null) is not owned and must outlive the loader.
    // The factory makes the videos to open (the engine's by default).
    explicit VideoLoader(IVideoLoaderDelegate* delegate, VideoFactory factory = {});
    ~VideoLoader() override;
    VideoLoader(const VideoLoader&) = delete;
    VideoLoader& operator=(const VideoLoader&) = delete;

    // On the calling thread; the same result the delegate is given.
    VideoLoadingResult Load(const VideoLoadingParams& params);
    // On a detached thread; the result reaches only the delegate. A thread
    // that cannot start throws std::system_error, as std::thread does.
    void LoadAsync(const VideoLoadingParams& params);

    void OnOpeningProgress(double fraction) override;
    void OnOpeningStatus(int status) override;
    void OnLUTProgress(double fraction) override;
    void OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> table) override;

private:
    VideoLoadingResult RunLoad(const VideoLoadingParams& params);
    void EndLoad();

    // What the engine reported last; kept from one load to the next.
    std::atomic<int> m_lastStatus{LoadingNotOpened};
    // The table's last progress in the load under way (load mutex).
    double m_tableProgress = -1;
    IVideoLoaderDelegate* m_delegate;
    std::unique_ptr<VideoOpener> m_opener;
    std::unique_ptr<LUTGenerator> m_lutGenerator;
    std::atomic<int> m_activeLoads{0};
    std::condition_variable m_ended;
    std::mutex m_loadMutex;
    std::mutex m_waitMutex;
};

// The converter of a video over its table; empty without a table or for a
// table of any length other than 256 x 256 x 256 x 3 bytes.
vvideo::SharedVideoFrameConverter MakeConverterForTable(vvideo::SharedVideoInfo info,
                                                        std::shared_ptr<vexaprocess::LUTWrap> table);

} // namespace revidovuz
