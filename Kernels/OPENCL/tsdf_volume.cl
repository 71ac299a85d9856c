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
 * work-group per block of FUSION_BLOCK^3 voxels, 16 x 16 items (a column
 * each with colour, a row each without; see the kernels). blocks[] packs (bx, by, bz) ten bits each; bits 30 and 31
 * flag a block the frame writes only free space (+1) into, bit 31 one where
 * it also updates every voxel. */
#define FUSION_BLOCK 16
/* How many items ahead a row is fetched (see integrate_row16). */
#define FUSION_ROW_PREFETCH 6
/* The clang builtin where the compiler has it (PoCL), which becomes a
 * prefetch instruction; OpenCL's own prefetch() elsewhere. */
#if defined(__has_builtin)
#if __has_builtin(__builtin_prefetch)
#define FUSION_PREFETCH_ROW(p) __builtin_prefetch(p)
#define FUSION_PREFETCH_ROW_FOR_WRITE(p) __builtin_prefetch((p), 1)
#endif
#endif
#ifndef FUSION_PREFETCH_ROW
#define FUSION_PREFETCH_ROW(p) prefetch((p), FUSION_BLOCK)
#define FUSION_PREFETCH_ROW_FOR_WRITE(p) prefetch((p), FUSION_BLOCK)
#endif

#define VOLUME_BLOCK(volumeZ)                                                                                          \
    const int packed = blocks[get_group_id(1)];                                                                        \
    const int x = (packed & 1023) * FUSION_BLOCK + (int)get_local_id(0);                                               \
    const int y = ((packed >> 10) & 1023) * FUSION_BLOCK + (int)get_local_id(1);                                       \
    const int zBegin = ((packed >> 20) & 1023) * FUSION_BLOCK;                                                         \
    const int zEnd = min(zBegin + FUSION_BLOCK, (volumeZ));                                                            \
    const uint freeFlags = ((uint)packed) >> 30;                                                                       \
    const int summaryAt = (((packed >> 20) & 1023) * blocksY + ((packed >> 10) & 1023)) * blocksX + (packed & 1023);

/* Item (i, j) writes row (y0 + i, z0 + j) of its block, as in tsdf23: a
 * column per item stored one voxel a slice apart, and each store then
 * waited for a line of its own. */
void fill_free_row(__global short2* volume, int volumeX, int volumeY, int volumeStride, int x0, int y, int z, int zEnd,
                   int weight)
{
    if (y >= volumeY || z >= zEnd)
        return;
    __global int* voxels = (__global int*)volume + fk_voxel_element(volumeStride, volumeY, x0, y, z);
    const int pair = weight << 16 | FK_TSDF_FREE;
    /* As in the integration's rows: the next items' rows are a volume row
     * apart, and each store waited for its line. */
    if (get_local_id(0) + FUSION_ROW_PREFETCH < FUSION_BLOCK)
        FUSION_PREFETCH_ROW_FOR_WRITE(voxels + FUSION_ROW_PREFETCH * volumeStride);
    if (x0 + FUSION_BLOCK <= volumeX) {
        vstore16((int16)pair, 0, voxels);
        return;
    }
    for (int i = 0; x0 + i < volumeX; ++i)
        voxels[i] = pair;
}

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
                fill_free_row(volume, (volumeX), (volumeY), (volumeStride), x - (int)get_local_id(0),                  \
                              y - (int)get_local_id(1) + (int)get_local_id(0), zBegin + (int)get_local_id(1), zEnd,   \
                              updated);                                                                                \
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
int summarise_column(__global const short2* volume, int volumeX, int volumeY, int volumeStride, int x, int y,
                     int zBegin, int zEnd)
{
    if (x >= volumeX || y >= volumeY)
        return FUSION_NO_VOXEL;
    __global const short* voxels = (__global const short*)volume;
    const int first = 2 * fk_voxel_element(volumeStride, volumeY, x, y, zBegin);
    const int value = voxels[first];
    const int weight = voxels[first + 1];
    int sameWeight = 1;
    for (int z = zBegin + 1; z < zEnd; ++z) {
        const int at = 2 * fk_voxel_element(volumeStride, volumeY, x, y, z);
        if (voxels[at] != value)
            return FK_BLOCK_MIXED;
        sameWeight = sameWeight && voxels[at + 1] == weight;
    }
    return value == FK_TSDF_FREE && sameWeight ? FK_BLOCK_FREE + weight : value;
}

