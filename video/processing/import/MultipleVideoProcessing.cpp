/*
 * Drives an import run as a chain of callbacks in which the completion of one worker's step starts
 * the next. With detectLoop a piece passes through the generator, the loop detector and the
 * cutter, and OnVideoCuttingComplete then starts the following piece; without it Start goes
 * straight to a single cut. The handlers run on the workers' threads and share m_params,
 * m_currentVideo and the per-piece lists. Finish publishes the results under m_resultsMutex, and
 * m_done and m_running tell readers when to look at them.
 */
#include "video/processing/import/MultipleVideoProcessing.h"

#include "Sources/Utils/Indexers/IndexerImps.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "video/engine/VideoFragment.h"

#include <QString>

#include <utility>

namespace revidovuz {

namespace {

// Wide enough for the turn search's features and flow, small enough that a
// long video's frames fit in one temporary file.
constexpr int32_t kGreyWidth = 640;

} // namespace

MultipleVideoProcessing::MultipleVideoProcessing(IVideoProcessingDelegate* delegate, CycleFinderFactory finders)
    : m_delegate(delegate),
      m_generator(std::make_unique<SmallGrayCacheGenerator>(this, kGreyWidth)),
      m_loopDetector(std::make_unique<LoopDetector>(this, std::move(finders))),
      m_cutter(std::make_unique<VideoCutter>(this))
{
    // Start reopens the caches once for the whole run, while the cutter runs once per piece when
    // detectLoop is set; reopening at each cut would drop the frames of the pieces before it.
    m_cutter->SetReopenCachesEveryRun(false);
}

MultipleVideoProcessing::~MultipleVideoProcessing()
{
    {
        // Taking the step mutex waits for a step that is just starting the next worker; a step
        // that gets the mutex later sees the flag and returns.
        std::lock_guard<std::mutex> lock(m_stepMutex);
        m_stopping = true;
    }
    m_generator->Stop();
    m_cutter->Stop();
    // The generator's last step may still be starting a search.
    m_generator->Wait();
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results.clear();
    }
    m_frameLists.clear();
    m_cycles.clear();
    m_cutter.reset();
    m_loopDetector.reset();
    m_generator.reset();
}

void MultipleVideoProcessing::Start(const VideoProcessingParams& params)
{
    if (m_running || params.fragments.empty())
        return;
    bool failed = false;
    {
        // The worker started below may finish its step before this block ends; the handlers that
        // take the step mutex then wait until the run's state is complete.
        std::lock_guard<std::mutex> lock(m_stepMutex);
        m_done = false;
        m_params = params;
        m_running = true;
        m_currentVideo = 0;
        m_cycles.clear();
        m_frameLists.clear();
        m_framesPerVideo.clear();
        m_folder.reset();
        {
            std::lock_guard<std::mutex> results(m_resultsMutex);
            m_results.clear();
        }
        Report(0.0);
        if (!VexaImgProc::GetImgProcLib()->Caches().ReopenCaches()) {
            // Every frame would be refused: the run fails now, not after the
            // search.
            LogHub::Log(QStringLiteral("MultipleVideoProcessing | the engine's caches do not open"), false);
            m_running = false;
            failed = true;
        } else if (m_params.detectLoop) {
            const int32_t n = int32_t(m_params.fragments.size());
            // The last piece takes the remainder: 10 frames over 3 pieces give 3, 3 and 4, and 2
            // frames over 3 pieces give 0, 0 and 2.
            const int32_t each = m_params.totalFrames / n;
            m_framesPerVideo.assign(size_t(n), each);
            m_framesPerVideo.back() = m_params.totalFrames - (n - 1) * each;
            // The storage belongs to the GUI thread: its folder is taken
            // here once for every video of the run.
            m_folder = m_params.temporaryStorage ? m_params.temporaryStorage->Get() : nullptr;
            if (m_folder) {
                StartCacheGeneration();
            } else {
                LogHub::Log(QStringLiteral("MultipleVideoProcessing | no temporary folder for the frame caches"),
                            false);
                m_running = false;
                failed = true;
            }
        } else {
            m_cutter->CutAll(m_params.fragments, m_params.totalFrames, m_params.imageProcessor);
        }
    }
    // Called with the step mutex released, since a delegate that calls Start again from here would
    // otherwise lock the same non-recursive mutex twice.
    if (failed && m_delegate)
        m_delegate->OnVideoProcessingError();
}

