#pragma once

#include <functional>

struct AVPacket;

namespace vvideo {

// Takes one packet of an export's packet path; false stops the export.
// The packet stays its producer's and is unreferenced after the call.
using PacketSink = std::function<bool(AVPacket* packet)>;

} // namespace vvideo
