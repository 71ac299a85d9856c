/*
 * Works out which frames to take and feeds them through the image processor into the engine's
 * caches on a worker. Cut picks them from one turn of a video, CutAll from the fragments joined.
 * Both join the previous worker, fill m_source, m_processor and m_indices, and then start Run,
 * which reads them without a lock. SplitJoinedIndices turns joined positions back into frame
 * numbers per fragment.
 */
#include "video/processing/import/VideoCutter.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "video/arrays/MultipleVideoImageArray.h"
#include "video/arrays/VideoImageArray.h"
#include "video/engine/VideoFragment.h"

#include <algorithm>
#include <utility>

namespace revidovuz {

std::vector<int32_t> TurnFrameIndices(int32_t first, int32_t last, int32_t n, int32_t firstPosition)
{
    std::vector<int32_t> indices;
    // Frames 10..19 with n 4 give 10, 12, 15, 17, and a first position of 2 rotates that to 15,
    // 17, 10, 12.
    const int32_t span = last - first + 1;
    for (int32_t i = 0; i < n; ++i)
        indices.push_back(first + (i * span) / n);
    if (firstPosition > 1 && size_t(firstPosition) < indices.size())
        std::rotate(indices.begin(), indices.begin() + firstPosition, indices.end());
    return indices;
}

std::vector<int32_t> SpreadFrameIndices(uint64_t m, int32_t n)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < n; ++i)
        indices.push_back(int32_t((uint64_t(i) * m) / uint64_t(n)));
    return indices;
}

std::vector<std::vector<int32_t>> SplitJoinedIndices(const std::vector<vvideo::SharedVideoFragment>& fragments,
                                                     const std::vector<int32_t>& joined)
{
    // One list per fragment, left empty where none of its frames was chosen. With fragments of 20
    // and 10 frames, the second starting at frame 100, position 25 goes to the second list as
    // frame 105.
    std::vector<std::vector<int32_t>> lists(fragments.size());
    for (const int32_t g : joined) {
        int64_t begin = 0;
        for (size_t k = 0; k < fragments.size(); ++k) {
            const int64_t frames = fragments[k] ? fragments[k]->GetFrameCount() : 0;
            if (g < begin + frames) {
                lists[k].push_back(int32_t(fragments[k]->startFrame + (g - begin)));
                break;
            }
            begin += frames;
        }
    }
    return lists;
}

VideoCutter::VideoCutter(IVideoCuttingDelegate* delegate) : m_delegate(delegate) {}

VideoCutter::~VideoCutter()
{
    if (m_worker.joinable())
        m_worker.join();
}

void VideoCutter::Cut(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter, int32_t first,
                      int32_t last, int32_t n, int32_t firstPosition,
                      std::shared_ptr<vimport::IImageProcessor> processor)
{
    if (m_worker.joinable())
        m_worker.join();
    m_source = std::make_shared<vvideo::VideoImageArrayImp>(std::move(video), std::move(converter), false, false);
    m_processor = std::move(processor);
    m_indices = TurnFrameIndices(first, last, n, firstPosition);
    StartWorker();
}

void VideoCutter::CutAll(const std::vector<vvideo::SharedVideoFragment>& fragments, int32_t n,
                         std::shared_ptr<vimport::IImageProcessor> processor)
{
    if (m_worker.joinable())
        m_worker.join();
    m_source = vvideo::CreateMultipleVideoImageArray(fragments, false, false);
    m_processor = std::move(processor);
    m_indices = SpreadFrameIndices(m_source ? m_source->Count() : 0, n);
    StartWorker();
}

void VideoCutter::StartWorker()
{
    m_worker = std::thread(&VideoCutter::Run, this);
}

void VideoCutter::Run()
{
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    // With reopening off, the first run alone empties the caches, so later cuts add to the same
    // set.
    if (!m_cachesOpened || m_reopenEveryRun) {
        caches.ReopenCaches();
        m_cachesOpened = true;
    }
    const auto fail = [this] {
        // Dropped before the delegate hears of it, so the cutter no longer holds the processor
        // when the handler runs.
        m_processor.reset();
        if (m_delegate && !m_stop)
            m_delegate->OnVideoCuttingFailed();
    };
    // Without a source (fragments that do not join) every frame would read
    // empty and be refused by the engine: the same failure, sooner.
    if (!m_processor || !m_source) {
        fail();
        return;
    }
    const size_t count = m_indices.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_stop) {
            m_processor.reset();
            return;
        }
        const std::shared_ptr<vimage::IImage> image = m_processor->Process(m_source->GetImage(size_t(m_indices[i])));
        // An empty image or a refusal by the caches ends the whole cut; no frame is skipped, so a
        // completed cut has added one image for each entry of m_indices, in that order.
        if (!image || !caches.AddImage(image)) {
            fail();
            return;
        }
        // Five frames report 0, 0.25, 0.5, 0.75 and 1; a single frame reports 1.
        if (m_delegate)
            m_delegate->OnVideoCuttingProgress(count > 1 ? double(i) / double(count - 1) : 1.0);
    }
    m_processor.reset();
    // A stop that comes during the last frame ends the worker here without a completion call.
    if (m_delegate && !m_stop)
        m_delegate->OnVideoCuttingComplete();
}

} // namespace revidovuz
