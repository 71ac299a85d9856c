#pragma once

#include "video/engine/IVideoExporter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vvideo {

class EncoderFrameSource;
class H264Encoder;
class Mp4Muxer;
class H264MetadataFilter;

// Each image goes through the frame source (sRGB to Y'CbCr by table), the
// H.264 encoder, the colour metadata filter and the MP4 muxer, one at a
// time. The four stages live only during an export. After a failure the
// output keeps what was already written.
class VideoExporter : public IVideoExporter
{
public:
    VideoExporter();
    // Waits for a running asynchronous export. Never from its callbacks.
    ~VideoExporter() override;

    bool Export(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options) override;
    void ExportAsync(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options) override;

private:
    // Waits for the previous export, takes the callbacks, validates and
    // makes the stages; on failure reports 0 and false and keeps nothing.
    bool Prepare(const std::shared_ptr<vimage::IImageArray>& images, const EncodingOptions& options);
    bool Encode(const std::shared_ptr<vimage::IImageArray>& images);
    bool EncodeAll(size_t count);
    bool Fail();
    void Release();
    void JoinWorker();
    void Progress(double fraction) const;
    void Finished(bool success) const;
    // True (with a log line) when called from inside an asynchronous export.
    bool OnWorker(const char* operation) const;

    std::unique_ptr<EncoderFrameSource> m_source;
    std::unique_ptr<H264Encoder> m_encoder;
    std::unique_ptr<Mp4Muxer> m_muxer;
    std::unique_ptr<H264MetadataFilter> m_filter;
    std::function<void(double)> m_onProgress;
    std::function<void(bool)> m_onFinished;
    std::thread m_worker;
    // Set by the worker itself before its first callback, so that a call
    // from inside a callback is recognised even before m_worker is assigned.
    std::atomic<std::thread::id> m_workerId{};
};

// A new exporter, owned by the caller.
std::unique_ptr<IVideoExporter> MakeExporter();

} // namespace vvideo
