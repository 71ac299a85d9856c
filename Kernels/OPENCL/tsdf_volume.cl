// The TSDF and colour volumes: clearing, depth scaling and integration.
#include "fusion_volume_math.h"

#define VOLUME_COLUMN(volumeX, volumeY)                                                                                \
    const int x = get_global_id(0), y = get_global_id(1);                                                              \
    if (x >= (volumeX) || y >= (volumeY))                                                                              \
        return;

__kernel void initializeVolume(__global short2* volume, int volumeStride, int volumeX, int volumeY, int volumeZ)
{
    VOLUME_COLUMN(volumeX, volumeY)
    for (int z = 0; z < volumeZ; ++z)
        volume[fk_voxel_element(volumeStride, volumeY, x, y, z)] = (short2)(0, 0);
}

__kernel void initializeColorVolume(__global uchar4* colorVolume, int colorVolumeStride, int volumeX, int volumeY,
                                    int volumeZ)
{
    VOLUME_COLUMN(volumeX, volumeY)
    for (int z = 0; z < volumeZ; ++z)
        colorVolume[fk_voxel_element(colorVolumeStride, volumeY, x, y, z)] = (uchar4)(0, 0, 0, 0);
}

__kernel void scaleDepth(__global const ushort* depth, int stride, int cols, int rows, __global float* scaled,
                         int scaledStride, float fx, float fy, float cx, float cy)
{
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= cols || y >= rows)
        return;
    fk_scale_depth(depth, stride, scaled, scaledStride, fx, fy, cx, cy, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, x, y);
}

__kernel void scaleDepth_distortions(__global const ushort* depth, int stride, int cols, int rows,
                                     __global float* scaled, int scaledStride, float fx, float fy, float cx, float cy,
                                     float k0, float k1, float k2, float k3, float k4)
{
    const int x = get_global_id(0), y = get_global_id(1);
    if (x >= cols || y >= rows)
        return;
    fk_scale_depth(depth, stride, scaled, scaledStride, fx, fy, cx, cy, 1, k0, k1, k2, k3, k4, x, y);
}

/* Integration visits only the blocks the host found a frame can change: one
 * work-group per block, one item per column of the block, FUSION_BLOCK
 * voxels deep. blocks[] packs (bx, by, bz) ten bits each; bits 30 and 31
 * flag a block the frame writes only free space (+1) into, bit 31 one where
 * it also updates every voxel. */
#define FUSION_BLOCK 16
#define VOLUME_BLOCK(volumeZ)                                                                                          \
    const int packed = blocks[get_group_id(1)];                                                                        \
    const int x = (packed & 1023) * FUSION_BLOCK + (int)get_local_id(0);                                               \
    const int y = ((packed >> 10) & 1023) * FUSION_BLOCK + (int)get_local_id(1);                                       \
    const int zBegin = ((packed >> 20) & 1023) * FUSION_BLOCK;                                                         \
    const int zEnd = min(zBegin + FUSION_BLOCK, (volumeZ));                                                            \
    const uint freeFlags = ((uint)packed) >> 30;                                                                       \
    const int summaryAt = (((packed >> 20) & 1023) * blocksY + ((packed >> 10) & 1023)) * blocksX + (packed & 1023);

/* A block of free space at one weight w that the frame writes only +1 into
 * takes the update's result without its arithmetic: the mean of +1 and +1
 * is +1, so each updated voxel becomes (+1, min(w + 1, maxWeight)). At the
 * cap that is the block as it stands, and the group leaves it; when every
 * voxel is updated, the group writes that pair and the block's summary. The
 * summary entry is the same for every item, so they all take one branch and
 * meet the same barriers. */
#define UPDATE_FREE_BLOCK(volumeX, volumeY, volumeStride, maxWeight)                                                   \
    if (blockTsdf && freeFlags) {                                                                                      \
        const int s = blockTsdf[summaryAt];                                                                            \
        if (s >= FK_BLOCK_FREE && s < FK_BLOCK_MIXED) {                                                                \
            const int w = s - FK_BLOCK_FREE;                                                                           \
            if (w == (maxWeight))                                                                                      \
                return;                                                                                                \
            if (freeFlags & 2) {                                                                                       \
                const int updated = min(w + 1, (maxWeight));                                                           \
                if (x < (volumeX) && y < (volumeY))                                                                    \
                    for (int z = zBegin; z < zEnd; ++z)                                                                \
                        volume[fk_voxel_element((volumeStride), (volumeY), x, y, z)] =                                 \
                            (short2)((short)FK_TSDF_FREE, (short)updated);                                             \
                barrier(CLK_GLOBAL_MEM_FENCE);                                                                         \
                if (get_local_id(0) == 0 && get_local_id(1) == 0)                                                      \
                    blockTsdf[summaryAt] = FK_BLOCK_FREE + updated;                                                    \
                return;                                                                                                \
            }                                                                                                          \
        }                                                                                                              \
    }

/* After the update, the block's summary (see fk_sample_tsdf): each item
 * checks its column, the first item the block. Items past the volume's edge
 * hold no voxel and constrain nothing. blockTsdf is 0 when the caller keeps
 * no summary. A column of free space at one weight is FK_BLOCK_FREE + that
 * weight; blocks whose columns agree only on the tsdf keep the packed tsdf. */