/* The fold of n column (or partial) summaries: NO_VOXEL when none holds a
 * voxel, the one value all hold, their packed tsdf when they differ only in
 * the weight of free space, else FK_BLOCK_MIXED. That result does not
 * depend on the order or grouping of the summaries, so a block folds its
 * rows first and then the rows' results. */
int fold_summaries(__local const int* summaries, int n)
{
    int block = FUSION_NO_VOXEL;
    for (int i = 0; i < n && block != FK_BLOCK_MIXED; ++i) {
        const int c = summaries[i];
        if (c == FUSION_NO_VOXEL || c == block)
            continue;
        if (block == FUSION_NO_VOXEL)
            block = c;
        else if (c != FK_BLOCK_MIXED && fk_block_tsdf(c) == fk_block_tsdf(block))
            block = fk_block_tsdf(c);
        else
            block = FK_BLOCK_MIXED;
    }
    return block;
}

/* Folding all 256 columns in the first item alone ran that loop once per
 * item of its row on a CPU device (most of the kernel's time); a row per
 * item of the first column, then the 16 rows, does the same fold. */
#define SUMMARISE_BLOCK(volumeX, volumeY, volumeStride)                                                                \
    if (blockTsdf) {                                                                                                   \
        const int item = get_local_id(1) * FUSION_BLOCK + get_local_id(0);                                             \
        columns[item] = summarise_column(volume, (volumeX), (volumeY), (volumeStride), x, y, zBegin, zEnd);            \
        barrier(CLK_LOCAL_MEM_FENCE);                                                                                  \
        if (get_local_id(0) == 0)                                                                                      \
            rowSummaries[get_local_id(1)] = fold_summaries(columns + item, FUSION_BLOCK);                              \
        barrier(CLK_LOCAL_MEM_FENCE);                                                                                  \
        if (item == 0) {                                                                                               \
            const int block = fold_summaries(rowSummaries, FUSION_BLOCK);                                              \
            blockTsdf[summaryAt] = block == FUSION_NO_VOXEL ? 0 : block;                                               \
        }                                                                                                              \
    }

/* The range of the packed tsdf and of the weight over some voxels, as
 * (tsdf lo, -tsdf hi, weight lo, -weight hi): joining two is then one
 * vector min. The block's fold joins 256 of them one after another, and
 * with separate mins and maxes that chain was near half of the group's own
 * time. A range with lo above hi holds no voxel; the stored values are
 * shorts, so no negation overflows. */
typedef int4 VoxelRange;

VoxelRange empty_range(void) { return (VoxelRange)(INT_MAX); }

VoxelRange join_ranges(VoxelRange a, VoxelRange b) { return min(a, b); }

VoxelRange voxel_range(int tsdfLo, int tsdfHi, int weightLo, int weightHi)
{
    return (VoxelRange)(tsdfLo, -tsdfHi, weightLo, -weightHi);
}

/* The summary entry of a block from its voxels' range: one tsdf everywhere;
 * free space at one weight is FK_BLOCK_FREE + w; no voxel is 0; as the
 * column-by-column fold above, except that it tells a mixed block with no
 * voxel below zero, which the raycast passes without reading it. */
int range_summary(VoxelRange r)
{
    const int tsdfLo = r.x, tsdfHi = -r.y, weightLo = r.z, weightHi = -r.w;
    if (tsdfLo > tsdfHi)
        return 0;
    if (tsdfLo != tsdfHi)
        return tsdfLo >= 0 ? FK_BLOCK_NO_NEGATIVE : FK_BLOCK_MIXED;
    return tsdfLo == FK_TSDF_FREE && weightLo == weightHi ? FK_BLOCK_FREE + weightLo : tsdfLo;
}

/* fk_integrate_voxel on the 16 voxels x0..x0+15 of row (y, z) at once, in
 * explicit vectors: a CPU device runs a group's items as loops around the
 * kernel's body and does not vectorise that loop for a body this branchy,
 * so per item every voxel ran scalar. Each lane does the scalar update's
 * operations in the scalar update's order (no contraction, see the math
 * header), so each voxel gets the same bits; a lane the update skips is
 * written back as it was read. A voxel's (tsdf, weight) pair is one 32-bit
 * word, tsdf in the low half. Returns the row's range after the update. */
