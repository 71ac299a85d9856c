// The GPU filter kernels. Every kernel takes the same arguments:
//   width, height, stride (bytes per row), channels (3 or 4),
//   the input image, the parameter bytes, the output image,
//   and the command queue's handle (not used by the kernels).
// Images are bytes in the order blue, green, red (alpha); the per-pixel
// arithmetic is in filters_math.h, which the CPU reference compiles too.

// Contraction would let the device fuse a multiply and an add and differ
// from the CPU reference in the last bit.
#pragma OPENCL FP_CONTRACT OFF

#include "filters_math.h"

#define COLOUR_KERNEL(name, kind)                                                                    \
    __kernel void name(int width, int height, int stride, int channels, __global const uchar* input, \
                       __global const uchar* parameters, __global uchar* output, ulong queue)        \
    {                                                                                                \
        const int x = get_global_id(0);                                                              \
        const int y = get_global_id(1);                                                              \
        if (!FilterInside(x, y, width, height))                                                      \
            return;                                                                                  \
        FilterColourPixel(input, parameters, output, FilterPixelOffset(x, y, stride, channels), channels, kind); \
    }

COLOUR_KERNEL(ApplyLut, FILTER_LUT)
COLOUR_KERNEL(ApplyLutLut, FILTER_LUT_LUT)
COLOUR_KERNEL(ApplyLutSV, FILTER_LUT_SV)
COLOUR_KERNEL(ApplyLutSVLut, FILTER_LUT_SV_LUT)

__kernel void ApplySharpness(int width, int height, int stride, int channels, __global const uchar* input,
                             __global const uchar* parameters, __global uchar* output, ulong queue)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (!FilterInside(x, y, width, height))
        return;
    FilterSharpenPixel(input, parameters, output, x, y, width, height, stride, channels);
}
