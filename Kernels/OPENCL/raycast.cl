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

/* Eight neighbouring rays of a row per work item, for a CPU device that runs
 * each work item on one core: the rays march together in float8 lanes, each
 * lane taking fk_raycast_pixel_summarised's operations in their order, its
 * branches as lane masks, so its vertex and normal are the scalar kernel's
 * to the bit. Neighbouring rays pass the same blocks in nearly the same
 * steps, so the lanes stay busy; a lane that leaves the volume or meets a
 * surface drops out. Voxel and summary reads and the surface refinement (a
 * few times a ray) go lane by lane. Without a block summary the rays take the
 * scalar path one by one. */
#define RAY_LANES 8

typedef struct
{
    float8 x, y, z;
} fvec3x8;

static inline fvec3x8 fk8_vec(float8 x, float8 y, float8 z)
{
    fvec3x8 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
/* FK_MAX and FK_MIN lane by lane (b where either is NaN). */
static inline float8 fk8_max(float8 a, float8 b) { return select(b, a, a > b); }
static inline float8 fk8_min(float8 a, float8 b) { return select(b, a, a < b); }
/* fk_add(start, fk_scale(dir, t)), the march's position. */
static inline fvec3x8 fk8_along(fvec3 start, fvec3x8 dir, float8 t)
{
    return fk8_vec(start.x + dir.x * t, start.y + dir.y * t, start.z + dir.z * t);
}

/* fk_march_voxel in the lanes of `on`: those whose p lies in the volume,
 * their voxels in g (the other lanes keep theirs). */
static inline int8 fk8_march_voxel(fvec3x8 p, fvec3 cell, int volumeX, int volumeY, int volumeZ, int8 on, int8* gx,
                                   int8* gy, int8* gz)
{
    const float8 qx = p.x / cell.x, qy = p.y / cell.y, qz = p.z / cell.z;
    const int8 inside = on & (qx >= 0.0f) & (qx < (float)volumeX) & (qy >= 0.0f) & (qy < (float)volumeY) &
                        (qz >= 0.0f) & (qz < (float)volumeZ);
    /* Only quotients in range are converted: the others give no defined
     * number. */
    *gx = select(*gx, convert_int8(select((float8)(0.0f), qx, inside)), inside);
    *gy = select(*gy, convert_int8(select((float8)(0.0f), qy, inside)), inside);
    *gz = select(*gz, convert_int8(select((float8)(0.0f), qz, inside)), inside);
    return inside;
}

/* fk_cube_span lane by lane: leave, and enter in *enter, for the lanes whose
 * ray meets cube (bx, by, bz); -1 and 1 in the others. */
static inline float8 fk8_cube_span(int8 bx, int8 by, int8 bz, float edge, fvec3 cell, fvec3 start, fvec3x8 inverseDir,
                                   float8* enter)
{
    const float8 fbx = convert_float8(bx), fby = convert_float8(by), fbz = convert_float8(bz);
    const float8 ubx = convert_float8(bx + 1), uby = convert_float8(by + 1), ubz = convert_float8(bz + 1);
    const float8 lx = (fbx * edge + 0.01f) * cell.x, hx = (ubx * edge - 0.01f) * cell.x;
    const float8 ly = (fby * edge + 0.01f) * cell.y, hy = (uby * edge - 0.01f) * cell.y;
    const float8 lz = (fbz * edge + 0.01f) * cell.z, hz = (ubz * edge - 0.01f) * cell.z;
    const float8 ax = (lx - start.x) * inverseDir.x, bx2 = (hx - start.x) * inverseDir.x;
    const float8 ay = (ly - start.y) * inverseDir.y, by2 = (hy - start.y) * inverseDir.y;
    const float8 az = (lz - start.z) * inverseDir.z, bz2 = (hz - start.z) * inverseDir.z;
    const float8 spanIn = fk8_max(fk8_max(fk8_min(ax, bx2), fk8_min(ay, by2)), fk8_min(az, bz2));
    const float8 spanOut = fk8_min(fk8_min(fk8_max(ax, bx2), fk8_max(ay, by2)), fk8_max(az, bz2));
    const int8 meets = spanIn <= spanOut;
    *enter = select((float8)(1.0f), spanIn, meets);
    return select((float8)(-1.0f), spanOut, meets);
}

/* fk_sample_packed in the lanes of `on` (0 in the others); `direct` lanes
 * read the volume without the summary. */
static inline int8 fk8_sample_packed(__global const short* volume, int volumeStride, int volumeY,
                                     __global const int* blockTsdf, int blocksX, int blocksY, int8 gx, int8 gy,
                                     int8 gz, int8 on, int8 direct)
{
    const int8 block = ((gz >> FK_BLOCK_EDGE_BITS) * blocksY + (gy >> FK_BLOCK_EDGE_BITS)) * blocksX +
                       (gx >> FK_BLOCK_EDGE_BITS);
    const int8 element = 2 * ((gz * volumeY + gy) * volumeStride + gx);
    int blocks[RAY_LANES], elements[RAY_LANES], lanes[RAY_LANES], direct_[RAY_LANES], out[RAY_LANES];
    vstore8(block, 0, blocks), vstore8(element, 0, elements), vstore8(on, 0, lanes), vstore8(direct, 0, direct_);
    for (int l = 0; l < RAY_LANES; ++l) {
        out[l] = 0;
        if (!lanes[l])
            continue;
        const int s = direct_[l] ? FK_BLOCK_MIXED : blockTsdf[blocks[l]];
        out[l] = s < FK_BLOCK_MIXED ? fk_block_tsdf(s) : volume[elements[l]];
    }
    return vload8(0, out);
}

/* One summary entry per lane of `on` (0 in the others). */
static inline int8 fk8_gather(__global const int* table, int8 index, int8 on)
{
    int indices[RAY_LANES], lanes[RAY_LANES], out[RAY_LANES];
    vstore8(index, 0, indices), vstore8(on, 0, lanes);
    for (int l = 0; l < RAY_LANES; ++l)
        out[l] = lanes[l] ? table[indices[l]] : 0;
    return vload8(0, out);
}

__kernel void raycastRowsKernel(RAY_ARGS)
{
    const int x0 = get_global_id(0) * RAY_LANES, y = get_global_id(1);
    if (x0 >= cols || y >= rows)
        return;
    const fvec3 volumeSize = fk_vec(volume_size.x, volume_size.y, volume_size.z);
    const fvec3 cell = fk_vec(cell_size.x, cell_size.y, cell_size.z);
    const fvec3 r0 = fk_vec(Rcurr0.x, Rcurr0.y, Rcurr0.z), r1 = fk_vec(Rcurr1.x, Rcurr1.y, Rcurr1.z),
                r2 = fk_vec(Rcurr2.x, Rcurr2.y, Rcurr2.z);
    const fvec3 start = fk_vec(tcurr.x, tcurr.y, tcurr.z);
    __global const short* voxels = (__global const short*)volume;
    if (!blockTsdf || !superTsdf) {
        for (int x = x0; x < x0 + RAY_LANES && x < cols; ++x)
            RAY_CALL(0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const int plane = rows * stride, row = y * stride;
    const int8 lane = (int8)(0, 1, 2, 3, 4, 5, 6, 7);
    for (int x = x0; x < x0 + RAY_LANES && x < cols; ++x) {
        vmap[row + x] = NAN;
        nmap[row + x] = NAN;
    }

    const float8 a = (convert_float8(x0 + lane) - cx) / fx;
    const float b = ((float)y - cy) / fy;
    /* fk_rotate(r0, r1, r2, (a, b, 1)) + tcurr, less the start, normalised. */
    const fvec3x8 through = fk8_vec(r0.x * a + r0.y * b + r0.z * 1.0f + start.x,
                                    r1.x * a + r1.y * b + r1.z * 1.0f + start.y,
                                    r2.x * a + r2.y * b + r2.z * 1.0f + start.z);
    const fvec3x8 toward = fk8_vec(through.x - start.x, through.y - start.y, through.z - start.z);
    const float8 norm = 1.0f / sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
    fvec3x8 dir = fk8_vec(toward.x * norm, toward.y * norm, toward.z * norm);
    dir.x = select(dir.x, (float8)(1e-15f), dir.x == 0.0f);
    dir.y = select(dir.y, (float8)(1e-15f), dir.y == 0.0f);
    dir.z = select(dir.z, (float8)(1e-15f), dir.z == 0.0f);

    const float8 ex = (select((float8)(volumeSize.x), (float8)(0.0f), dir.x > 0.0f) - start.x) / dir.x;
    const float8 ey = (select((float8)(volumeSize.y), (float8)(0.0f), dir.y > 0.0f) - start.y) / dir.y;
    const float8 ez = (select((float8)(volumeSize.z), (float8)(0.0f), dir.z > 0.0f) - start.z) / dir.z;
    const float8 xx = (select((float8)(0.0f), (float8)(volumeSize.x), dir.x > 0.0f) - start.x) / dir.x;
    const float8 xy = (select((float8)(0.0f), (float8)(volumeSize.y), dir.y > 0.0f) - start.y) / dir.y;
    const float8 xz = (select((float8)(0.0f), (float8)(volumeSize.z), dir.z > 0.0f) - start.z) / dir.z;
    const float8 entry = fk8_max(fk8_max(fk8_max(ex, ey), ez), (float8)(0.0f));
    const float8 leave = fk8_min(fk8_min(xx, xy), xz);
    int8 active = (x0 + lane < cols) & (entry < leave);

    float8 t = entry;
    const fvec3x8 first = fk8_along(start, dir, t);
    const float8 fgx = floor(first.x / cell.x), fgy = floor(first.y / cell.y), fgz = floor(first.z / cell.z);
    active &= (fgx == fgx) & (fgy == fgy) & (fgz == fgz) & !(fabs(fgx) > 1e9f) & !(fabs(fgy) > 1e9f) &
              !(fabs(fgz) > 1e9f);
    int8 gx = clamp(convert_int8(select((float8)(0.0f), fgx, active)), 0, volumeX - 1);
    int8 gy = clamp(convert_int8(select((float8)(0.0f), fgy, active)), 0, volumeY - 1);
    int8 gz = clamp(convert_int8(select((float8)(0.0f), fgz, active)), 0, volumeZ - 1);
    int8 tsdf = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy, gz, active, (int8)(0));

    const float maxTime = 3.0f * (volumeSize.x + volumeSize.y + volumeSize.z);
    const fvec3x8 inverseDir = fk8_vec(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    active &= t < maxTime;
    while (any(active)) {
        int8 previous = tsdf;
        /* The spans of fk_raycast_pixel_summarised: the voxel's super-block
         * when flagged, else its block when passable; none in the others. */
        const int8 sx = gx >> FK_SUPER_EDGE_BITS, sy = gy >> FK_SUPER_EDGE_BITS, sz = gz >> FK_SUPER_EDGE_BITS;
        const int8 flagged = active & (fk8_gather(superTsdf, (sz * supersY + sy) * supersX + sx, active) != 0);
        float8 enter = 1.0f, leave = -1.0f;
        if (any(flagged)) {
            float8 in;
            const float8 out = fk8_cube_span(sx, sy, sz, (float)(1 << FK_SUPER_EDGE_BITS), cell, start, inverseDir, &in);
            enter = select(enter, in, flagged);
            leave = select(leave, out, flagged);
        }
        const int8 blockWanted = active & !(enter <= leave);
        /* 2: a super-block's span, 1: a mixed block's with no voxel below zero, 0: a uniform block's. */
        int8 mixed = 2;
        if (any(blockWanted)) {
            const int8 bx = gx >> FK_BLOCK_EDGE_BITS, by = gy >> FK_BLOCK_EDGE_BITS, bz = gz >> FK_BLOCK_EDGE_BITS;
            const int8 s = fk8_gather(blockTsdf, (bz * blocksY + by) * blocksX + bx, blockWanted);
            const int8 noNegative = s == FK_BLOCK_NO_NEGATIVE;
            mixed = select(mixed, select((int8)(0), (int8)(1), noNegative), blockWanted);
            const int8 passable = blockWanted & ((s < FK_BLOCK_MIXED) | noNegative);
            float8 in;
            const float8 out = fk8_cube_span(bx, by, bz, (float)(1 << FK_BLOCK_EDGE_BITS), cell, start, inverseDir, &in);
            enter = select(enter, select((float8)(1.0f), in, passable), blockWanted);
            leave = select(leave, select((float8)(-1.0f), out, passable), blockWanted);
        }
        float8 tn = t + time_step;
        const int8 skip = active & (tn >= enter) & (tn <= leave);
        if (any(skip)) {
            /* The same additions as the scalar march's, lane by lane, until
             * each lane's next sample may leave its span. */
            int8 going = skip;
            do {
                t = select(t, tn, going);
                tn = select(tn, t + time_step, going);
                going &= (t < maxTime) & (tn <= leave);
            } while (any(going));
            active &= !(skip & !(t < maxTime));
            const int8 reread = active & skip & (mixed != 0);
            if (any(reread)) {
                const int8 inside = fk8_march_voxel(fk8_along(start, dir, t), cell, volumeX, volumeY, volumeZ, reread,
                                                    &gx, &gy, &gz);
                active &= !(reread & !inside);
                const int8 read = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy,
                                                    gz, inside, mixed == 1);
                previous = select(previous, read, inside);
            }
        }
        active &= fk8_march_voxel(fk8_along(start, dir, t + time_step), cell, volumeX, volumeY, volumeZ, active, &gx,
                                  &gy, &gz);
        tsdf = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy, gz, active, (int8)(0));
        active &= !((previous < 0) & (tsdf > 0));
        const int8 hit = active & (previous > 0) & (tsdf < 0);
        if (any(hit)) {
            float dx[RAY_LANES], dy[RAY_LANES], dz[RAY_LANES], ts[RAY_LANES];
            int hits[RAY_LANES];
            vstore8(dir.x, 0, dx), vstore8(dir.y, 0, dy), vstore8(dir.z, 0, dz), vstore8(t, 0, ts);
            vstore8(hit, 0, hits);
            for (int l = 0; l < RAY_LANES; ++l)
                if (hits[l])
                    fk_raycast_crossing(voxels, volumeStride, volumeX, volumeY, volumeZ, cell, row + x0 + l, plane,
                                        vmap, nmap, time_step, start, fk_vec(dx[l], dy[l], dz[l]), ts[l], 0, 0, 0);
            active &= !hit;
        }
        t = t + time_step;
        active &= t < maxTime;
    }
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