#define FUSION_LANES 16
/* The rays of 16 pixels, built in registers: written to a private array
 * and read back as one vector, each read waited for the stores it spans. */
float16 gather16(__global const float* scaled, int16 at)
{
    return (float16)(scaled[at.s0], scaled[at.s1], scaled[at.s2], scaled[at.s3], scaled[at.s4], scaled[at.s5],
                     scaled[at.s6], scaled[at.s7], scaled[at.s8], scaled[at.s9], scaled[at.sa], scaled[at.sb],
                     scaled[at.sc], scaled[at.sd], scaled[at.se], scaled[at.sf]);
}

/* rint of a row's pixel coordinates: PoCL's rint16 on this CPU took some
 * twenty instructions a half for its rounding-mode checks. Adding and
 * taking away 2^23 rounds to the nearest integer, ties to even, as rint
 * does, for |v| < 2^23; beyond that both results lie outside any image, and
 * NaN stays NaN, so the in-image verdict and the pixel read are the same.
 * Only the sign of a zero can differ, which neither compare nor convert
 * sees. */
static inline float16 pixel_rint16(float16 v)
{
    /* 2^23 with v's sign, made from the bits (copysign is a call here). */
    const float16 shift = as_float16((as_int16(v) & (int16)INT_MIN) | (int16)0x4b000000);
    return (v + shift) - shift;
}

VoxelRange row_range(int16 packed, int16 weight)
{
    const int8 tLo = min(packed.lo, packed.hi), tHi = max(packed.lo, packed.hi);
    const int8 wLo = min(weight.lo, weight.hi), wHi = max(weight.lo, weight.hi);
    const int4 tLo4 = min(tLo.lo, tLo.hi), tHi4 = max(tHi.lo, tHi.hi);
    const int4 wLo4 = min(wLo.lo, wLo.hi), wHi4 = max(wHi.lo, wHi.hi);
    return voxel_range(min(min(tLo4.x, tLo4.y), min(tLo4.z, tLo4.w)), max(max(tHi4.x, tHi4.y), max(tHi4.z, tHi4.w)),
                       min(min(wLo4.x, wLo4.y), min(wLo4.z, wLo4.w)), max(max(wHi4.x, wHi4.y), max(wHi4.z, wHi4.w)));
}

/* Folds a frame's tsdf into the running mean of the row's updated voxels,
 * clamped to the stored range, and stores the row. */
void store_mean_row16(int16 packedOld, int16 w, float16 tsdf, int16 update, int maxWeight, __global int* voxels,
                      int16* packedNew, int16* weightNew)
{
    const float16 mean =
        (convert_float16(packedOld) / FK_TSDF_SCALE * convert_float16(w) + tsdf) / convert_float16(w + 1);
    const float16 scaledMean = mean * FK_TSDF_SCALE;
    const float16 above = select((float16)(-FK_TSDF_SCALE), scaledMean, scaledMean > -FK_TSDF_SCALE);
    const float16 clamped = select((float16)FK_TSDF_SCALE, above, above < FK_TSDF_SCALE);
    *packedNew = select(packedOld, convert_int16_rtz(clamped), update);
    *weightNew = select(w, min(w + 1, maxWeight), update);
    vstore16((*weightNew << 16) | (*packedNew & 0xffff), 0, voxels);
}

/* freeFlags (the block's, see VOLUME_BLOCK) tell a row the host found in
 * free space: every voxel it updates takes tsdf +1 exactly (the frame's
 * rays end beyond it by more than the truncation), so the distance to the
 * camera and its quotient are not needed; with bit 31 every voxel is
 * updated, and the projection is not needed either. The mean is the full
 * update's, in its order, so the bits are the same. */