uint64_t MultipleVideoProcessing::GetResultsCount() const
{
    if (m_running || !m_done)
        return 0;
    std::lock_guard<std::mutex> lock(m_resultsMutex);
    return m_results.size();
}

VideoProcessingResult MultipleVideoProcessing::GetResult(uint64_t index) const
{
    VideoProcessingResult none;
    none.flag = true;
    if (m_running || !m_done)
        return none;
    std::lock_guard<std::mutex> lock(m_resultsMutex);
    return index < m_results.size() ? m_results[size_t(index)] : none;
}

// Called with the step mutex held, by Start for the first piece and by OnVideoCuttingComplete for
// the later ones. The whole video is cached rather than the piece, so cache positions equal the
// video's frame numbers.
void MultipleVideoProcessing::StartCacheGeneration()
{
    const vvideo::SharedVideoFragment& fragment = m_params.fragments[size_t(m_currentVideo.load())];
    const std::shared_ptr<vstreams::ITempFolder> folder = m_folder;
    // A file that cannot be made now is asked for again when the operator
    // retries.
    m_generator->Start(fragment->video, fragment->converter, folder->CreateTempFile(std::string(), false),
                       [folder] { return folder->CreateTempFile(std::string(), false); });
}

void MultipleVideoProcessing::Report(double fraction)
{
    if (m_delegate && !Stopping())
        m_delegate->OnVideoProcessingProgress(fraction);
}

// Clears m_running before calling the delegate, so its handler already sees the run as over.
void MultipleVideoProcessing::Fail(bool report)
{
    m_done = false;
    m_running = false;
    if (report && m_delegate && !Stopping())
        m_delegate->OnVideoProcessingError();
}

// Caching, search and cutting each count for a third of a piece: half way through caching the
// second of two pieces gives (1 + 0.5 / 3) / 2, about 0.58.
void MultipleVideoProcessing::OnCacheGenerationProgress(double fraction)
{
    const double n = double(m_params.fragments.size());
    Report((double(m_currentVideo) + fraction / 3.0) / n);
}

void MultipleVideoProcessing::OnCacheGenerationComplete()
{
    // Not under the step mutex: the finder calls its finished callback,
    // which takes that mutex, while holding its own callbacks lock, and
    // setting the callbacks takes that lock. Destruction waits for this
    // thread before it releases the loop detector.
    if (Stopping())
        return;
    const size_t k = size_t(m_currentVideo.load());
    const vvideo::SharedVideoFragment& fragment = m_params.fragments[k];
    const std::shared_ptr<vimage::IImageArray> cache = m_generator->GetCache();
    const size_t count = cache ? cache->Count() : 0;
    // Stays true unless a search starts. endFrame is part of the piece, so with 100 cached frames
    // an endFrame of 99 passes and 100 fails.
    bool failed = true;
    // A piece past the end of what the cache holds cannot be searched.
    if (fragment->startFrame >= 0 && fragment->endFrame >= fragment->startFrame
        && size_t(fragment->endFrame) < count) {
        // The search sees the piece alone and numbers its frames from 0, which is why later steps
        // add startFrame to what it finds.
        const auto range = std::make_shared<vutil::SubRangeIndexerImp>(
            vutil::MakeIdentityIndexer(count), size_t(fragment->startFrame), size_t(fragment->endFrame));
        failed = !m_loopDetector->Start(vimage::CreateIndexedImageArray(cache, range), m_framesPerVideo[k],
                                        m_params.mode);
    }
    if (failed)
        Fail(true);
}

int MultipleVideoProcessing::OnCacheGenerationError(int code)
{
    if (Stopping())
        return 0;
    // Code 1 holds the generator's worker here until the delegate answers; a non-zero answer goes
    // back to the generator, which tries the same frame again.
    if (code == 1 && m_delegate) {
        const int answer = m_delegate->OnCacheGenerationFailed();
        if (answer != 0 && !Stopping())
            return answer;
    }
    // An unread frame (code 0) is reported, while a refused one ends the run quietly because the
    // delegate was already asked about it.
    Fail(code == 0);
    return 0;
}

