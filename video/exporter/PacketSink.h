#pragma once

#include <functional>

struct AVPacket;

namespace vvideo {

// Takes one packet of an export's packet path; false stops the export.
// The packet stays its producer's and is unreferenced after the call.
using PacketSink = std::function<bool(AVPacket* packet)>;

// Receives packets into `packet` with `receive` (an FFmpeg receive call)
// and hands each to the sink until FFmpeg wants more input or has ended
// (true); an FFmpeg error or a refusing sink gives false.
bool DrainPackets(const std::function<int(AVPacket*)>& receive, AVPacket* packet, const PacketSink& sink);

} // namespace vvideo
