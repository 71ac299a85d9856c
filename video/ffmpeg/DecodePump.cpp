/*
 * Reads packets from a container, feeds those of one stream to a decoder and collects its frames.
 * Step does one read-send-receive round, and DecodeNext repeats it until a frame, the end or an
 * error. At the end of the file the pump turns to draining, where it takes the frames the decoder
 * still holds without reading, until Flush resets it. The container, decoder and stream are
 * borrowed; only the packet and the hardware frame are freed here.
 */
#include "video/ffmpeg/DecodePump.h"

#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/FrameWrap.h"

extern "C" {
#include <libavutil/hwcontext.h>
}

namespace vvideo {

DecodePump::DecodePump(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, bool hardware)
    : m_format(format)
    , m_codec(codec)
    , m_stream(stream)
    , m_packet(av_packet_alloc())
    , m_hardware(hardware)
{
    if (hardware)
        m_hardwareFrame = av_frame_alloc();
}

DecodePump::~DecodePump()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_hardwareFrame);
}

int DecodePump::Receive(AVFrame* frame)
{
    // A hardware decoder fills the pump's own frame first, and the picture is then copied into the
    // caller's frame.
    AVFrame* target = m_hardware ? m_hardwareFrame : frame;
    if (!target || !frame)
        return StepReceiveFailed;
    const int rc = avcodec_receive_frame(m_codec, target);
    if (rc == AVERROR(EAGAIN))
        return StepNeedsInput;
    if (rc == AVERROR_EOF)
        return StepEnd;
    if (rc < 0)
        return StepReceiveFailed;
    if (m_hardware) {
        // The transfer copies only the picture data; timestamps, colour fields and the like need
        // the second call.
        const bool moved = av_hwframe_transfer_data(frame, m_hardwareFrame, 0) >= 0
            && av_frame_copy_props(frame, m_hardwareFrame) >= 0;
        av_frame_unref(m_hardwareFrame);
        if (!moved)
            return StepReceiveFailed;
    }
    return StepSuccess;
}

StepResult DecodePump::Step(AVFrame* frame)
{
    StepResult result;
    if (!m_packet || !m_format || !m_codec || !m_stream) {
        result.code = StepReadFailed;
        return result;
    }
    if (m_draining && frame) {
        result.code = Receive(frame);
        result.frameReady = result.code == StepSuccess;
        return result;
    }
    const int rc = av_read_frame(m_format, m_packet);
    if (rc == AVERROR_EOF) {
        if (frame) {
            // A null packet tells the decoder that no more input comes, so that it releases the
            // frames it held back for reordering.
            avcodec_send_packet(m_codec, nullptr);
            m_draining = true;
            const int received = Receive(frame);
            // If nothing comes out here, whatever the reason, the step counts as the end.
            result.code = received == StepSuccess ? StepSuccess : StepEnd;
            result.frameReady = received == StepSuccess;
        } else {
            result.code = StepEnd;
        }
        // No packet was read: the time fields stay empty.
        return result;
    }
    if (rc < 0) {
        result.code = StepReadFailed;
        return result;
    }
    if (m_packet->stream_index != m_stream->index) {
        result.code = StepOtherStream;
    } else if (!frame) {
        // Without a frame the packet is not sent to the decoder; the caller just learns its time
        // and position.
        result.code = StepSuccess;
    } else if (avcodec_send_packet(m_codec, m_packet) < 0) {
        result.code = StepSendFailed;
    } else {
        result.code = Receive(frame);
        result.frameReady = result.code == StepSuccess;
    }
    // These describe the packet just read, not the frame received: with reordered frames the two
    // can differ. They must be read before the packet is unreferenced.
    result.pts = m_packet->pts;
    result.hasTime = m_packet->stream_index == m_stream->index && m_packet->pts != AV_NOPTS_VALUE;
    result.timeUs = result.hasTime ? TimestampToMicroseconds(m_stream->time_base, m_packet->pts) : 0;
    result.bytePos = m_packet->pos;
    av_packet_unref(m_packet);
    return result;
}

int DecodePump::DecodeNext(AVFrame* frame)
{
    int idleDrainingSteps = 0;
    for (;;) {
        const StepResult step = Step(frame);
        if (step.code == StepSuccess && step.frameReady)
            return ReaderState::Reading;
        // While draining no packet is read; a decoder that keeps asking for
        // input there would never end the stream.
        if (step.code == StepNeedsInput && m_draining && ++idleDrainingSteps >= kMaxSteps)
            return ReaderState::EndOfStream;
        // No frame yet, but nothing is wrong: the decoder may need several packets before its
        // first frame, and packets of other streams are passed over.
        if (step.code == StepSuccess || step.code == StepOtherStream || step.code == StepNeedsInput)
            continue;
        return step.code == StepEnd ? ReaderState::EndOfStream : ReaderState::Failed;
    }
}

void DecodePump::Flush()
{
    if (!m_codec)
        return;
    avcodec_send_packet(m_codec, nullptr);
    AVFrame* scratch = av_frame_alloc();
    if (scratch) {
        // Only the end of the stream stops this early; other errors use up a try, up to 1000 in
        // all.
        for (int i = 0; i < kMaxSteps; ++i) {
            const int rc = avcodec_receive_frame(m_codec, scratch);
            av_frame_unref(scratch);
            if (rc == AVERROR_EOF)
                break;
        }
        av_frame_free(&scratch);
    }
    // After draining, a decoder accepts packets again only once its buffers are flushed. The
    // container's read position is not touched here.
    avcodec_flush_buffers(m_codec);
    m_draining = false;
}

} // namespace vvideo
