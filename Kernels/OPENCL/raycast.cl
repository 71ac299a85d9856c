// Surface prediction: one ray per pixel through the TSDF volume.
#include "fusion_volume_math.h"

#define RAY_PIXEL(cols, rows)                                                                                          \
    const int x = get_global_id(0), y = get_global_id(1);                                                              \
    if (x >= (cols) || y >= (rows))                                                                                    \
        return;

#define RAY_CALL(colorVolume, colorVolumeStride, colorImage, colorImageStride, distorted, k0, k1, k2, k3, k4)           \
    fk_raycast_pixel_summarised((__global const short*)volume, volumeStride, fk_vec(volume_size.x, volume_size.y, volume_size.z), \
                     volumeX, volumeY, volumeZ, fk_vec(cell_size.x, cell_size.y, cell_size.z), stride, rows, vmap,   \
                     nmap, time_step, fx, fy, cx, cy, fk_vec(Rcurr0.x, Rcurr0.y, Rcurr0.z),                           \
                     fk_vec(Rcurr1.x, Rcurr1.y, Rcurr1.z), fk_vec(Rcurr2.x, Rcurr2.y, Rcurr2.z),                      \
                     fk_vec(tcurr.x, tcurr.y, tcurr.z), colorVolume, colorVolumeStride, colorImage, colorImageStride, \
                     distorted, k0, k1, k2, k3, k4, blockTsdf, blocksX, blocksY, superTsdf, supersX, \
                     supersY, x, y)

#define RAY_ARGS                                                                                                       \
    __global const short2 *volume, int volumeStride, float3 volume_size, int volumeX, int volumeY, int volumeZ,        \
        float3 cell_size, int stride, int cols, int rows, __global float *vmap, __global float *nmap, float time_step, \
        float fx, float fy, float cx, float cy, float3 Rcurr0, float3 Rcurr1, float3 Rcurr2, float3 tcurr,             \
        __global const int *blockTsdf, int blocksX, int blocksY, __global const int *superTsdf, int supersX,        \
        int supersY

__kernel void raycastKernel(RAY_ARGS)
{
    RAY_PIXEL(cols, rows)
    RAY_CALL(0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

__kernel void raycastKernel_distortions(RAY_ARGS, float k0, float k1, float k2, float k3, float k4)
{
    RAY_PIXEL(cols, rows)
    RAY_CALL(0, 0, 0, 0, 1, k0, k1, k2, k3, k4);
}

__kernel void raycastWithColorKernel(RAY_ARGS, __global const uchar4* colorVolume, int colorVolumeStride,
                                     __global uchar4* colorImage, int colorImageStride)
{
    RAY_PIXEL(cols, rows)
    RAY_CALL((__global const uchar*)colorVolume, colorVolumeStride, (__global uchar*)colorImage, colorImageStride, 0,
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

__kernel void raycastWithColorKernel_distortions(RAY_ARGS, __global const uchar4* colorVolume, int colorVolumeStride,
                                                 __global uchar4* colorImage, int colorImageStride, float k0, float k1,
                                                 float k2, float k3, float k4)
{
    RAY_PIXEL(cols, rows)
    RAY_CALL((__global const uchar*)colorVolume, colorVolumeStride, (__global uchar*)colorImage, colorImageStride, 1,
             k0, k1, k2, k3, k4);
}

/* One super-block per item: 1 when none of its blocks' voxels is below zero
 * (see fk_super_block_span). Blocks past the grid's edge hold no voxel. */
__kernel void summariseSuperBlocks(__global const int* blockTsdf, int blocksX, int blocksY, int blocksZ,
                                   __global int* superTsdf, int supersX, int supersY, int supersZ)
{
    const int sx = get_global_id(0), syz = get_global_id(1);
    if (sx >= supersX || syz >= supersY * supersZ)
        return;
    const int sy = syz % supersY, sz = syz / supersY;
    const int per = 1 << (FK_SUPER_EDGE_BITS - FK_BLOCK_EDGE_BITS);
    int noNegative = 1;
    for (int bz = sz * per; bz < min((sz + 1) * per, blocksZ); ++bz)
        for (int by = sy * per; by < min((sy + 1) * per, blocksY); ++by)
            for (int bx = sx * per; bx < min((sx + 1) * per, blocksX); ++bx) {
                const int s = blockTsdf[(bz * blocksY + by) * blocksX + bx];
                noNegative &= s == FK_BLOCK_NO_NEGATIVE || (s < FK_BLOCK_MIXED && fk_block_tsdf(s) >= 0);
            }
    superTsdf[syz * supersX + sx] = noNegative;
}