#define FUSION_NO_VOXEL (FK_BLOCK_MIXED + 1)
#define SUMMARISE_BLOCK(volumeX, volumeY, volumeStride)                                                                \
    if (blockTsdf) {                                                                                                   \
        __global const short* voxels = (__global const short*)volume;                                                  \
        const int item = get_local_id(1) * FUSION_BLOCK + get_local_id(0);                                             \
        int value = FUSION_NO_VOXEL;                                                                                   \
        if (x < (volumeX) && y < (volumeY)) {                                                                          \
            const int first = 2 * fk_voxel_element((volumeStride), (volumeY), x, y, zBegin);                          \
            value = voxels[first];                                                                                     \
            const int weight = voxels[first + 1];                                                                      \
            int sameWeight = 1;                                                                                        \
            for (int z = zBegin + 1; z < zEnd; ++z) {                                                                  \
                const int at = 2 * fk_voxel_element((volumeStride), (volumeY), x, y, z);                               \
                if (voxels[at] != value) {                                                                             \
                    value = FK_BLOCK_MIXED;                                                                            \
                    break;                                                                                             \
                }                                                                                                      \
                sameWeight = sameWeight && voxels[at + 1] == weight;                                                   \
            }                                                                                                          \
            if (value == FK_TSDF_FREE && sameWeight)                                                                   \
                value = FK_BLOCK_FREE + weight;                                                                        \
        }                                                                                                              \
        columns[item] = value;                                                                                         \
        barrier(CLK_LOCAL_MEM_FENCE);                                                                                  \
        if (item == 0) {                                                                                               \
            int block = FUSION_NO_VOXEL;                                                                               \
            for (int i = 0; i < FUSION_BLOCK * FUSION_BLOCK && block != FK_BLOCK_MIXED; ++i) {                         \
                const int c = columns[i];                                                                              \
                if (c == FUSION_NO_VOXEL || c == block)                                                                \
                    continue;                                                                                          \
                if (block == FUSION_NO_VOXEL)                                                                          \
                    block = c;                                                                                         \
                else if (c != FK_BLOCK_MIXED && fk_block_tsdf(c) == fk_block_tsdf(block))                              \
                    block = fk_block_tsdf(c);                                                                          \
                else                                                                                                   \
                    block = FK_BLOCK_MIXED;                                                                            \
            }                                                                                                          \
            blockTsdf[summaryAt] = block == FUSION_NO_VOXEL ? 0 : block;                                               \
        }                                                                                                              \
    }

__kernel __attribute__((reqd_work_group_size(FUSION_BLOCK, FUSION_BLOCK, 1))) void
tsdf23(int volumeX, int volumeY, int volumeZ, int maxWeight, __global const float* depthScaled, int scaledStride,
       int cols, int rows, __global short2* volume, int volumeStride, float tranc_dist, float3 Rcurr_inv0,
       float3 Rcurr_inv1, float3 Rcurr_inv2, float3 tcurr, float fx, float fy, float cx, float cy, float3 cell_size,
       __global const int* blocks, __global int* blockTsdf, int blocksX, int blocksY)
{
    __local int columns[FUSION_BLOCK * FUSION_BLOCK];
    VOLUME_BLOCK(volumeZ)
    UPDATE_FREE_BLOCK(volumeX, volumeY, volumeStride, maxWeight)
    fk_integrate_span(volumeX, volumeY, maxWeight, depthScaled, scaledStride, cols, rows, (__global short*)volume,
                      volumeStride, tranc_dist, fk_vec(Rcurr_inv0.x, Rcurr_inv0.y, Rcurr_inv0.z),
                      fk_vec(Rcurr_inv1.x, Rcurr_inv1.y, Rcurr_inv1.z), fk_vec(Rcurr_inv2.x, Rcurr_inv2.y, Rcurr_inv2.z),
                      fk_vec(tcurr.x, tcurr.y, tcurr.z), fx, fy, cx, cy, fk_vec(cell_size.x, cell_size.y, cell_size.z),
                      0, 0, 0, 0, 0, x, y, zBegin, zEnd);
    SUMMARISE_BLOCK(volumeX, volumeY, volumeStride)
}

__kernel __attribute__((reqd_work_group_size(FUSION_BLOCK, FUSION_BLOCK, 1))) void
integrateVolumeWithColor(int volumeX, int volumeY, int volumeZ, int maxWeight, __global const float* depthScaled,
                         int scaledStride, int cols, int rows, __global short2* volume, int volumeStride,
                         float tranc_dist, float3 Rcurr_inv0, float3 Rcurr_inv1, float3 Rcurr_inv2, float3 tcurr,
                         float fx, float fy, float cx, float cy, float3 cell_size, __global uchar4* colorVolume,
                         int colorVolumeStride, __global const uchar4* colorImage, int colorImageStride,
                         int maxColorWeight, __global const int* blocks, __global int* blockTsdf, int blocksX,
                         int blocksY)
{
    __local int columns[FUSION_BLOCK * FUSION_BLOCK];
    VOLUME_BLOCK(volumeZ)
    fk_integrate_span(volumeX, volumeY, maxWeight, depthScaled, scaledStride, cols, rows, (__global short*)volume,
                      volumeStride, tranc_dist, fk_vec(Rcurr_inv0.x, Rcurr_inv0.y, Rcurr_inv0.z),
                      fk_vec(Rcurr_inv1.x, Rcurr_inv1.y, Rcurr_inv1.z), fk_vec(Rcurr_inv2.x, Rcurr_inv2.y, Rcurr_inv2.z),
                      fk_vec(tcurr.x, tcurr.y, tcurr.z), fx, fy, cx, cy, fk_vec(cell_size.x, cell_size.y, cell_size.z),
                      (__global uchar*)colorVolume, colorVolumeStride, (__global const uchar*)colorImage,
                      colorImageStride, maxColorWeight, x, y, zBegin, zEnd);
    SUMMARISE_BLOCK(volumeX, volumeY, volumeStride)
}
