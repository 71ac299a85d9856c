/*
 * Opens the chosen files, hands them to the multiple video loader and turns its reports into one
 * summary code for the delegate. Loads are started on the caller's thread while reports arrive on
 * the loader's worker thread, so the stream and result lists are touched only under the mutex. The
 * mutex is released before the loader starts and before the delegate is called, which lets the
 * delegate query the results from inside its completion call. The questions about alike and HEVC
 * videos are answered from the stored results, and only while the loader still counts as loading.
 */
#include "screens/videosloader/VideosLoaderInteractor.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/processing/loading/VideoAnalyticsSender.h"

#include <QFileInfo>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

std::shared_ptr<vstreams::IStream> OpenForReading(const std::string& path)
{
    std::shared_ptr<vstreams::IStream> stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    // A stream that exists but did not open is turned into null, so callers have a single failure
    // value to check.
    return stream && stream->IsOpen() ? stream : nullptr;
}

} // namespace

VideosLoaderInteractor::VideosLoaderInteractor(IVideosLoaderInteractorDelegate* delegate)
    : m_delegate(delegate)
    , m_loader(std::make_unique<revidovuz::MultipleVideoLoader>())
{
}

VideosLoaderInteractor::~VideosLoaderInteractor()
{
    // The loader's destructor waits for a load under way; stopped first, that
    // load reports nothing more, neither to us nor to the delegate.
    Stop();
    m_loader.reset();
}

void VideosLoaderInteractor::Stop()
{
    m_loader->Stop();
}

void VideosLoaderInteractor::LoadVideos(std::shared_ptr<const vstreams::ITempFolder> tempFolder,
                                        const std::vector<std::string>& paths, const std::string& lutFolder)
{
    revidovuz::MultipleVideoLoadingParams params;
    params.lutFolder = lutFolder;
    params.tempFolder = std::move(tempFolder);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_streams.clear();
        for (const std::string& path : paths) {
            // Each file is opened twice, so that the loader's reading does not move the position
            // of the stream kept here. Failed files are stored as null instead of being skipped,
            // which keeps both lists in path order and lets the loader's current index pick the
            // matching stream.
            m_streams.push_back(OpenForReading(path));
            params.streams.push_back(OpenForReading(path));
        }
    }
    try {
        m_loader->LoadAsync(params, this);
    } catch (const std::system_error& error) {
        // No worker could be started: nothing was loaded.
        LogHub::Log(QStringLiteral("VideosLoaderInteractor | can't start loading: ") + QString::fromUtf8(error.what()),
                    false);
        // This report comes on the calling thread, before LoadVideos returns, unlike those from
        // the worker.
        if (m_delegate)
            m_delegate->OnVideosLoadingComplete(revidovuz::LoadingNotOpened);
    }
}

std::vector<std::shared_ptr<vstreams::IStream>> VideosLoaderInteractor::GetStreams() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list is copied under the lock, so a later Clear does not touch the caller's copy; the
    // streams themselves are shared.
    return m_streams;
}

std::vector<revidovuz::VideoLoadingResult> VideosLoaderInteractor::GetResults() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_results;
}

void VideosLoaderInteractor::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.clear();
    m_results.clear();
}

int VideosLoaderInteractor::Summarise(const std::vector<revidovuz::VideoLoadingResult>& results)
{
    // Needs its own case, because all_of over an empty list is true and would report success.
    if (results.empty())
        return revidovuz::LoadingNotOpened;
    const auto hevc = [](const revidovuz::VideoLoadingResult& r) { return r.error == revidovuz::LoadingHevcError; };
    // An HEVC failure outranks the others: one loaded video, one that did not open and one with
    // the HEVC error give LoadingHevcError, whatever their order.
    if (std::any_of(results.begin(), results.end(), hevc))
        return revidovuz::LoadingHevcError;
    const auto loaded = [](const revidovuz::VideoLoadingResult& r) { return r.Succeeded(); };
    return std::all_of(results.begin(), results.end(), loaded) ? revidovuz::LoadingOpened
                                                               : revidovuz::LoadingNotOpened;
}

