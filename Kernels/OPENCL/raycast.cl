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
 * surface drops out, and the crossings of all lanes are placed together once
 * their march is over. Only the loads go lane by lane. Without a block
 * summary the rays take the scalar path one by one. */
#define RAY_LANES 8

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

/* The loads below go lane by lane but without a branch, every lane from an
 * address inside its buffer (lanes not wanted read the first entry), so the
 * eight loads are in flight at once: the march waits on memory more than on
 * anything else. */

/* One summary entry per lane of `on` (0 in the others). */
static inline int8 fk8_gather(__global const int* table, int8 index, int8 on)
{
    int indices[RAY_LANES], out[RAY_LANES];
    vstore8(select((int8)(0), index, on), 0, indices);
    for (int l = 0; l < RAY_LANES; ++l)
        out[l] = table[indices[l]];
    return select((int8)(0), vload8(0, out), on);
}

/* fk_sample_packed in the lanes of `on` (0 in the others); `direct` lanes
 * read the volume without the summary. The summary entries read go to
 * *entry. */
static inline int8 fk8_sample_packed(__global const short* volume, int volumeStride, int volumeY,
                                     __global const int* blockTsdf, int blocksX, int blocksY, int8 gx, int8 gy,
                                     int8 gz, int8 on, int8 direct, int8* entry)
{
    const int8 block = ((gz >> FK_BLOCK_EDGE_BITS) * blocksY + (gy >> FK_BLOCK_EDGE_BITS)) * blocksX +
                       (gx >> FK_BLOCK_EDGE_BITS);
    const int8 s = select((int8)(FK_BLOCK_MIXED), fk8_gather(blockTsdf, block, on & !direct), on & !direct);
    *entry = s;
    const int8 read = on & (s >= FK_BLOCK_MIXED);
    /* fk_block_tsdf: the entry's low 16 bits as a short, or +1 when free. */
    const int8 uniform = select((s << 16) >> 16, (int8)(FK_TSDF_FREE), s >= FK_BLOCK_FREE);
    const int8 summarised = select((int8)(0), uniform, on);
    /* In free space no lane reads a voxel. */
    if (!any(read))
        return summarised;
    const int8 element = 2 * ((gz * volumeY + gy) * volumeStride + gx);
    int elements[RAY_LANES], out[RAY_LANES];
    vstore8(select((int8)(0), element, read), 0, elements);
    for (int l = 0; l < RAY_LANES; ++l)
        out[l] = volume[elements[l]];
    return select(summarised, vload8(0, out), read);
}

/* fk_trilinear_axis in the lanes of `on`: those whose p lies in a voxel
 * strictly inside the n of the axis, their lower corner and weight. The
 * floor is compared as a number, not converted first: the same verdict for
 * every voxel, and no conversion of a number out of range. */
static inline int8 fk8_trilinear_axis(float8 p, float cell, int n, int8 on, int8* g, float8* w)
{
    const float8 q = floor(p / cell);
    const int8 ok = on & (p == p) & (q > 0.0f) & (q < (float)(n - 1));
    int8 v = convert_int8(select((float8)(0.0f), q, ok));
    v = select(v, v - 1, p < (convert_float8(v) + 0.5f) * cell);
    *g = v;
    *w = (p - (convert_float8(v) + 0.5f) * cell) / cell;
    return ok;
}

/* The distance of one corner (offset from each lane's element); lanes not
 * wanted come with element 0. */
static inline float8 fk8_corner(__global const short* volume, const int* elements, int offset)
{
    float out[RAY_LANES];
    for (int l = 0; l < RAY_LANES; ++l)
        out[l] = (float)volume[elements[l] + offset];
    return vload8(0, out) / FK_TSDF_SCALE;
}

/* fk_interpolate_cell lane by lane: the same products summed in the same
 * order; 0 in the lanes not `on`. */
