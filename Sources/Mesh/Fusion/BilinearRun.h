#pragma once

#include <cstddef>
#include <cstdint>

namespace viewsampling {

// Bilinear (see ViewSampling.h) at each of count texture coordinates
// (us[i], vs[i]) of one image: the three colour bytes of sample i go to
// out + 3 i, the bytes Bilinear gives one at a time. Eight at a time where
// the processor has AVX2: the labelling's colour table takes tens of
// millions of samples, and one at a time they were the staged mode's most
// sampled function.
void BilinearRun(const uint8_t* pixels, int width, int height, const float* us, const float* vs, size_t count,
                 uint8_t* out);

} // namespace viewsampling
