#pragma once

#include "video/engine/VideoListeners.h"
#include "video/engine/VideoShared.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace vstreams {
class IStream;
class ITempFolder;
} // namespace vstreams

namespace revidovuz {

// Told of the opening's progress and of the status the engine ends it with
// (a LoadingStatus), on the opening thread.
class IVideoOpenerDelegate
{
public:
    virtual ~IVideoOpenerDelegate() = default;
    virtual void OnOpeningProgress(double fraction) = 0;
    virtual void OnOpeningStatus(int status) = 0;
};

// Makes the not yet opened video; the engine's own by default.
using VideoFactory = std::function<vvideo::SharedVideo()>;

// Opens videos from streams, one at a time, and reports what the engine
// says while it opens them. Destruction waits for the opens under way.
class VideoOpener
{
public:
    // Registered with every video opened; the videos hold it weakly, and it
    // reaches its opener by plain pointer, which the opener's waiting
    // destructor keeps valid.
    class VideoOpeningHelper : public vvideo::LoadingListener
    {
    public:
        explicit VideoOpeningHelper(VideoOpener* opener) : m_opener(opener) {}
        void ReportProgress(double fraction) override;
        void LoadingComplete(int status) override;

    private:
        VideoOpener* m_opener;
    };

    // The delegate (may be null) is not owned and must outlive the opener.
    explicit VideoOpener(IVideoOpenerDelegate* delegate, VideoFactory factory = {});
    ~VideoOpener();
    VideoOpener(const VideoOpener&) = delete;
    VideoOpener& operator=(const VideoOpener&) = delete;

    // On the calling thread; empty when the video did not open.
    vvideo::SharedVideo Open(std::shared_ptr<const vstreams::ITempFolder> tempFolder,
                             std::shared_ptr<vstreams::IStream> stream);
    // The same on a detached thread; only the delegate hears of it. A thread
    // that cannot start throws std::system_error, as std::thread does.
    void OpenAsync(std::shared_ptr<const vstreams::ITempFolder> tempFolder, std::shared_ptr<vstreams::IStream> stream);

private:
    vvideo::SharedVideo RunOpen(const std::shared_ptr<const vstreams::ITempFolder>& tempFolder,
                                const std::shared_ptr<vstreams::IStream>& stream);
    void EndOpen();

    std::shared_ptr<VideoOpeningHelper> m_helper;
    IVideoOpenerDelegate* m_delegate;
    VideoFactory m_factory;
    std::atomic<int> m_activeOpens{0};
    std::condition_variable m_ended;
    std::mutex m_openMutex;
    std::mutex m_waitMutex;
};

} // namespace revidovuz