static inline float8 fk8_interpolate_cell(__global const short* volume, int volumeStride, int volumeY, int8 gx, int8 gy,
                                          int8 gz, float8 wx, float8 wy, float8 wz, int8 on)
{
    const float8 ux = 1.0f - wx, uy = 1.0f - wy, uz = 1.0f - wz;
    int elements[RAY_LANES];
    vstore8(select((int8)(0), 2 * ((gz * volumeY + gy) * volumeStride + gx), on), 0, elements);
    const int ey = volumeStride, ez = volumeY * volumeStride;
    float8 sum = 0.0f;
    sum += ux * uy * uz * fk8_corner(volume, elements, 0);
    sum += wx * uy * uz * fk8_corner(volume, elements, 2);
    sum += ux * wy * uz * fk8_corner(volume, elements, 2 * ey);
    sum += wx * wy * uz * fk8_corner(volume, elements, 2 * (ey + 1));
    sum += ux * uy * wz * fk8_corner(volume, elements, 2 * ez);
    sum += wx * uy * wz * fk8_corner(volume, elements, 2 * (ez + 1));
    sum += ux * wy * wz * fk8_corner(volume, elements, 2 * (ez + ey));
    sum += wx * wy * wz * fk8_corner(volume, elements, 2 * (ez + ey + 1));
    return sum;
}

/* fk_interpolate_tsdf in the lanes of `on`; NaN in the others. */
static inline float8 fk8_interpolate_tsdf(__global const short* volume, int volumeStride, int volumeX, int volumeY,
                                          int volumeZ, fvec3 cell, fvec3x8 p, int8 on)
{
    int8 gx, gy, gz;
    float8 wx, wy, wz;
    int8 ok = fk8_trilinear_axis(p.x, cell.x, volumeX, on, &gx, &wx);
    ok = fk8_trilinear_axis(p.y, cell.y, volumeY, ok, &gy, &wy);
    ok = fk8_trilinear_axis(p.z, cell.z, volumeZ, ok, &gz, &wz);
    if (!any(ok))
        return NAN;
    return select((float8)(NAN),
                  fk8_interpolate_cell(volume, volumeStride, volumeY, gx, gy, gz, wx, wy, wz, ok), ok);
}

/* fk_central_gradient in the lanes of `on`. */
static inline fvec3x8 fk8_central_gradient(__global const short* volume, int volumeStride, int volumeX, int volumeY,
                                           int volumeZ, fvec3 cell, fvec3x8 v, int8 on)
{
    /* [0] at v, [1] one voxel up, [2] one voxel down, as there. */
    int8 gx[3], gy[3], gz[3], okx[3], oky[3], okz[3];
    float8 wx[3], wy[3], wz[3];
    okx[0] = fk8_trilinear_axis(v.x, cell.x, volumeX, on, &gx[0], &wx[0]);
    okx[1] = fk8_trilinear_axis(v.x + cell.x, cell.x, volumeX, on, &gx[1], &wx[1]);
    okx[2] = fk8_trilinear_axis(v.x - cell.x, cell.x, volumeX, on, &gx[2], &wx[2]);
    oky[0] = fk8_trilinear_axis(v.y, cell.y, volumeY, on, &gy[0], &wy[0]);
    oky[1] = fk8_trilinear_axis(v.y + cell.y, cell.y, volumeY, on, &gy[1], &wy[1]);
    oky[2] = fk8_trilinear_axis(v.y - cell.y, cell.y, volumeY, on, &gy[2], &wy[2]);
    okz[0] = fk8_trilinear_axis(v.z, cell.z, volumeZ, on, &gz[0], &wz[0]);
    okz[1] = fk8_trilinear_axis(v.z + cell.z, cell.z, volumeZ, on, &gz[1], &wz[1]);
    okz[2] = fk8_trilinear_axis(v.z - cell.z, cell.z, volumeZ, on, &gz[2], &wz[2]);
    float8 f[3][2];
    for (int a = 0; a < 3; ++a)
        for (int side = 0; side < 2; ++side) {
            const int bx = a == 0 ? 1 + side : 0, by = a == 1 ? 1 + side : 0, bz = a == 2 ? 1 + side : 0;
            const int8 ok = okx[bx] & oky[by] & okz[bz];
            f[a][side] = select((float8)(NAN),
                                fk8_interpolate_cell(volume, volumeStride, volumeY, gx[bx], gy[by], gz[bz], wx[bx],
                                                     wy[by], wz[bz], ok),
                                ok);
        }
    return fk8_vec(f[0][0] - f[0][1], f[1][0] - f[1][1], f[2][0] - f[2][1]);
}

