/*
 * Exports an array of images as an MP4 video, either on the calling thread or on a worker. Both
 * ways go through Prepare, which waits for an earlier worker and builds the stages, and then
 * Encode, which pulls each image through them by chained packet sinks. An export that gets past
 * the OnWorker check reports its result once through the finished callback, then drops the stages.
 * Callbacks of an asynchronous export run on the worker, where a nested export is refused.
 */
#include "video/exporter/VideoExporter.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "video/exporter/EncoderFrameSource.h"
#include "video/exporter/H264Encoder.h"
#include "video/exporter/H264MetadataFilter.h"
#include "video/exporter/Mp4Muxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QString>

#include <system_error>

namespace vvideo {

namespace {

bool IsUsable(const std::shared_ptr<vimage::IImageArray>& images, const EncodingOptions& options)
{
    if (!images || images->Count() == 0)
        return false;
    const std::shared_ptr<vimage::IImage> first = images->GetImage(0);
    if (!first || first->DataSize() == 0 || first->Width() <= 0 || first->Height() <= 0
        || first->BytesPerPixel() != 3 || first->Format() != vimage::PixelFormat::BGR)
        return false;
    // The output has to be open already; it is not opened here.
    return options.bitRate > 0 && options.frameRate > 0 && options.lut.size() == kYuvTableBytes && options.output
        && options.output->IsOpen();
}

} // namespace

VideoExporter::VideoExporter() = default;

VideoExporter::~VideoExporter()
{
    JoinWorker();
    Release();
}

void VideoExporter::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
    // Cleared after the join, because the system may give a finished thread's id to a new thread,
    // which OnWorker would then take for the worker.
    m_workerId = std::thread::id();
}

bool VideoExporter::OnWorker(const char* operation) const
{
    // With no worker the stored id is the default one, which equals no running thread's, so
    // ordinary callers pass. For the worker, going on would mean joining itself.
    if (m_workerId.load() != std::this_thread::get_id())
        return false;
    LogHub::Log(QString("VideoExporter | %1 refused: called from inside its own export").arg(operation), false);
    return true;
}

bool VideoExporter::Export(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options)
{
    if (OnWorker("Export"))
        return false;
    if (!Prepare(images, options))
        return false;
    return Encode(images);
}

void VideoExporter::ExportAsync(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options)
{
    if (OnWorker("ExportAsync"))
        return;
    if (!Prepare(images, options))
        return;
    try {
        // The lambda holds its own share of the images, so they outlive the caller's pointer. The
        // options are not captured: Prepare has already taken what is needed from them.
        m_worker = std::thread([this, images] {
            m_workerId = std::this_thread::get_id();
            Encode(images);
        });
    } catch (const std::system_error&) {
        LogHub::Log("VideoExporter | ExportAsync: no worker thread", false);
        Fail();
    }
}

bool VideoExporter::Prepare(const std::shared_ptr<vimage::IImageArray>& images, const EncodingOptions& options)
{
    // The join comes first, since a running worker still uses the stages and callbacks replaced
    // below.
    JoinWorker();
    Release();
    m_onProgress = options.onProgress;
    m_onFinished = options.onFinished;
    if (IsUsable(images, options)) {
        // Each stage is built from the one before, so a failure leaves the later ones null, and
        // testing the last one, m_filter, covers them all.
        m_source = EncoderFrameSource::Create(images, options.lut);
        if (m_source)
            m_encoder = H264Encoder::Create(m_source->GetWidth(), m_source->GetHeight(), options.bitRate,
                                            options.frameRate);
        if (m_encoder)
            m_muxer = Mp4Muxer::Create(options.output, m_encoder->Context(), options.frameRate);
        if (m_muxer)
            m_filter = H264MetadataFilter::Create(options.color, m_muxer->Stream());
    }
    if (m_filter)
        return true;
    Progress(0.0);
    Finished(false);
    Release();
    return false;
}

bool VideoExporter::Encode(const std::shared_ptr<vimage::IImageArray>& images)
{
    Progress(0.0);
    // The header is written only now, after the filter has put its rewritten parameters into the
    // muxer's stream.
    if (!m_muxer->WriteHeader() || !EncodeAll(images->Count()))
        return Fail();
    Progress(1.0);
    Finished(true);
    Release();
    return true;
}

bool VideoExporter::EncodeAll(size_t count)
{
    const AVCodecContext* codec = m_encoder->Context();
    // The sinks chain the stages: a packet from the encoder enters the filter, and what the filter
    // gives out goes to the muxer, all within one Encode call.
    const PacketSink toMuxer = [this, codec](AVPacket* packet) { return m_muxer->Write(packet, codec); };
    const PacketSink toFilter = [this, &toMuxer](AVPacket* packet) { return m_filter->Filter(packet, toMuxer); };
    for (size_t i = 0; i < count; ++i) {
        AVFrame* frame = m_source->GetFrame(i);
        if (!frame)
            return false;
        frame->pts = int64_t(i);
        if (!m_encoder->Encode(frame, toFilter))
            return false;
        // Five images give 0, 0.25, 0.5, 0.75 and 1. A single image is skipped, as it would divide
        // by zero; Encode reports 1 at the end in either case.
        if (count > 1)
            Progress(double(i) / double(count - 1));
    }
    // The order matters: the encoder's last packets still pass through the filter, the filter is
    // emptied next, and the trailer closes the file after the last packet.
    return m_encoder->Flush(toFilter) && m_filter->Flush(toMuxer) && m_muxer->WriteTrailer();
}

bool VideoExporter::Fail()
{
    Finished(false);
    Release();
    return false;
}

void VideoExporter::Release()
{
    m_filter.reset();
    m_muxer.reset();
    m_encoder.reset();
    m_source.reset();
}

void VideoExporter::Progress(double fraction) const
{
    if (m_onProgress)
        m_onProgress(fraction);
}

void VideoExporter::Finished(bool success) const
{
    if (m_onFinished)
        m_onFinished(success);
}

std::unique_ptr<IVideoExporter> MakeExporter()
{
    return std::unique_ptr<IVideoExporter>(new VideoExporter());
}

} // namespace vvideo
