#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoListeners.h"
#include "video/ffmpeg/PixelFormatConverter.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace vvideo {

// A video loaded from a stream: the scan builds the frame index, trims the
// frames at either end that cannot be reached, describes the stream and
// makes the one reader its users share. Destruction waits for a running
// load and gives the stream back where the load found it.
class Video : public IVideo
{
public:
    Video() = default;
    ~Video() override;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    void AddListener(std::shared_ptr<LoadingListener> listener) override;
    void RemoveListener(std::shared_ptr<LoadingListener> listener) override;
    bool Load(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
              int decoderThreads, bool hardware) override;
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                   int decoderThreads, bool hardware) override;
    bool IsLoaded() const override { return m_loaded; }
    SharedVideoInfo GetInfo() const override;
    SharedVideoReader GetReader() const override;

private:
    void Reset();
    bool Accept(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                int decoderThreads, bool hardware);
    void RunLoad();
    bool ScanAndDescribe(FrameIndex& index);
    SharedVideoReader MakeReader(const SharedVideoInfo& info, FrameIndex index);
    void NotifyProgress(double fraction);
    void NotifyComplete(int status);

    vutil::ThreadSafeObserver<LoadingListener> m_listeners;
    std::shared_ptr<vstreams::IStream> m_stream;
    int64_t m_initialPosition = -1;
    int m_decoderThreads = 0;
    bool m_hardware = false;
    std::thread m_loadThread;
    std::atomic<bool> m_loaded{false};
    mutable std::mutex m_mutex;
    SharedVideoInfo m_info;
    SharedVideoReader m_reader;
    SharedPixelFormatConverter m_converter;
    std::shared_ptr<const vstreams::ITempFolder> m_keepAlive;
};

} // namespace vvideo
