#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"
#include "video/processing/import/ProcessingDelegates.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace vstreams {
class IStream;
}

namespace revidovuz {

// Writes every frame of a video, as luma only and a fixed width, to a
// stream with the raw codec on a worker thread, and hands the frames back
// as an image array read from that stream. The turn search then works on
// small frames decoded once. The delegate is called on the worker thread.
class SmallGrayCacheGenerator
{
public:
    SmallGrayCacheGenerator(ICacheGenerationDelegate* delegate, int32_t targetWidth);
    // Waits for the worker.
    ~SmallGrayCacheGenerator();
    SmallGrayCacheGenerator(const SmallGrayCacheGenerator&) = delete;
    SmallGrayCacheGenerator& operator=(const SmallGrayCacheGenerator&) = delete;

    using StreamSource = std::function<std::shared_ptr<vstreams::IStream>()>;

    // Waits for the previous worker, then writes the video's frames to the
    // stream (written from its position) on a new one. Without a stream, a
    // retry the delegate asks for takes one from the source, if any.
    void Start(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter,
               std::shared_ptr<vstreams::IStream> stream, StreamSource retryStream = {});
    // The cache of the last completed generation; empty before one.
    std::shared_ptr<vimage::IImageArray> GetCache();
    // Makes a running worker end before its next frame without reporting.
    void Stop() { m_stop = true; }
    // Waits for the worker, if any.
    void Wait();

private:
    void Run();

    vvideo::SharedVideo m_video;
    std::shared_ptr<vimage::IImageArray> m_source;
    std::shared_ptr<vstreams::IStream> m_stream;
    StreamSource m_retryStream;
    std::shared_ptr<vimage::IImageArray> m_cache;
    std::thread m_worker;
    std::mutex m_mutex;
    const int32_t m_targetWidth;
    ICacheGenerationDelegate* const m_delegate;
    std::atomic<bool> m_stop{false};
};

} // namespace revidovuz