bool VideosLoaderInteractor::VideosAreAlike(const revidovuz::VideoLoadingResult& a,
                                            const revidovuz::VideoLoadingResult& b)
{
    const vvideo::SharedVideoInfo x = a.video ? a.video->GetInfo() : nullptr;
    const vvideo::SharedVideoInfo y = b.video ? b.video->GetInfo() : nullptr;
    // Two results that both lack a video or its info are not alike, so missing data never passes
    // as a match.
    if (!x || !y)
        return false;
    // An unordered comparison (a NaN angle) counts as different.
    const bool sameAngle = x->GetRotationAngle() == y->GetRotationAngle();
    return x->GetDisplayHeight() == y->GetDisplayHeight() && x->GetDisplayWidth() == y->GetDisplayWidth()
        && x->GetHeight() == y->GetHeight() && x->GetWidth() == y->GetWidth() && x->GetRotation() == y->GetRotation()
        && sameAngle && x->GetFormatKind() == y->GetFormatKind() && x->NeedsConversion() == y->NeedsConversion();
}

bool VideosLoaderInteractor::AreVideosAlike() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The empty check also protects begin() + 1 and front() below, which need at least one result.
    if (!m_loader || !m_loader->IsLoading() || m_results.empty())
        return false;
    // Comparing with the first result is enough, since the comparison is of equal values. With a
    // single result the range is empty and the answer is true, even if that result has no video.
    return std::all_of(m_results.begin() + 1, m_results.end(),
                       [this](const revidovuz::VideoLoadingResult& r) { return VideosAreAlike(m_results.front(), r); });
}

namespace {

bool IsHevc(const revidovuz::VideoLoadingResult& result, int largerThan)
{
    const vvideo::SharedVideoInfo info = result.video ? result.video->GetInfo() : nullptr;
    // The longer side decides, so turning a video does not change the answer. The limit itself is
    // excluded: with 7000, a 7680 x 4320 video counts, while one 7000 pixels wide does not.
    return info && info->GetCodec() == vvideo::Hevc
        && std::max(info->GetDisplayWidth(), info->GetDisplayHeight()) > largerThan;
}

} // namespace

bool VideosLoaderInteractor::HasHEVCVideo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_loader || !m_loader->IsLoading())
        return false;
    // The limit of -1 lets every size through, even 0 x 0, so only the codec matters.
    return std::any_of(m_results.begin(), m_results.end(),
                       [](const revidovuz::VideoLoadingResult& r) { return IsHevc(r, -1); });
}

bool VideosLoaderInteractor::HasLargeHEVCVideo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_loader || !m_loader->IsLoading())
        return false;
    return std::any_of(m_results.begin(), m_results.end(),
                       [](const revidovuz::VideoLoadingResult& r) { return IsHevc(r, 7000); });
}

void VideosLoaderInteractor::OnVideoLoadingProgress(double /*fraction*/) {}

void VideosLoaderInteractor::OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result)
{
    LogHub::Log(QStringLiteral("VideosLoaderInteractor Video Loading Complete, result: %1")
                    .arg(result.Succeeded() ? 1 : 0),
                false);
    // Stays null when the index is out of range or the file did not open; the report below is
    // still sent, with an empty suffix and a size of 0.
    std::shared_ptr<vstreams::IStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int64_t index = m_loader ? m_loader->GetCurrentIndex() : -1;
        // The index is checked against the list under the same lock, as Clear may have emptied the
        // list during the load.
        if (index >= 0 && index < int64_t(m_streams.size()))
            stream = m_streams[size_t(index)];
    }
    QString suffix;
    int64_t size = 0;
    if (const auto file = std::dynamic_pointer_cast<vstreams::IFileStream>(stream)) {
        // completeSuffix takes everything after the first dot of the file name, so
        // "clip.part1.MP4" gives "part1.mp4".
        suffix = QFileInfo(QString::fromStdString(file->Path())).completeSuffix().toLower();
        // A negative size is reported as 0.
        size = std::max<int64_t>(0, file->Size());
    }
    const vvideo::SharedVideoInfo info = result.video ? result.video->GetInfo() : nullptr;
    revidovuz::VideoAnalyticsSender::Send(bool(result.video), suffix, size, false, info.get(),
                                          revidovuz::VideoAnalyticsSender::Import);
}

void VideosLoaderInteractor::OnMultipleVideoLoadingProgress(double fraction)
{
    if (m_delegate)
        m_delegate->OnVideosLoadingProgress(fraction);
}

void VideosLoaderInteractor::OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult> results)
{
    // Worked out before the results are moved into the member, which leaves the parameter without
    // its contents.
    const int summary = Summarise(results);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results = std::move(results);
    }
    // Called after the results are stored and the lock is released: GetResults, AreVideosAlike and
    // the HEVC questions take the same non-recursive mutex and would block for good if it were
    // still held.
    if (m_delegate)
        m_delegate->OnVideosLoadingComplete(summary);
}
