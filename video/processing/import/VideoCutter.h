#pragma once

#include "Module/Filtering/Processors/ImportProcessors.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"
#include "video/processing/import/ProcessingDelegates.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace revidovuz {

// N frame numbers spread evenly over first..last: first + i * span / N in
// 32-bit integers. A first position above 1 rotates the list left so that
// its element there goes first; 0 and 1 leave it as it is.
std::vector<int32_t> TurnFrameIndices(int32_t first, int32_t last, int32_t n, int32_t firstPosition);
// N positions spread evenly over a joined sequence of m frames: i * m / N.
std::vector<int32_t> SpreadFrameIndices(uint64_t m, int32_t n);
// Positions of the joined sequence of the fragments, as frame numbers of
// each fragment in their order; positions past the end are dropped.
std::vector<std::vector<int32_t>> SplitJoinedIndices(const std::vector<vvideo::SharedVideoFragment>& fragments,
                                                     const std::vector<int32_t>& joined);

// Reads the chosen frames in full colour on a worker thread, passes each
// through the image processor and adds it to the image-processing engine's
// caches. The delegate is called on the worker thread.
class VideoCutter
{
public:
    explicit VideoCutter(IVideoCuttingDelegate* delegate);
    // Waits for the worker.
    ~VideoCutter();
    VideoCutter(const VideoCutter&) = delete;
    VideoCutter& operator=(const VideoCutter&) = delete;

    // One turn of one video, after the previous worker ended.
    void Cut(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter, int32_t first, int32_t last,
             int32_t n, int32_t firstPosition, std::shared_ptr<vimport::IImageProcessor> processor);
    // Frames spread over all fragments joined, after the previous worker
    // ended; fails (on the worker) when the fragments do not join.
    void CutAll(const std::vector<vvideo::SharedVideoFragment>& fragments, int32_t n,
                std::shared_ptr<vimport::IImageProcessor> processor);
    std::vector<int32_t> GetFrameIndices() const { return m_indices; }
    // Off: the caches are reopened empty only before the first cut.
    void SetReopenCachesEveryRun(bool reopen) { m_reopenEveryRun = reopen; }
    // Makes a running worker end before its next frame without reporting.
    void Stop() { m_stop = true; }

private:
    void StartWorker();
    void Run();

    std::shared_ptr<vimage::IImageArray> m_source;
    std::shared_ptr<vimport::IImageProcessor> m_processor;
    std::vector<int32_t> m_indices;
    std::thread m_worker;
    IVideoCuttingDelegate* const m_delegate;
    bool m_cachesOpened = false;
    bool m_reopenEveryRun = true;
    std::atomic<bool> m_stop{false};
};

} // namespace revidovuz