/* fk_raycast_crossing for the lanes of `hit`, each at its own t: the
 * bracket search and the false-position steps as masks, every read lane by
 * lane at the position the scalar path computes. */
static inline void fk8_raycast_crossing(__global const short* volume, int volumeStride, int volumeX, int volumeY,
                                        int volumeZ, fvec3 cell, int at, int plane, __global float* vmap,
                                        __global float* nmap, float timeStep, fvec3 start, fvec3x8 dir, float8 t,
                                        int8 hit)
{
    const fvec3x8 here = fk8_along(start, dir, t);
    const float8 f1 = fk8_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                           fk8_along(start, dir, t + timeStep), hit);
    const float8 f0 = fk8_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell, here, hit);
    hit &= !isnan(f1) & !isnan(f0);

    /* fk_crossing_time: the first of the brackets (before, f0), (f0, f1),
     * (f1, after) that holds, each neighbour read only where it can. */
    const float8 before = fk8_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                               fk8_along(start, dir, t - timeStep), hit & !(f0 > 0.0f));
    const int8 first = hit & (before > 0.0f) & (f0 <= 0.0f);
    const int8 second = hit & !first & (f0 > 0.0f) & (f1 <= 0.0f);
    const int8 wantAfter = hit & !first & !second & (f1 > 0.0f);
    const float8 after = any(wantAfter) ? fk8_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                                               fk8_along(start, dir, t + 2.0f * timeStep), wantAfter)
                                        : (float8)(NAN);
    const int8 third = wantAfter & (f1 > 0.0f) & (after <= 0.0f);
    int8 refining = first | second | third;
    if (!any(refining))
        return;
    const int8 found = refining;
    float8 a = select(select(f1, f0, second), before, first);
    float8 b = select(select(after, f1, second), f0, first);
    const float8 k = select(select((float8)(1.0f), (float8)(0.0f), second), (float8)(-1.0f), first);
    float8 ta = t + k * timeStep, tb = ta + timeStep;
    float8 tm = ta + (tb - ta) * a / (a - b);
    for (int i = 0; i < 3 && any(refining); ++i) {
        const float8 fm = fk8_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                               fk8_along(start, dir, tm), refining);
        refining &= !isnan(fm);
        const int8 above = refining & (fm > 0.0f), below = refining & !(fm > 0.0f);
        ta = select(ta, tm, above), a = select(a, fm, above);
        tb = select(tb, tm, below), b = select(b, fm, below);
        refining &= a - b > 0.0f;
        tm = select(tm, ta + (tb - ta) * a / (a - b), refining);
    }

    const fvec3x8 v = fk8_along(start, dir, tm);
    const float8 hx = floor(here.x / cell.x), hy = floor(here.y / cell.y), hz = floor(here.z / cell.z);
    /* fk_voxel_of(here) and the gradient's margin of two voxels. */
    const int8 withNormal = found & (hx == hx) & (hy == hy) & (hz == hz) & !(fabs(hx) > 1e9f) &
                            !(fabs(hy) > 1e9f) & !(fabs(hz) > 1e9f) & (hx > 1.0f) & (hx < (float)(volumeX - 2)) &
                            (hy > 1.0f) & (hy < (float)(volumeY - 2)) & (hz > 1.0f) & (hz < (float)(volumeZ - 2));
    fvec3x8 n = fk8_central_gradient(volume, volumeStride, volumeX, volumeY, volumeZ, cell, v, withNormal);
    const float8 norm = 1.0f / sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = fk8_vec(n.x * norm, n.y * norm, n.z * norm);
    float vx[RAY_LANES], vy[RAY_LANES], vz[RAY_LANES], nx[RAY_LANES], ny[RAY_LANES], nz[RAY_LANES];
    int vertex[RAY_LANES], normal[RAY_LANES];
    vstore8(v.x, 0, vx), vstore8(v.y, 0, vy), vstore8(v.z, 0, vz);
    vstore8(n.x, 0, nx), vstore8(n.y, 0, ny), vstore8(n.z, 0, nz);
    vstore8(found, 0, vertex), vstore8(withNormal, 0, normal);
    for (int l = 0; l < RAY_LANES; ++l) {
        if (vertex[l]) {
            vmap[at + l] = vx[l];
            vmap[at + l + plane] = vy[l];
            vmap[at + l + 2 * plane] = vz[l];
        }
        if (normal[l]) {
            nmap[at + l] = nx[l];
            nmap[at + l + plane] = ny[l];
            nmap[at + l + 2 * plane] = nz[l];
        }
    }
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
    /* The summary entry of each lane's voxel, as its last sample read it. */
    int8 summaryEntry;
    int8 tsdf = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy, gz, active,
                                  (int8)(0), &summaryEntry);

    const float maxTime = 3.0f * (volumeSize.x + volumeSize.y + volumeSize.z);
    const fvec3x8 inverseDir = fk8_vec(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    active &= t < maxTime;
    int8 crossing = 0;
    float8 tHit = 0.0f;
    int8 superAt = -1, superFlag = 0;
    while (any(active)) {
        int8 previous = tsdf;
        /* The spans of fk_raycast_pixel_summarised: the voxel's super-block
         * when flagged, else its block when passable; none in the others.
         * A lane reads its super-block's flag again only when it moves into
         * another one. */
        const int8 sx = gx >> FK_SUPER_EDGE_BITS, sy = gy >> FK_SUPER_EDGE_BITS, sz = gz >> FK_SUPER_EDGE_BITS;
        const int8 superIndex = (sz * supersY + sy) * supersX + sx;
        const int8 moved = active & (superIndex != superAt);
        if (any(moved)) {
            superFlag = select(superFlag, fk8_gather(superTsdf, superIndex, moved), moved);
            superAt = select(superAt, superIndex, moved);
        }
        const int8 flagged = active & (superFlag != 0);
        float8 enter = 1.0f, leave = -1.0f;
        if (any(flagged)) {
            float8 in;
            const float8 out =
                fk8_cube_span(sx, sy, sz, (float)(1 << FK_SUPER_EDGE_BITS), cell, start, inverseDir, &in);
            enter = select(enter, in, flagged);
            leave = select(leave, out, flagged);
        }
        const int8 blockWanted = active & !(enter <= leave);
        /* 2: a super-block's span, 1: a mixed block's with no voxel below
         * zero, 0: a uniform block's. */
        int8 mixed = 2;
        if (any(blockWanted)) {
            const int8 bx = gx >> FK_BLOCK_EDGE_BITS, by = gy >> FK_BLOCK_EDGE_BITS, bz = gz >> FK_BLOCK_EDGE_BITS;
            /* The entry the last sample read: its voxel is the lane's. */
            const int8 s = summaryEntry;
            const int8 noNegative = s == FK_BLOCK_NO_NEGATIVE;
            mixed = select(mixed, select((int8)(0), (int8)(1), noNegative), blockWanted);
            const int8 passable = blockWanted & ((s < FK_BLOCK_MIXED) | noNegative);
            float8 in;
            const float8 out =
                fk8_cube_span(bx, by, bz, (float)(1 << FK_BLOCK_EDGE_BITS), cell, start, inverseDir, &in);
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
                int8 unused;
                const int8 read = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy,
                                                    gz, inside, mixed == 1, &unused);
                previous = select(previous, read, inside);
            }
        }
        active &= fk8_march_voxel(fk8_along(start, dir, t + time_step), cell, volumeX, volumeY, volumeZ, active, &gx,
                                  &gy, &gz);
        tsdf = fk8_sample_packed(voxels, volumeStride, volumeY, blockTsdf, blocksX, blocksY, gx, gy, gz, active,
                                 (int8)(0), &summaryEntry);
        active &= !((previous < 0) & (tsdf > 0));
        /* A lane that meets a surface stops there; the crossings of all
         * lanes are placed together once the march is over. */
        const int8 hit = active & (previous > 0) & (tsdf < 0);
        crossing |= hit;
        tHit = select(tHit, t, hit);
        active &= !hit;
        t = t + time_step;
        active &= t < maxTime;
    }
    if (any(crossing))
        fk8_raycast_crossing(voxels, volumeStride, volumeX, volumeY, volumeZ, cell, row + x0, plane, vmap, nmap,
                             time_step, start, dir, tHit, crossing);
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
