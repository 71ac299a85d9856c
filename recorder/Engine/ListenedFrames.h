#pragma once

#include <cstdint>

class IRecDevice;
class RecFrame;
class RecVideo;

// The video's frame operations for callers running inside a frame listener:
// the listened frame is locked for its listeners, so its bytes are read in
// place and only the device's other frames are copied under their locks.
namespace listenedframes {

bool AddFrame(RecVideo& video, IRecDevice& device, RecFrame* listened, std::int32_t time);
bool UpdateLastColor(RecVideo& video, IRecDevice& device, RecFrame* listened);
bool UpdateLastDepth(RecVideo& video, IRecDevice& device, RecFrame* listened);

} // namespace listenedframes
