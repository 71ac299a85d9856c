#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>

namespace vstreams {
class IStream;
class ITempFolder;
} // namespace vstreams

namespace vimage {
class IImageArray;
}

namespace vvideo {

// A new video, not loaded.
SharedVideo CreateVideo();
// A video loaded on the calling thread with automatic decoder threads;
// empty when either argument is null or the load fails.
SharedVideo OpenVideo(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream);
// The larger display side is above 7000; false without info.
bool IsVideoTooLarge(const SharedVideo& video);
bool IsHevcVideo(const SharedVideo& video);
// One image for every whole second of durationUs x numerator / denominator,
// spread evenly over the array; empty for less than a second or bad input.
std::shared_ptr<vimage::IImageArray> SampleFramesPerSecond(std::shared_ptr<vimage::IImageArray> array,
                                                           int64_t durationUs, int64_t numerator,
                                                           int64_t denominator = 1);

} // namespace vvideo
