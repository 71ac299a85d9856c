/*
 * Carries an export from its source frames to the written file. The video and the photo form both
 * end in Render, which stacks processing, cache, playback order and resampling, gets the colour
 * table and runs the exporter. Each entry point counts its run before any work, the body holds the
 * run mutex throughout, and EndRun reports the status, releases the mutex and counts the run out.
 * The delegate, the status and the stage flag are shared with the progress callbacks and belong to
 * the run holding that mutex.
 */
#include "video/processing/export/runner/VideoExportRunner.h"

#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CacheableImageArray.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "video/arrays/ResampledImageArray.h"
#include "video/exporter/VideoExporter.h"
#include "video/processing/export/runner/PlaybackOrder.h"

#include <QString>

#include <system_error>
#include <thread>
#include <utility>

namespace revidovuz {
namespace {

constexpr int32_t kBitRate = 20000000;

void Log(const char* text)
{
    LogHub::Log(QStringLiteral("VideoExportRunner | ") + QLatin1String(text), false);
}

// Keeps the order of the records, because a record is matched to its loaded video by position.
std::vector<VideoProcessingResult> ToJoinerResults(const std::vector<VideoProcessingData>& data)
{
    std::vector<VideoProcessingResult> results;
    results.reserve(data.size());
    for (const VideoProcessingData& one : data)
        results.push_back({one.firstFrameIndex, one.lastFrameIndex, one.clockwise, one.framesOrder});
    return results;
}

} // namespace

VideoExportRunner::VideoExportRunner(VideoFactory factory)
    : m_loader(std::make_unique<MultipleVideoLoader>(std::move(factory)))
    , m_joiner(std::make_unique<vvideo::MultipleVideoArrayBuilder>())
    , m_lutGenerator(std::make_unique<LUTGenerator>(this))
    , m_exporter(vvideo::MakeExporter())
{
}

VideoExportRunner::~VideoExportRunner()
{
    {
        // Detached threads can't be joined, so the count is the only sign that they have let go of
        // this object.
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_runsDone.wait(lock, [this] { return m_activeRuns < 1; });
    }
    // Members are destroyed in reverse order of declaration, so without these resets the mutexes
    // and the counter would go before the loader, the generator and the exporter.
    m_exporter.reset();
    m_lutGenerator.reset();
    m_joiner.reset();
    m_loader.reset();
}

bool VideoExportRunner::RunWithVideos(const LoadingParamsAndProcessingResults& videos,
                                      const VideoExportRunnerParams& params, IVideoExportRunnerDelegate* delegate)
{
    // Counted before the body asks for the run mutex, so the destructor also waits for a run that
    // is still queued.
    ++m_activeRuns;
    return RunVideosBody(videos, params, delegate);
}

bool VideoExportRunner::RunWithImages(std::shared_ptr<vimage::IImageArray> images,
                                      const VideoExportRunnerParams& params, IVideoExportRunnerDelegate* delegate)
{
    ++m_activeRuns;
    return RunImagesBody(std::move(images), params, delegate);
}

void VideoExportRunner::RunWithVideosAsync(const LoadingParamsAndProcessingResults& videos,
                                           const VideoExportRunnerParams& params,
                                           IVideoExportRunnerDelegate* delegate)
{
    // Counted here and not on the new thread, otherwise the destructor could see zero before that
    // thread had begun.
    ++m_activeRuns;
    try {
        // The lambda owns copies of the videos and the parameters, since the caller's references
        // may be gone when the thread reads them. The delegate is copied only as a pointer.
        std::thread([this, videos, params, delegate] { RunVideosBody(videos, params, delegate); }).detach();
    } catch (const std::system_error&) {
        Log("can't start the export thread");
        // The run ends on the caller's thread instead. Taking the mutex may wait for a run in
        // progress, whose delegate and status must not be overwritten.
        std::unique_lock<std::mutex> run(m_runMutex);
        m_delegate = delegate;
        m_status = VideoExportWritten;
        EndRun(run, false);
    }
}

void VideoExportRunner::RunWithImagesAsync(std::shared_ptr<vimage::IImageArray> images,
                                           const VideoExportRunnerParams& params,
                                           IVideoExportRunnerDelegate* delegate)
{
    ++m_activeRuns;
    try {
        std::thread([this, images, params, delegate] { RunImagesBody(images, params, delegate); }).detach();
    } catch (const std::system_error&) {
        Log("can't start the export thread");
        // A run that never got its thread still has to report an end and be counted out, or the
        // destructor would wait forever.
        std::unique_lock<std::mutex> run(m_runMutex);
        m_delegate = delegate;
        m_status = VideoExportWritten;
        EndRun(run, false);
    }
}

bool VideoExportRunner::RunVideosBody(const LoadingParamsAndProcessingResults& videos,
                                      const VideoExportRunnerParams& params, IVideoExportRunnerDelegate* delegate)
{
    std::unique_lock<std::mutex> run(m_runMutex);
    m_delegate = delegate;
    m_loadingStage = true;
    m_status = VideoExportWritten;

    // The loader reports into this object while the run mutex is held, so its callbacks must not
    // lock that mutex.
    const std::vector<VideoLoadingResult> loaded = m_loader->Load(videos, this);
    bool complete = !loaded.empty();
    for (const VideoLoadingResult& result : loaded)
        complete = complete && result.Succeeded();
    if (!complete) {
        Log(loaded.empty() ? "no videos to export" : "a video did not load");
        return EndRun(run, false);
    }
    // The start frame goes in as a position in the videos' frame orders and comes back, as second,
    // as a position in the joined array.
    const vvideo::MultipleVideoArrayBuilder::Result joined
        = m_joiner->Build(loaded, ToJoinerResults(videos.processingResults), params.startFrameIndex);
    if (!joined.first) {
        Log("the videos could not be joined");
        return EndRun(run, false);
    }
    // A negative position becomes 0 before the cast, as -1 would turn into a huge size_t.
    return EndRun(run, Render(joined.first, static_cast<size_t>(joined.second > 0 ? joined.second : 0), params));
}

bool VideoExportRunner::RunImagesBody(std::shared_ptr<vimage::IImageArray> images,
                                      const VideoExportRunnerParams& params, IVideoExportRunnerDelegate* delegate)
{
    std::unique_lock<std::mutex> run(m_runMutex);
    m_delegate = delegate;
    m_loadingStage = false;
    m_status = VideoExportWritten;
    if (!images) {
        Log("no images to export");
        return EndRun(run, false);
    }
    const size_t start = params.startFrameIndex > 0 ? static_cast<size_t>(params.startFrameIndex) : 0;
    return EndRun(run, Render(std::move(images), start, params));
}

bool VideoExportRunner::Render(std::shared_ptr<vimage::IImageArray> source, size_t startOffset,
                               const VideoExportRunnerParams& params)
{
    const size_t n = source->Count();
    vexaprocess::ProcessingProfile profile;
    profile.profile = params.profileJson;
    profile.paintImage = params.paintMask;
    profile.logoImage = params.logo;
    profile.filterAction = params.colorFilter;
    profile.backgroundAction = params.maskedBackground;
    // The identity order keeps pipeline indexes equal to source indexes; the playback order is
    // laid over the cache afterwards.
    const std::shared_ptr<vimage::IImageArray> pipeline
        = vexaprocess::CreateComplexActionArray(source, vutil::MakeIdentityIndexer(n), profile);
    if (!pipeline) {
        Log("the processing profile gives no pipeline");
        return false;
    }
    // Resampling shows each entry on several output frames in a row; the
    // cache processes it once for all of them.
    std::shared_ptr<vimage::IImageArray> sequence = vimage::CreateCacheableImageArray(pipeline);
    // The plain order 0..n-1 needs no wrapper. For n = 5, start 2 and reverse, the frames play as
    // 2, 1, 0, 4, 3.
    if (ChangesOrder(startOffset, params.boomerang, params.reverse))
        sequence = vimage::CreateIndexedImageArray(
            sequence, MakePlaybackOrder(n, startOffset, params.boomerang, params.reverse));
    const std::shared_ptr<vimage::IImageArray> timed
        = vvideo::CreateResampledImageArray(sequence, params.durationUs, params.fps);
    if (!timed) {
        Log("the playing time holds no frame");
        return false;
    }

    LUTGenerationParams table;
    table.primaries = params.colorDescription.primaries;
    table.transfer = params.colorDescription.transfer;
    table.matrix = params.colorDescription.matrix;
    table.range = params.colorDescription.range;
    table.curveMode = params.colorDescription.exactTransfer;
    table.folder = params.lutFolder;
    table.decode = false;
    const std::shared_ptr<vexaprocess::LUTWrap> lut = m_lutGenerator->Generate(table);
    if (!lut || lut->data.empty()) {
        Log("no colour table");
        return false;
    }

    vvideo::EncodingOptions options;
    options.bitRate = kBitRate;
    options.frameRate = params.fps;
    options.reserved = 0;
    options.color = params.colorDescription;
    // The table is 48 MiB and may be shared with the generator's cache of
    // one; a copy is made only when someone else still holds it.
    if (lut.use_count() == 1)
        options.lut = std::move(lut->data);
    else
        options.lut = lut->data;
    options.name = params.outputPath;
    options.output = params.outputStream;
    // Capturing this is sound because the run is still counted, so the destructor can't finish
    // during the export.
    options.onProgress = [this](double fraction) { ReportEncoding(fraction); };
    const bool written = m_exporter->Export(timed, options);
    if (!written)
        Log("the exporter refused or failed");
    return written;
}

bool VideoExportRunner::EndRun(std::unique_lock<std::mutex>& run, bool succeeded)
{
    // A more exact status from the loader, such as a missing codec, is kept; only a 0 is replaced.
    if (m_status == VideoExportWritten && !succeeded)
        m_status = VideoExportFailed;
    // The run mutex is still held here, so a delegate that starts a blocking run on this runner
    // from this call would deadlock.
    if (m_delegate)
        m_delegate->OnVideoExportFinished(m_status);
    // Cleared before the unlock, because afterwards the next run may already have set its own
    // delegate.
    m_delegate = nullptr;
    // Unlocked by hand: the lock lives in the caller's frame and would otherwise release the mutex
    // after the count had dropped, when the runner may be gone.
    run.unlock();
    // The count goes down under the wait mutex, so the destructor cannot
    // go on before this thread has let go of the runner.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    --m_activeRuns;
    m_runsDone.notify_all();
    return succeeded;
}

void VideoExportRunner::OnVideoLoadingProgress(double /*fraction*/)
{
    // The loader's overall fraction covers it.
}

void VideoExportRunner::OnVideoLoadingComplete(const VideoLoadingResult& result)
{
    // The last video's outcome stands; EndRun still turns a 0 into a
    // failure when an earlier video did not load.
    if (result.Succeeded())
        m_status = VideoExportWritten;
    else if (result.error == LoadingHevcError)
        m_status = VideoExportCodecMissing;
    else
        m_status = VideoExportLoadFailed;
}

void VideoExportRunner::OnMultipleVideoLoadingProgress(double fraction)
{
    // Loading fills the first seventh, so half loaded reports 0.5 / 7, about 0.07.
    if (m_loadingStage)
        Report(fraction / 7.0);
}

void VideoExportRunner::OnMultipleVideoLoadingComplete(std::vector<VideoLoadingResult> /*results*/)
{
    // Load's own result is used.
}

void VideoExportRunner::OnLUTProgress(double fraction)
{
    ReportTable(fraction);
}

void VideoExportRunner::OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> /*table*/)
{
    // Generate's own result is used.
}

void VideoExportRunner::ReportTable(double fraction)
{
    // Half a table reports 1/7 + 0.5/7, about 0.21, after loading, and 0.5/6, about 0.08, for
    // photos.
    Report(m_loadingStage ? 1.0 / 7.0 + fraction / 7.0 : fraction / 6.0);
}

void VideoExportRunner::ReportEncoding(double fraction)
{
    // Continues where the table stage ended, at 2/7 or 1/6, and reaches 1 in both forms: 2/7 + 5/7
    // and 1/6 + 5/6.
    Report(m_loadingStage ? 2.0 / 7.0 + 5.0 * fraction / 7.0 : 1.0 / 6.0 + 5.0 * fraction / 6.0);
}

void VideoExportRunner::Report(double fraction)
{
    if (m_delegate)
        m_delegate->OnVideoExportProgress(fraction);
}

} // namespace revidovuz
