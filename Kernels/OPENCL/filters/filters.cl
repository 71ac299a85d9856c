// The GPU filter kernels. Every kernel takes the same arguments:
//   width, height, stride (bytes per row), channels (3 or 4),
//   the input image, the parameter bytes, the output image,
//   and the command queue's handle (not used by the kernels).
// Images are bytes in the order blue, green, red (alpha).
// For now each kernel passes its input through unchanged; the look-up
// table and sharpening arithmetic follow with the colour filters.
#include "filters_math.h"

#define FILTER_KERNEL(name)                                                                        \
    __kernel void name(int width, int height, int stride, int channels, __global const uchar* input, \
                       __global const uchar* parameters, __global uchar* output, ulong queue)        \
    {                                                                                              \
        const int x = get_global_id(0);                                                            \
        const int y = get_global_id(1);                                                            \
        if (!FilterInside(x, y, width, height))                                                    \
            return;                                                                                \
        FilterCopyPixel(input, output, FilterPixelOffset(x, y, stride, channels), channels);       \
    }

FILTER_KERNEL(ApplyLut)
FILTER_KERNEL(ApplyLutLut)
FILTER_KERNEL(ApplyLutSV)
FILTER_KERNEL(ApplyLutSVLut)
FILTER_KERNEL(ApplySharpness)
