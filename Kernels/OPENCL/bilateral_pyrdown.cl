// Depth preprocessing: bilateral filter, half-resolution pyramid step, depth-range cut.
#include "fusion_kernel_math.h"

__kernel void bilateralKernel(__global const ushort* src, int stride, int cols, int rows, __global ushort* dst,
                              float sigma_space2_inv_half, float sigma_color2_inv_half)
{
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= cols || y >= rows)
        return;
    fk_bilateral(src, stride, cols, rows, dst, sigma_space2_inv_half, sigma_color2_inv_half, x, y);
}

__kernel void pyrDownKernel(__global const ushort* src, int srcStride, int srcCols, int srcRows, __global ushort* dst,
                            int dstStride, int dstCols, int dstRows, float sigma_color)
{
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= dstCols || y >= dstRows)
        return;
    fk_pyr_down(src, srcStride, srcCols, srcRows, dst, dstStride, sigma_color, x, y);
}

__kernel void truncateDepthKernel(__global ushort* depth, int stride, int cols, int rows, ushort minZ, ushort maxZ)
{
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= cols || y >= rows)
        return;
    fk_truncate_depth(depth, stride, minZ, maxZ, x, y);
}
