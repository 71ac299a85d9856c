#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <cstdint>
#include <memory>

namespace vvideo {

// The source stretched or squeezed over a playing time: N = durationUs x
// fps / 1000000 entries (64-bit product, rounded down), entry i showing
// source entry floor(i x count / N), so the whole source plays exactly once.
// Empty when the source is missing or empty, a value is not positive or the
// time holds less than one frame.
std::shared_ptr<vimage::IImageArray> CreateResampledImageArray(std::shared_ptr<vimage::IImageArray> source,
                                                               int64_t durationUs, int32_t fps);

} // namespace vvideo
