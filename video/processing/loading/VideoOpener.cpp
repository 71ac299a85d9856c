/*
 * Opens a video from a stream, on the calling thread or a detached one, and passes the engine's
 * progress and status on to the delegate. Both ways count themselves as active and meet in
 * RunOpen, which lets one opening run at a time. The helper is the listener each new video gets,
 * and EndOpen tells the destructor when the last opening is over.
 */
#include "video/processing/loading/VideoOpener.h"

#include "video/engine/IVideo.h"
#include "video/ffmpeg/VideoLoading.h"

#include <thread>
#include <utility>

namespace revidovuz {

void VideoOpener::VideoOpeningHelper::ReportProgress(double fraction)
{
    if (m_opener->m_delegate)
        m_opener->m_delegate->OnOpeningProgress(fraction);
}

void VideoOpener::VideoOpeningHelper::LoadingComplete(int status)
{
    if (m_opener->m_delegate)
        m_opener->m_delegate->OnOpeningStatus(status);
}

VideoOpener::VideoOpener(IVideoOpenerDelegate* delegate, VideoFactory factory)
    : m_helper(std::make_shared<VideoOpeningHelper>(this))
    , m_delegate(delegate)
    , m_factory(factory ? std::move(factory) : VideoFactory(&vvideo::CreateVideo))
{
}

VideoOpener::~VideoOpener()
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    m_ended.wait(lock, [this] { return m_activeOpens == 0; });
}

vvideo::SharedVideo VideoOpener::Open(std::shared_ptr<const vstreams::ITempFolder> tempFolder,
                                      std::shared_ptr<vstreams::IStream> stream)
{
    ++m_activeOpens;
    return RunOpen(tempFolder, stream);
}

void VideoOpener::OpenAsync(std::shared_ptr<const vstreams::ITempFolder> tempFolder,
                            std::shared_ptr<vstreams::IStream> stream)
{
    ++m_activeOpens;
    try {
        // The closure owns both pointers, so the stream and folder last until the opening ends.
        std::thread([this, tempFolder = std::move(tempFolder), stream = std::move(stream)] {
            RunOpen(tempFolder, stream);
        }).detach();
    } catch (...) {
        // No thread will run RunOpen, so the count is taken back here; otherwise the destructor
        // would wait for good.
        EndOpen();
        throw;
    }
}

vvideo::SharedVideo VideoOpener::RunOpen(const std::shared_ptr<const vstreams::ITempFolder>& tempFolder,
                                         const std::shared_ptr<vstreams::IStream>& stream)
{
    vvideo::SharedVideo video;
    {
        std::lock_guard<std::mutex> open(m_openMutex);
        video = m_factory();
        if (video) {
            // Added before Load so that what the engine reports while loading reaches the
            // delegate.
            video->AddListener(m_helper);
            // A failed load gives the caller an empty pointer, the same as a factory that made no
            // video.
            if (!video->Load(tempFolder, stream, 0, false))
                video.reset();
        }
    }
    EndOpen();
    return video;
}

void VideoOpener::EndOpen()
{
    // Under the mutex the destructor waits with, so it cannot miss the end.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    --m_activeOpens;
    m_ended.notify_all();
}

} // namespace revidovuz
