/*
 * Empties an FFmpeg encoder or filter through one reused packet, which is unreferenced as soon as
 * the sink returns, even when it refuses, so nothing leaks on either path.
 */
#include "video/exporter/PacketSink.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/error.h>
}

#include <cerrno>

namespace vvideo {

bool DrainPackets(const std::function<int(AVPacket*)>& receive, AVPacket* packet, const PacketSink& sink)
{
    for (;;) {
        const int received = receive(packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        const bool taken = sink(packet);
        av_packet_unref(packet);
        if (!taken)
            return false;
    }
}

} // namespace vvideo