VoxelRange integrate_row16(int volumeY, int maxWeight, __global const float* scaled, int scaledStride, int cols,
                           int rows, __global short2* volume, int volumeStride, float trancDist, fvec3 r0, fvec3 r1,
                           fvec3 r2, fvec3 t, float fx, float fy, float cx, float cy, fvec3 cell, int x0, int y, int z,
                           uint freeFlags, float4 bounds)
{
    __global int* voxels = (__global int*)volume + fk_voxel_element(volumeStride, volumeY, x0, y, z);
    /* A CPU device runs the group's items one after another, local x
     * fastest, so the rows that follow are this one's neighbours in y, a
     * volume row apart: too far for the hardware's prefetcher, and the load
     * of each row waited on memory. The last items of a y run fetch the
     * next slice's first rows; a prefetch never faults, so one past the
     * volume's last slice is harmless. */
    if (get_local_id(0) + FUSION_ROW_PREFETCH < FUSION_BLOCK)
        FUSION_PREFETCH_ROW(voxels + FUSION_ROW_PREFETCH * volumeStride);
    else if (get_local_id(1) + 1 < FUSION_BLOCK)
        FUSION_PREFETCH_ROW(voxels + (FUSION_ROW_PREFETCH - FUSION_BLOCK + volumeY) * volumeStride);
    const int16 old = vload16(0, voxels);
    const int16 packedOld = (old << 16) >> 16, w = old >> 16;

    const float16 lane = (float16)(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f,
                                   13.0f, 14.0f, 15.0f);
    const float16 gx = (((float16)((float)x0) + lane) + 0.5f) * cell.x - t.x;
    const float gy = ((float)y + 0.5f) * cell.y - t.y;
    const float gz = ((float)z + 0.5f) * cell.z - t.z;
    int16 packedNew = packedOld, weightNew = w;
    const float16 dist = sqrt((gx * gx + gy * gy) + gz * gz);
    if (!freeFlags) {
        /* The block's bounds (see DepthBounds on the host) settle the rows
         * of a block the surface passes through that lie wholly behind it
         * by more than the truncation, or wholly in front of it by more. */
        if (all(dist > bounds.x))
            return row_range(packedOld, w);
        if (all(dist < bounds.y))
            freeFlags = bounds.z != 0.0f ? 3u : 1u;
    }
    if (freeFlags) {
        int16 update = (int16)(-1);
        if (!(freeFlags & 2)) {
            const float16 ccx = (r0.x * gx + r0.y * gy) + r0.z * gz;
            const float16 ccy = (r1.x * gx + r1.y * gy) + r1.z * gz;
            const float16 ccz = (r2.x * gx + r2.y * gy) + r2.z * gz;
            const float16 fpx = pixel_rint16(ccx * fx / ccz + cx), fpy = pixel_rint16(ccy * fy / ccz + cy);
            const int16 inImage =
                ccz > 0.0f && fpx >= 0.0f && fpx < (float)cols && fpy >= 0.0f && fpy < (float)rows;
            update = inImage;
            if (any(inImage)) {
                const int16 at = select((int16)0, convert_int16(fpy) * scaledStride + convert_int16(fpx), inImage);
                update = inImage && gather16(scaled, at) != 0.0f;
            }
        }
        if (any(update))
            store_mean_row16(packedOld, w, (float16)1.0f, update, maxWeight, voxels, &packedNew, &weightNew);
        return row_range(packedNew, weightNew);
    }
    const float16 ccx = (r0.x * gx + r0.y * gy) + r0.z * gz;
    const float16 ccy = (r1.x * gx + r1.y * gy) + r1.z * gz;
    const float16 ccz = (r2.x * gx + r2.y * gy) + r2.z * gz;
    const float16 fpx = pixel_rint16(ccx * fx / ccz + cx), fpy = pixel_rint16(ccy * fy / ccz + cy);
    const int16 inImage = ccz > 0.0f && fpx >= 0.0f && fpx < (float)cols && fpy >= 0.0f && fpy < (float)rows;
    if (any(inImage)) {
        const int16 at = select((int16)0, convert_int16(fpy) * scaledStride + convert_int16(fpx), inImage);
        const float16 d = gather16(scaled, at);
        const float16 sdf = d - dist;
        const int16 update = inImage && !(d == 0.0f || sdf < -trancDist);
        if (any(update)) {
            const float16 q = sdf / trancDist;
            const float16 tsdf = select(q, (float16)1.0f, 1.0f < q);
            store_mean_row16(packedOld, w, tsdf, update, maxWeight, voxels, &packedNew, &weightNew);
        }
    }
    return row_range(packedNew, weightNew);
}

/* Without colour, one item per row of 16 voxels along x: item (i, j) of
 * the group integrates row (y0 + i, z0 + j) of its block; the block's
 * summary comes from the rows' ranges. */