void MultipleVideoProcessing::OnLoopDetectionProgress(double fraction)
{
    const double n = double(m_params.fragments.size());
    Report((double(m_currentVideo) + 1.0 / 3.0 + fraction / 3.0) / n);
}

void MultipleVideoProcessing::OnLoopDetectionComplete(bool success)
{
    bool failed = !success;
    {
        std::lock_guard<std::mutex> lock(m_stepMutex);
        if (Stopping())
            return;
        const size_t k = size_t(m_currentVideo.load());
        const vcv::CycleInfo found = success ? m_loopDetector->GetResult() : vcv::CycleInfo{};
        // A search that had frames to cut and found no turn has nothing to
        // cut either.
        if (success && found.start < 0 && m_framesPerVideo[k] >= 1)
            failed = true;
        // A piece whose share of the frames is 0 passes even without a turn; its cut then has an
        // empty frame list.
        if (!failed) {
            m_cycles.push_back(found);
            const vvideo::SharedVideoFragment& fragment = m_params.fragments[k];
            // Turns positions within the piece into frame numbers of the video: a turn of 5..64 in
            // a piece that starts at 100 is cut from 105..164.
            const int32_t first = int32_t(fragment->startFrame);
            // Cut joins the worker of the piece before while the step mutex is held. That worker
            // let go of the mutex before this step got it and does not take it again, so the join
            // cannot deadlock.
            m_cutter->Cut(fragment->video, fragment->converter, found.start + first, found.end + first,
                          m_framesPerVideo[k], found.firstPosition, m_params.imageProcessor);
        } else {
            m_running = false;
        }
    }
    if (failed)
        Fail(true);
}

void MultipleVideoProcessing::OnVideoCuttingProgress(double fraction)
{
    if (!m_params.detectLoop) {
        Report(fraction);
        return;
    }
    const double n = double(m_params.fragments.size());
    Report((double(m_currentVideo) + 2.0 / 3.0 + fraction / 3.0) / n);
}

void MultipleVideoProcessing::OnVideoCuttingComplete()
{
    {
        std::lock_guard<std::mutex> lock(m_stepMutex);
        if (Stopping())
            return;
        if (m_params.detectLoop) {
            m_frameLists.push_back(m_cutter->GetFrameIndices());
            if (size_t(m_currentVideo.load()) + 1 < m_params.fragments.size()) {
                // Must advance before StartCacheGeneration, which picks the piece by this index.
                ++m_currentVideo;
                StartCacheGeneration();
                return;
            }
        } else {
            m_frameLists = SplitJoinedIndices(m_params.fragments, m_cutter->GetFrameIndices());
        }
        Finish();
    }
    // Finish has already published the results and ended the run, so the handler can read them
    // with GetResult.
    if (m_delegate && !Stopping())
        m_delegate->OnVideoProcessingComplete();
}

void MultipleVideoProcessing::Finish()
{
    std::vector<VideoProcessingResult> results;
    for (size_t k = 0; k < m_params.fragments.size(); ++k) {
        const vvideo::SharedVideoFragment& fragment = m_params.fragments[k];
        VideoProcessingResult result;
        if (m_params.detectLoop && k < m_cycles.size()) {
            const int32_t first = int32_t(fragment->startFrame);
            result.firstFrame = m_cycles[k].start + first;
            result.lastFrame = m_cycles[k].end + first;
            result.flag = m_cycles[k].reversed;
        } else {
            result.firstFrame = int32_t(fragment->startFrame);
            result.lastFrame = int32_t(fragment->endFrame);
            result.flag = true;
        }
        if (k < m_frameLists.size())
            result.chosenFrames = m_frameLists[k];
        results.push_back(std::move(result));
    }
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results = std::move(results);
    }
    m_params.fragments.clear();
    m_params.temporaryStorage.reset();
    m_params.imageProcessor.reset();
    m_params.totalFrames = 0;
    m_folder.reset();
    // Set after the results are stored and before m_running is cleared, so a reader that passes
    // both checks in GetResult finds the full list.
    m_done = true;
    m_running = false;
}

void MultipleVideoProcessing::OnVideoCuttingFailed()
{
    Fail(true);
}

} // namespace revidovuz
