#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>

namespace vvideo {

// The outcome of one read-send-receive step.
enum StepCode : int
{
    StepSuccess = 0,      // a packet of the stream was read (and a frame received if asked), or a drained frame
    StepOtherStream = 1,  // the packet belongs to another stream; nothing was sent
    StepEnd = 2,          // no more packets and no frame to receive
    StepReadFailed = 3,   // reading a packet failed other than at the end
    StepSendFailed = 4,   // the decoder refused the packet
    StepNeedsInput = 5,   // the decoder needs more input before it gives a frame
    StepReceiveFailed = 6 // receiving (or transferring a hardware) frame failed
};

struct StepResult
{
    int code = StepEnd;
    int64_t timeUs = 0; // the packet's presentation time; meaningless unless hasTime
    int64_t pts = 0;
    int64_t bytePos = -1;
    bool frameReady = false;
    // The step read a packet of the stream that carries a presentation time.
    bool hasTime = false;
};

// One read-send-receive step at a time over a container and decoder that
// its owner keeps alive.
class DecodePump
{
public:
    // A bound on the frames Flush discards and on repeated errors callers
    // step through, so a broken decoder cannot keep anyone looping.
    static constexpr int kMaxSteps = 1000;

    DecodePump(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, bool hardware);
    ~DecodePump();
    DecodePump(const DecodePump&) = delete;
    DecodePump& operator=(const DecodePump&) = delete;

    // A step without a frame only reads packets.
    StepResult Step(AVFrame* frame);
    // Steps until the decoder gives the next frame: ReaderState Reading
    // when it did, EndOfStream at the end (also for a decoder that keeps
    // asking for input while draining), Failed on an error.
    int DecodeNext(AVFrame* frame);
    int Receive(AVFrame* frame);
    // Drops what the decoder holds and returns from draining to reading.
    void Flush();
    bool IsDraining() const { return m_draining; }

private:
    AVFormatContext* m_format;
    AVCodecContext* m_codec;
    AVStream* m_stream;
    AVPacket* m_packet = nullptr;
    bool m_draining = false;
    bool m_hardware = false;
    AVFrame* m_hardwareFrame = nullptr;
};

} // namespace vvideo