__kernel __attribute__((reqd_work_group_size(FUSION_BLOCK, FUSION_BLOCK, 1))) void
tsdf23(int volumeX, int volumeY, int volumeZ, int maxWeight, __global const float* depthScaled, int scaledStride,
       int cols, int rows, __global short2* volume, int volumeStride, float tranc_dist, float3 Rcurr_inv0,
       float3 Rcurr_inv1, float3 Rcurr_inv2, float3 tcurr, float fx, float fy, float cx, float cy, float3 cell_size,
       __global const int* blocks, __global int* blockTsdf, int blocksX, int blocksY, __global const float4* blockBounds)
{
    __local VoxelRange ranges[FUSION_BLOCK * FUSION_BLOCK];
    __local VoxelRange rowRanges[FUSION_BLOCK];
    VOLUME_BLOCK(volumeZ)
    UPDATE_FREE_BLOCK(volumeX, volumeY, volumeStride, maxWeight)
    const int x0 = x - (int)get_local_id(0);
    const int rowY = y - (int)get_local_id(1) + (int)get_local_id(0);
    const int rowZ = zBegin + (int)get_local_id(1);
    const fvec3 r0 = fk_vec(Rcurr_inv0.x, Rcurr_inv0.y, Rcurr_inv0.z);
    const fvec3 r1 = fk_vec(Rcurr_inv1.x, Rcurr_inv1.y, Rcurr_inv1.z);
    const fvec3 r2 = fk_vec(Rcurr_inv2.x, Rcurr_inv2.y, Rcurr_inv2.z);
    const fvec3 t = fk_vec(tcurr.x, tcurr.y, tcurr.z);
    const fvec3 cell = fk_vec(cell_size.x, cell_size.y, cell_size.z);
    VoxelRange range = empty_range();
    if (rowY < volumeY && rowZ < zEnd) {
        if (x0 + FUSION_LANES <= volumeX) {
            range = integrate_row16(volumeY, maxWeight, depthScaled, scaledStride, cols, rows, volume, volumeStride,
                                    tranc_dist, r0, r1, r2, t, fx, fy, cx, cy, cell, x0, rowY, rowZ, freeFlags,
                                    blockBounds[get_group_id(1)]);
        } else {
            for (int vx = x0; vx < volumeX; ++vx) {
                fk_integrate_voxel(volumeY, maxWeight, depthScaled, scaledStride, cols, rows, (__global short*)volume,
                                   volumeStride, tranc_dist, r0, r1, r2, t, fx, fy, cx, cy, cell, 0, 0, 0, 0, 0, vx,
                                   rowY, rowZ);
                const short2 v = volume[fk_voxel_element(volumeStride, volumeY, vx, rowY, rowZ)];
                range = join_ranges(range, voxel_range(v.x, v.x, v.y, v.y));
            }
        }
    }
    if (!blockTsdf)
        return;
    const int item = get_local_id(1) * FUSION_BLOCK + get_local_id(0);
    ranges[item] = range;
    barrier(CLK_LOCAL_MEM_FENCE);
    if (get_local_id(0) == 0) {
        VoxelRange row = empty_range();
        for (int i = 0; i < FUSION_BLOCK; ++i)
            row = join_ranges(row, ranges[item + i]);
        rowRanges[get_local_id(1)] = row;
    }
    barrier(CLK_LOCAL_MEM_FENCE);
    if (item == 0) {
        VoxelRange all = empty_range();
        for (int i = 0; i < FUSION_BLOCK; ++i)
            all = join_ranges(all, rowRanges[i]);
        blockTsdf[summaryAt] = range_summary(all);
    }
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
    __local int rowSummaries[FUSION_BLOCK];
    VOLUME_BLOCK(volumeZ)
    fk_integrate_span(volumeX, volumeY, maxWeight, depthScaled, scaledStride, cols, rows, (__global short*)volume,
                      volumeStride, tranc_dist, fk_vec(Rcurr_inv0.x, Rcurr_inv0.y, Rcurr_inv0.z),
                      fk_vec(Rcurr_inv1.x, Rcurr_inv1.y, Rcurr_inv1.z), fk_vec(Rcurr_inv2.x, Rcurr_inv2.y, Rcurr_inv2.z),
                      fk_vec(tcurr.x, tcurr.y, tcurr.z), fx, fy, cx, cy, fk_vec(cell_size.x, cell_size.y, cell_size.z),
                      (__global uchar*)colorVolume, colorVolumeStride, (__global const uchar*)colorImage,
                      colorImageStride, maxColorWeight, x, y, zBegin, zEnd);
    SUMMARISE_BLOCK(volumeX, volumeY, volumeStride)
}
