/* Per-voxel and per-ray math of the fusion volume kernels: TSDF packing and
 * integration, trilinear reads, raycasting, preview shading, the ICP row of
 * one correspondence and the marching-cubes cube. Like fusion_kernel_math.h
 * it compiles as OpenCL C 1.2 and as the C++ CPU reference.
 *
 * Distance volume: two int16 per voxel (fixed-point tsdf, weight) at element
 * (z * volumeY + y) * volumeStride + x. Colour volume: four bytes per voxel
 * (three running means, weight) at the same element with its own stride.
 * Voxel (x, y, z) is centred at ((x + 0.5) sx, (y + 0.5) sy, (z + 0.5) sz). */
#ifndef FUSION_VOLUME_MATH_H
#define FUSION_VOLUME_MATH_H

#ifdef __OPENCL_VERSION__
/* Keep a * b + c as two roundings, as the host reference computes it. */
#pragma OPENCL FP_CONTRACT OFF
#endif

#include "fusion_kernel_math.h"

FK_BEGIN

#ifndef __OPENCL_VERSION__
using std::floor;
typedef unsigned char uchar;
#endif

#define FK_TSDF_SCALE 32767.0f

/* For the small helpers the raycast calls on every block and every surface
 * read: left as calls, their results went through memory. */
#ifdef __OPENCL_VERSION__
#define FK_INLINE_FN static inline __attribute__((always_inline))
#else
#define FK_INLINE_FN inline
#endif

FK_FN fvec3 fk_add(fvec3 a, fvec3 b) { return fk_vec(a.x + b.x, a.y + b.y, a.z + b.z); }
FK_FN fvec3 fk_sub(fvec3 a, fvec3 b) { return fk_vec(a.x - b.x, a.y - b.y, a.z - b.z); }
FK_FN float fk_length(fvec3 a) { return sqrt(fk_dot(a, a)); }
FK_FN fvec3 fk_rotate(fvec3 r0, fvec3 r1, fvec3 r2, fvec3 v) { return fk_vec(fk_dot(r0, v), fk_dot(r1, v), fk_dot(r2, v)); }

/* ---- TSDF packing ---- */

/* Round toward zero, clamped to -32767..32767. */
FK_FN short fk_pack_tsdf(float tsdf)
{
    const float v = FK_MIN(FK_MAX(tsdf * FK_TSDF_SCALE, -FK_TSDF_SCALE), FK_TSDF_SCALE);
    return (short)(int)v;
}
FK_FN float fk_unpack_tsdf(short packed) { return (float)packed / FK_TSDF_SCALE; }

FK_FN int fk_voxel_element(int volumeStride, int volumeY, int x, int y, int z) { return (z * volumeY + y) * volumeStride + x; }

FK_FN float fk_read_tsdf(FK_GLOBAL const short* volume, int volumeStride, int volumeY, int x, int y, int z)
{
    return fk_unpack_tsdf(volume[2 * fk_voxel_element(volumeStride, volumeY, x, y, z)]);
}

/* Per-block summary of the distance volume (16^3 blocks, z-major): the one
 * packed tsdf every voxel of the block holds, or FK_BLOCK_MIXED. A sample in
 * a uniform block reads the summary instead of the volume, the same value
 * from memory a ray visits far more often than the voxels.
 * FK_BLOCK_FREE + w: every voxel holds packed +1 (free space) at weight w,
 * a block that another +1 update at maximum weight w leaves as it is.
 * FK_BLOCK_NO_NEGATIVE: mixed, but no voxel below zero, so no zero crossing
 * of a march lies inside. Every entry from FK_BLOCK_MIXED up is mixed. */
#define FK_BLOCK_EDGE_BITS 4
#define FK_BLOCK_MIXED 0x40000000
#define FK_BLOCK_NO_NEGATIVE 0x50000000
#define FK_BLOCK_FREE 0x20000000
#define FK_TSDF_FREE 32767

/* The packed tsdf of a summary entry below FK_BLOCK_MIXED. */
FK_FN short fk_block_tsdf(int s) { return s >= FK_BLOCK_FREE ? (short)FK_TSDF_FREE : (short)s; }

/* The packed tsdf a sample of voxel (x, y, z) reads. The march tests only
 * signs, and a packed value has the sign of its distance, so it keeps the
 * packed value and spares a division per step. */
FK_FN short fk_sample_packed(FK_GLOBAL const short* volume, int volumeStride, int volumeY, FK_GLOBAL const int* blockTsdf,
                             int blocksX, int blocksY, int x, int y, int z)
{
    if (blockTsdf) {
        const int s = blockTsdf[((z >> FK_BLOCK_EDGE_BITS) * blocksY + (y >> FK_BLOCK_EDGE_BITS)) * blocksX +
                                (x >> FK_BLOCK_EDGE_BITS)];
        if (s < FK_BLOCK_MIXED)
            return fk_block_tsdf(s);
    }
    return volume[2 * fk_voxel_element(volumeStride, volumeY, x, y, z)];
}

FK_FN float fk_sample_tsdf(FK_GLOBAL const short* volume, int volumeStride, int volumeY, FK_GLOBAL const int* blockTsdf,
                           int blocksX, int blocksY, int x, int y, int z)
{
    return fk_unpack_tsdf(fk_sample_packed(volume, volumeStride, volumeY, blockTsdf, blocksX, blocksY, x, y, z));
}

/* Running weighted mean of one voxel; the weight stops at maxWeight. */
FK_FN void fk_tsdf_update(FK_GLOBAL short* voxel, float tsdf, int maxWeight)
{
    const float t = fk_unpack_tsdf(voxel[0]);
    const int w = voxel[1];
    voxel[0] = fk_pack_tsdf((t * (float)w + tsdf) / (float)(w + 1));
    voxel[1] = (short)FK_MIN(w + 1, maxWeight);
}

/* Integer running mean of the first three channels; the fourth byte is the weight. */
FK_FN void fk_color_update(FK_GLOBAL uchar* voxel, FK_GLOBAL const uchar* pixel, int maxColorWeight)
{
    const int cw = voxel[3];
    for (int c = 0; c < 3; ++c)
        voxel[c] = (uchar)(((int)voxel[c] * cw + (int)pixel[c]) / (cw + 1));
    voxel[3] = (uchar)FK_MIN(cw + 1, maxColorWeight);
}

/* ---- depth scaling and integration ---- */

FK_FN void fk_scale_depth(FK_GLOBAL const ushort* depth, int stride, FK_GLOBAL float* scaled, int scaledStride, float fx,
                          float fy, float cx, float cy, int distorted, float k0, float k1, float k2, float k3, float k4,
                          int x, int y)
{
    float a = ((float)x - cx) / fx, b = ((float)y - cy) / fy;
    if (distorted)
        fk_distort(&a, &b, k0, k1, k2, k3, k4);
    scaled[y * scaledStride + x] = (float)depth[y * stride + x] * sqrt(a * a + b * b + 1.0f) / 1000.0f;
}

/* Integrates voxels zBegin..zEnd-1 of column (x, y); colorVolume 0
 * integrates distance only. Rcurr_inv rows r0..r2 take a world offset into
 * the camera frame; tcurr is the camera position in world space. */
/* One voxel's update from the frame; the voxel's column must lie in the volume. */
FK_FN void fk_integrate_voxel(int volumeY, int maxWeight, FK_GLOBAL const float* scaled, int scaledStride, int cols,
                              int rows, FK_GLOBAL short* volume, int volumeStride, float trancDist, fvec3 r0, fvec3 r1,
                              fvec3 r2, fvec3 tcurr, float fx, float fy, float cx, float cy, fvec3 cell,
                              FK_GLOBAL uchar* colorVolume, int colorVolumeStride, FK_GLOBAL const uchar* colorImage,
                              int colorImageStride, int maxColorWeight, int x, int y, int z)
{
    const fvec3 centre = fk_vec(((float)x + 0.5f) * cell.x, ((float)y + 0.5f) * cell.y, ((float)z + 0.5f) * cell.z);
    const fvec3 g = fk_sub(centre, tcurr);
    const fvec3 c = fk_rotate(r0, r1, r2, g);
    if (!(c.z > 0.0f))
        return;
    const float fpx = rint(c.x * fx / c.z + cx), fpy = rint(c.y * fy / c.z + cy);
    if (!(fpx >= 0.0f && fpx < (float)cols && fpy >= 0.0f && fpy < (float)rows))
        return;
    const int px = (int)fpx, py = (int)fpy;
    const float d = scaled[py * scaledStride + px];
    const float sdf = d - fk_length(g);
    if (d == 0.0f || sdf < -trancDist)
        return;
    const float tsdf = FK_MIN(1.0f, sdf / trancDist);
    fk_tsdf_update(volume + 2 * fk_voxel_element(volumeStride, volumeY, x, y, z), tsdf, maxWeight);
    if (colorVolume)
        fk_color_update(colorVolume + 4 * fk_voxel_element(colorVolumeStride, volumeY, x, y, z),
                        colorImage + 4 * (py * colorImageStride + px), maxColorWeight);
}

/* Voxels zBegin..zEnd-1 of column (x, y). */
FK_FN void fk_integrate_span(int volumeX, int volumeY, int maxWeight, FK_GLOBAL const float* scaled, int scaledStride,
                             int cols, int rows, FK_GLOBAL short* volume, int volumeStride, float trancDist, fvec3 r0,
                             fvec3 r1, fvec3 r2, fvec3 tcurr, float fx, float fy, float cx, float cy, fvec3 cell,
                             FK_GLOBAL uchar* colorVolume, int colorVolumeStride, FK_GLOBAL const uchar* colorImage,
                             int colorImageStride, int maxColorWeight, int x, int y, int zBegin, int zEnd)
{
    if (x >= volumeX || y >= volumeY)
        return;
    for (int z = zBegin; z < zEnd; ++z)
        fk_integrate_voxel(volumeY, maxWeight, scaled, scaledStride, cols, rows, volume, volumeStride, trancDist, r0,
                           r1, r2, tcurr, fx, fy, cx, cy, cell, colorVolume, colorVolumeStride, colorImage,
                           colorImageStride, maxColorWeight, x, y, z);
}

/* The whole column (x, y). */
FK_FN void fk_integrate_column(int volumeX, int volumeY, int volumeZ, int maxWeight, FK_GLOBAL const float* scaled,
                               int scaledStride, int cols, int rows, FK_GLOBAL short* volume, int volumeStride,
                               float trancDist, fvec3 r0, fvec3 r1, fvec3 r2, fvec3 tcurr, float fx, float fy, float cx,
                               float cy, fvec3 cell, FK_GLOBAL uchar* colorVolume, int colorVolumeStride,
                               FK_GLOBAL const uchar* colorImage, int colorImageStride, int maxColorWeight, int x, int y)
{
    fk_integrate_span(volumeX, volumeY, maxWeight, scaled, scaledStride, cols, rows, volume, volumeStride, trancDist,
                      r0, r1, r2, tcurr, fx, fy, cx, cy, cell, colorVolume, colorVolumeStride, colorImage,
                      colorImageStride, maxColorWeight, x, y, 0, volumeZ);
}

/* ---- trilinear reads ---- */

FK_FN int fk_strictly_inside(int gx, int gy, int gz, int volumeX, int volumeY, int volumeZ)
{
    return gx > 0 && gx < volumeX - 1 && gy > 0 && gy < volumeY - 1 && gz > 0 && gz < volumeZ - 1;
}

/* One axis of a trilinear read at coordinate p: the lower corner voxel and
 * its weight; 0 when p is not a number or its voxel is not strictly inside
 * the n voxels of the axis. */
FK_FN int fk_trilinear_axis(float p, float cell, int n, int* g, float* w)
{
    if (!(p == p))
        return 0;
    int v = (int)floor(p / cell);
    if (!(v > 0 && v < n - 1))
        return 0;
    if (p < ((float)v + 0.5f) * cell)
        v -= 1;
    *g = v;
    *w = (p - ((float)v + 0.5f) * cell) / cell;
    return 1;
}

/* The lower corner voxel and the weights of a trilinear read at p; 0 when p's
 * voxel is not strictly inside the volume. */
FK_INLINE_FN int fk_trilinear_cell(fvec3 p, fvec3 cell, int volumeX, int volumeY, int volumeZ, int* g, fvec3* w)
{
    float wx, wy, wz;
    if (!fk_trilinear_axis(p.x, cell.x, volumeX, &g[0], &wx) || !fk_trilinear_axis(p.y, cell.y, volumeY, &g[1], &wy) ||
        !fk_trilinear_axis(p.z, cell.z, volumeZ, &g[2], &wz))
        return 0;
    *w = fk_vec(wx, wy, wz);
    return 1;
}

/* The trilinear read of the cell whose lower corner is (gx, gy, gz). */
FK_FN float fk_interpolate_cell(FK_GLOBAL const short* volume, int volumeStride, int volumeY, int gx, int gy, int gz,
                                float wx, float wy, float wz)
{
    /* Corner k = dx + 2 dy + 4 dz, weighted (wx or 1 - wx) (wy or 1 - wy)
     * (wz or 1 - wz) and summed in k's order. Written out, so that no corner
     * picks its weights and offsets by branches: the surface reads are most
     * of a hit ray's time. */
    const float ux = 1.0f - wx, uy = 1.0f - wy, uz = 1.0f - wz;
    const int e = fk_voxel_element(volumeStride, volumeY, gx, gy, gz);
    const int ey = volumeStride, ez = volumeY * volumeStride;
    FK_GLOBAL const short* v = volume + 2 * e;
    float sum = 0.0f;
    sum += ux * uy * uz * fk_unpack_tsdf(v[0]);
    sum += wx * uy * uz * fk_unpack_tsdf(v[2]);
    sum += ux * wy * uz * fk_unpack_tsdf(v[2 * ey]);
    sum += wx * wy * uz * fk_unpack_tsdf(v[2 * (ey + 1)]);
    sum += ux * uy * wz * fk_unpack_tsdf(v[2 * ez]);
    sum += wx * uy * wz * fk_unpack_tsdf(v[2 * (ez + 1)]);
    sum += ux * wy * wz * fk_unpack_tsdf(v[2 * (ez + ey)]);
    sum += wx * wy * wz * fk_unpack_tsdf(v[2 * (ez + ey + 1)]);
    return sum;
}

FK_FN float fk_interpolate_tsdf(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                                fvec3 cell, fvec3 p)
{
    int g[3];
    fvec3 w;
    if (!fk_trilinear_cell(p, cell, volumeX, volumeY, volumeZ, g, &w))
        return NAN;
    return fk_interpolate_cell(volume, volumeStride, volumeY, g[0], g[1], g[2], w.x, w.y, w.z);
}

/* The central-difference gradient of the interpolated field at v, one
 * voxel either way along each axis. The six reads move one coordinate
 * each, so the cells and weights of every axis come from three positions
 * along it (v and v +- one voxel) rather than from each read on its own;
 * the reads and their sums are those of six fk_interpolate_tsdf calls. */
FK_FN fvec3 fk_central_gradient(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY,
                                int volumeZ, fvec3 cell, fvec3 v)
{
    const float p[3] = {v.x, v.y, v.z}, size[3] = {cell.x, cell.y, cell.z};
    const int n[3] = {volumeX, volumeY, volumeZ};
    /* at[a][0] at v, [1] one voxel up, [2] one voxel down. */
    int g[3][3], ok[3][3];
    float w[3][3];
    for (int a = 0; a < 3; ++a) {
        ok[a][0] = fk_trilinear_axis(p[a], size[a], n[a], &g[a][0], &w[a][0]);
        ok[a][1] = fk_trilinear_axis(p[a] + size[a], size[a], n[a], &g[a][1], &w[a][1]);
        ok[a][2] = fk_trilinear_axis(p[a] - size[a], size[a], n[a], &g[a][2], &w[a][2]);
    }
    float d[3];
    for (int a = 0; a < 3; ++a) {
        float f[2];
        for (int side = 0; side < 2; ++side) {
            const int bx = a == 0 ? 1 + side : 0, by = a == 1 ? 1 + side : 0, bz = a == 2 ? 1 + side : 0;
            f[side] = ok[0][bx] && ok[1][by] && ok[2][bz]
                          ? fk_interpolate_cell(volume, volumeStride, volumeY, g[0][bx], g[1][by], g[2][bz], w[0][bx],
                                                w[1][by], w[2][bz])
                          : NAN;
        }
        d[a] = f[0] - f[1];
    }
    return fk_vec(d[0], d[1], d[2]);
}

/* Colour of the colour volume at p into out[0..3]; (0, 0, 0, 255) outside. */
FK_FN void fk_interpolate_color(FK_GLOBAL const uchar* colorVolume, int colorVolumeStride, int volumeX, int volumeY,
                                int volumeZ, fvec3 cell, fvec3 p, FK_GLOBAL uchar* out)
{
    int g[3];
    fvec3 w;
    out[0] = out[1] = out[2] = 0;
    out[3] = 255;
    if (!fk_trilinear_cell(p, cell, volumeX, volumeY, volumeZ, g, &w))
        return;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 8; ++k) {
        const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
        const float weight = (dx ? w.x : 1.0f - w.x) * (dy ? w.y : 1.0f - w.y) * (dz ? w.z : 1.0f - w.z);
        const int e = fk_voxel_element(colorVolumeStride, volumeY, g[0] + dx, g[1] + dy, g[2] + dz);
        for (int c = 0; c < 3; ++c)
            sum[c] += weight * (float)colorVolume[4 * e + c];
    }
    for (int c = 0; c < 3; ++c)
        out[c] = (uchar)(int)floor(FK_MIN(FK_MAX(sum[c], 0.0f), 255.0f));
}

/* ---- raycasting ---- */

FK_FN int fk_voxel_of(fvec3 p, fvec3 cell, int* g)
{
    const float fx = floor(p.x / cell.x), fy = floor(p.y / cell.y), fz = floor(p.z / cell.z);
    if (!(fx == fx && fy == fy && fz == fz) || fabs(fx) > 1e9f || fabs(fy) > 1e9f || fabs(fz) > 1e9f)
        return 0;
    g[0] = (int)fx;
    g[1] = (int)fy;
    g[2] = (int)fz;
    return 1;
}

/* The voxel of a march sample at p, 0 when p lies outside the volume: the
 * same voxel and the same verdict as fk_voxel_of with the bounds test, since
 * a quotient that is a number in [0, n) floors to its truncation and one
 * outside floors outside. Truncating spares the three floors of every step. */
FK_FN int fk_march_voxel(fvec3 p, fvec3 cell, int volumeX, int volumeY, int volumeZ, int* g)
{
    const float qx = p.x / cell.x, qy = p.y / cell.y, qz = p.z / cell.z;
    if (!(qx >= 0.0f && qx < (float)volumeX && qy >= 0.0f && qy < (float)volumeY && qz >= 0.0f &&
          qz < (float)volumeZ))
        return 0;
    g[0] = (int)qx;
    g[1] = (int)qy;
    g[2] = (int)qz;
    return 1;
}

FK_FN float fk_nonzero(float v) { return v == 0.0f ? 1e-15f : v; }

/* Where the interpolated field crosses zero near a step whose single-voxel
 * reads flipped sign. Beside a silhouette a grazing ray sees such flips
 * while the smooth field never reaches zero on that step; extrapolating
 * through f0 and f1 there puts the vertex up to a whole step off the
 * surface, and ICP then pairs with it. So the vertex is placed only between
 * two interpolated samples that bracket zero: the step itself or one of its
 * neighbours (the reads and the interpolation disagree by up to a voxel);
 * without such a pair the ray has no vertex. */
FK_FN int fk_crossing_time(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                           fvec3 cell, fvec3 start, fvec3 dir, float t, float timeStep, float f0, float f1, float* ts)
{
    /* A neighbour's read matters only where its pair can bracket zero: the
     * one before only when f0 is not above zero, the one after only when f1
     * is; reading it there alone leaves every bracket as it was. */
    const float before = !(f0 > 0.0f) ? fk_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                                            fk_add(start, fk_scale(dir, t - timeStep)))
                                      : NAN;
    float f[4] = {before, f0, f1, NAN};
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && f1 > 0.0f)
            f[3] = fk_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                       fk_add(start, fk_scale(dir, t + 2.0f * timeStep)));
        float a = f[k], b = f[k + 1];
        if (FK_ISNAN(a) || FK_ISNAN(b) || !(a > 0.0f && b <= 0.0f))
            continue;
        /* The field is linear along the ray only within the truncation band,
         * and a step is most of that band: a sample whose trilinear read takes
         * in voxels clamped at +1 lies below the line, so one secant step puts
         * the vertex short of the surface, toward the camera (about half a
         * millimetre on average at 5 mm voxels), and ICP then pulls every
         * pose that way. A few false-position steps inside the bracket find
         * the zero of the interpolated field itself, where marching cubes
         * puts the surface. */
        float ta = t + (float)(k - 1) * timeStep, tb = ta + timeStep;
        float tm = ta + (tb - ta) * a / (a - b);
        for (int i = 0; i < 3; ++i) {
            const float fm = fk_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell,
                                                 fk_add(start, fk_scale(dir, tm)));
            if (FK_ISNAN(fm))
                break;
            if (fm > 0.0f) {
                ta = tm;
                a = fm;
            } else {
                tb = tm;
                b = fm;
            }
            if (!(a - b > 0.0f))
                break;
            tm = ta + (tb - ta) * a / (a - b);
        }
        *ts = tm;
        return 1;
    }
    return 0;
}

/* The ray times [*enter, leave] inside cube (bx, by, bz) of a grid of cubes
 * edge voxels wide, shrunk by a hundredth of a voxel; an empty span (and
 * *enter untouched) when the ray misses it. */
FK_INLINE_FN float fk_cube_span(int bx, int by, int bz, float edge, fvec3 cell, fvec3 start, fvec3 inverseDir,
                                float* enter)
{
    const float lx = ((float)bx * edge + 0.01f) * cell.x, hx = ((float)(bx + 1) * edge - 0.01f) * cell.x;
    const float ly = ((float)by * edge + 0.01f) * cell.y, hy = ((float)(by + 1) * edge - 0.01f) * cell.y;
    const float lz = ((float)bz * edge + 0.01f) * cell.z, hz = ((float)(bz + 1) * edge - 0.01f) * cell.z;
    const float ax = (lx - start.x) * inverseDir.x, bx2 = (hx - start.x) * inverseDir.x;
    const float ay = (ly - start.y) * inverseDir.y, by2 = (hy - start.y) * inverseDir.y;
    const float az = (lz - start.z) * inverseDir.z, bz2 = (hz - start.z) * inverseDir.z;
    /* dir has no zero component (fk_nonzero), so every time is a number. */
    const float spanIn = FK_MAX(FK_MAX(FK_MIN(ax, bx2), FK_MIN(ay, by2)), FK_MIN(az, bz2));
    const float spanOut = FK_MIN(FK_MIN(FK_MAX(ax, bx2), FK_MAX(ay, by2)), FK_MAX(az, bz2));
    if (!(spanIn <= spanOut))
        return -1.0f;
    *enter = spanIn;
    return spanOut;
}

/* The ray times [*enter, leave] during which every sample lies inside voxel
 * g's block, when no sign test of the march can fire there: the block holds
 * one distance, or (*mixed set) none of its voxels is below zero; an empty
 * span for any other block. The block's box is shrunk by a hundredth of a
 * voxel, far more than the rounding of a sample's position or of these
 * times, so a sample in the span is certain to land in the block. */
FK_FN float fk_uniform_block_span(FK_GLOBAL const int* blockTsdf, int blocksX, int blocksY, const int* g, fvec3 cell,
                                  fvec3 start, fvec3 inverseDir, float* enter, int* mixed)
{
    const int bx = g[0] >> FK_BLOCK_EDGE_BITS, by = g[1] >> FK_BLOCK_EDGE_BITS, bz = g[2] >> FK_BLOCK_EDGE_BITS;
    *enter = 1.0f;
    const int s = blockTsdf[(bz * blocksY + by) * blocksX + bx];
    *mixed = s == FK_BLOCK_NO_NEGATIVE;
    if (s >= FK_BLOCK_MIXED && s != FK_BLOCK_NO_NEGATIVE)
        return -1.0f;
    return fk_cube_span(bx, by, bz, (float)(1 << FK_BLOCK_EDGE_BITS), cell, start, inverseDir, enter);
}

/* Super-blocks: 4 x 4 x 4 blocks (64^3 voxels, z-major), flagged 1 when
 * none of their voxels is below zero (every block uniform at zero or above,
 * or FK_BLOCK_NO_NEGATIVE), so the march passes the whole of one as it
 * passes such a block, and reads only its last sample. */
#define FK_SUPER_EDGE_BITS 6

/* As fk_uniform_block_span for voxel g's super-block: the span when it is
 * flagged, an empty one otherwise. */
FK_FN float fk_super_block_span(FK_GLOBAL const int* superTsdf, int supersX, int supersY, const int* g, fvec3 cell,
                                fvec3 start, fvec3 inverseDir, float* enter)
{
    const int bx = g[0] >> FK_SUPER_EDGE_BITS, by = g[1] >> FK_SUPER_EDGE_BITS, bz = g[2] >> FK_SUPER_EDGE_BITS;
    *enter = 1.0f;
    if (!superTsdf[(bz * supersY + by) * supersX + bx])
        return -1.0f;
    return fk_cube_span(bx, by, bz, (float)(1 << FK_SUPER_EDGE_BITS), cell, start, inverseDir, enter);
}

/* The crossing of the step from t to t + timeStep, whose single-voxel reads
 * went from above zero to below: the vertex (and colour) of pixel `at`, and
 * its normal where the central difference fits in the volume; nothing where
 * the interpolated field brackets no zero there. */
FK_FN void fk_raycast_crossing(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                               fvec3 cell, int at, int plane, FK_GLOBAL float* vmap, FK_GLOBAL float* nmap,
                               float timeStep, fvec3 start, fvec3 dir, float t, FK_GLOBAL const uchar* colorVolume,
                               int colorVolumeStride, FK_GLOBAL uchar* pixel)
{
    const fvec3 next = fk_add(start, fk_scale(dir, t + timeStep));
    const fvec3 here = fk_add(start, fk_scale(dir, t));
    const float f1 = fk_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell, next);
    const float f0 = fk_interpolate_tsdf(volume, volumeStride, volumeX, volumeY, volumeZ, cell, here);
    if (FK_ISNAN(f1) || FK_ISNAN(f0))
        return;
    float ts;
    if (!fk_crossing_time(volume, volumeStride, volumeX, volumeY, volumeZ, cell, start, dir, t, timeStep, f0, f1,
                          &ts))
        return;
    const fvec3 v = fk_add(start, fk_scale(dir, ts));
    vmap[at] = v.x;
    vmap[at + plane] = v.y;
    vmap[at + 2 * plane] = v.z;
    if (pixel)
        fk_interpolate_color(colorVolume, colorVolumeStride, volumeX, volumeY, volumeZ, cell, v, pixel);

    int h[3];
    if (fk_voxel_of(here, cell, h) && h[0] > 1 && h[0] < volumeX - 2 && h[1] > 1 && h[1] < volumeY - 2 &&
        h[2] > 1 && h[2] < volumeZ - 2) {
        fvec3 n = fk_central_gradient(volume, volumeStride, volumeX, volumeY, volumeZ, cell, v);
        n = fk_normalize(n);
        nmap[at] = n.x;
        nmap[at + plane] = n.y;
        nmap[at + 2 * plane] = n.z;
    }
}

/* Casts the ray of pixel (x, y) and writes the first front-face crossing to
 * vmap (normal to nmap where the central difference fits in the volume).
 * colorImage 0 skips the colour view. */
/* As fk_raycast_pixel, the march's samples read through the block summary
 * (none when blockTsdf is 0). */
FK_FN void fk_raycast_pixel_summarised(FK_GLOBAL const short* volume, int volumeStride, fvec3 volumeSize, int volumeX,
                                       int volumeY, int volumeZ, fvec3 cell, int stride, int rows,
                                       FK_GLOBAL float* vmap, FK_GLOBAL float* nmap, float timeStep, float fx,
                                       float fy, float cx, float cy, fvec3 r0, fvec3 r1, fvec3 r2, fvec3 tcurr,
                                       FK_GLOBAL const uchar* colorVolume, int colorVolumeStride,
                                       FK_GLOBAL uchar* colorImage, int colorImageStride, int distorted, float k0,
                                       float k1, float k2, float k3, float k4, FK_GLOBAL const int* blockTsdf,
                                       int blocksX, int blocksY, FK_GLOBAL const int* superTsdf, int supersX,
                                       int supersY, int x, int y)
{
    const int plane = rows * stride, at = y * stride + x;
    vmap[at] = NAN;
    nmap[at] = NAN;
    FK_GLOBAL uchar* pixel = colorImage ? colorImage + 4 * (y * colorImageStride + x) : 0;
    if (pixel) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        pixel[3] = 255;
    }

    float a = ((float)x - cx) / fx, b = ((float)y - cy) / fy;
    if (distorted)
        fk_distort(&a, &b, k0, k1, k2, k3, k4);
    const fvec3 start = tcurr;
    const fvec3 through = fk_add(fk_rotate(r0, r1, r2, fk_vec(a, b, 1.0f)), tcurr);
    fvec3 dir = fk_normalize(fk_sub(through, start));
    dir = fk_vec(fk_nonzero(dir.x), fk_nonzero(dir.y), fk_nonzero(dir.z));

    const float ex = ((dir.x > 0.0f ? 0.0f : volumeSize.x) - start.x) / dir.x;
    const float ey = ((dir.y > 0.0f ? 0.0f : volumeSize.y) - start.y) / dir.y;
    const float ez = ((dir.z > 0.0f ? 0.0f : volumeSize.z) - start.z) / dir.z;
    const float xx = ((dir.x > 0.0f ? volumeSize.x : 0.0f) - start.x) / dir.x;
    const float xy = ((dir.y > 0.0f ? volumeSize.y : 0.0f) - start.y) / dir.y;
    const float xz = ((dir.z > 0.0f ? volumeSize.z : 0.0f) - start.z) / dir.z;
    const float entry = FK_MAX(FK_MAX(FK_MAX(ex, ey), ez), 0.0f);
    const float leave = FK_MIN(FK_MIN(xx, xy), xz);
    if (!(entry < leave))
        return;

    float t = entry;
    int g[3];
    if (!fk_voxel_of(fk_add(start, fk_scale(dir, t)), cell, g))
        return;
    g[0] = FK_MIN(FK_MAX(g[0], 0), volumeX - 1);
    g[1] = FK_MIN(FK_MAX(g[1], 0), volumeY - 1);
    g[2] = FK_MIN(FK_MAX(g[2], 0), volumeZ - 1);
    short tsdf = fk_sample_packed(volume, volumeStride, volumeY, blockTsdf, blocksX, blocksY, g[0], g[1], g[2]);

    const float maxTime = 3.0f * (volumeSize.x + volumeSize.y + volumeSize.z);
    const fvec3 inverseDir = fk_vec(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    for (; t < maxTime; t += timeStep) {
        short previous = tsdf;
        if (blockTsdf) {
            /* Every sample inside a block of one distance reads the value the
             * ray already holds, so neither sign test can fire there: the
             * march only adds its steps, the same additions in the same order,
             * until the next sample may leave the block. In a mixed block
             * with no voxel below zero no test fires either (each needs a
             * negative sample in the block), but the samples differ: the last
             * one in the block is read, at the position the march computes. */
            /* A flagged super-block holds the block and passes as one with
             * no voxel below zero: its samples are skipped, the last read.
             * The block's own span matters only outside one. */
            float enter = 1.0f, leave = -1.0f;
            int mixed = 2;
            if (superTsdf)
                leave = fk_super_block_span(superTsdf, supersX, supersY, g, cell, start, inverseDir, &enter);
            if (!(enter <= leave))
                leave = fk_uniform_block_span(blockTsdf, blocksX, blocksY, g, cell, start, inverseDir, &enter, &mixed);
            float tn = t + timeStep;
            if (tn >= enter && tn <= leave) {
                do {
                    t = tn;
                    tn = t + timeStep;
                } while (t < maxTime && tn <= leave);
                if (!(t < maxTime))
                    return;
                /* Outside the volume the march would have stopped at an
                 * earlier sample of the block, with no crossing either. */
                if (mixed) {
                    if (!fk_march_voxel(fk_add(start, fk_scale(dir, t)), cell, volumeX, volumeY, volumeZ, g))
                        return;
                    /* A super-block's last sample may lie in a uniform block,
                     * read through the summary as the march reads it. */
                    previous = mixed == 2 ? fk_sample_packed(volume, volumeStride, volumeY, blockTsdf, blocksX,
                                                             blocksY, g[0], g[1], g[2])
                                          : volume[2 * fk_voxel_element(volumeStride, volumeY, g[0], g[1], g[2])];
                }
            }
        }
        const fvec3 next = fk_add(start, fk_scale(dir, t + timeStep));
        if (!fk_march_voxel(next, cell, volumeX, volumeY, volumeZ, g))
            return;
        tsdf = fk_sample_packed(volume, volumeStride, volumeY, blockTsdf, blocksX, blocksY, g[0], g[1], g[2]);
        if (previous < 0 && tsdf > 0)
            return;
        if (!(previous > 0 && tsdf < 0))
            continue;

        fk_raycast_crossing(volume, volumeStride, volumeX, volumeY, volumeZ, cell, at, plane, vmap, nmap, timeStep,
                            start, dir, t, colorVolume, colorVolumeStride, pixel);
        return;
    }
}

FK_FN void fk_raycast_pixel(FK_GLOBAL const short* volume, int volumeStride, fvec3 volumeSize, int volumeX,
                            int volumeY, int volumeZ, fvec3 cell, int stride, int rows, FK_GLOBAL float* vmap,
                            FK_GLOBAL float* nmap, float timeStep, float fx, float fy, float cx, float cy, fvec3 r0,
                            fvec3 r1, fvec3 r2, fvec3 tcurr, FK_GLOBAL const uchar* colorVolume, int colorVolumeStride,
                            FK_GLOBAL uchar* colorImage, int colorImageStride, int distorted, float k0, float k1,
                            float k2, float k3, float k4, int x, int y)
{
    fk_raycast_pixel_summarised(volume, volumeStride, volumeSize, volumeX, volumeY, volumeZ, cell, stride, rows, vmap,
                                nmap, timeStep, fx, fy, cx, cy, r0, r1, r2, tcurr, colorVolume, colorVolumeStride,
                                colorImage, colorImageStride, distorted, k0, k1, k2, k3, k4, 0, 0, 0, 0, 0, 0, x, y);
}

/* ---- preview shading ---- */

/* mode 0 grey, 1 with distance colouring, 2 also with height bands.
 * distances = (nearStart, nearEnd, farStart, farEnd); levels = (l0, l1, l2, band). */
FK_FN void fk_generate_image(int stride, int rows, FK_GLOBAL const float* vmap, FK_GLOBAL const float* nmap,
                             FK_GLOBAL uchar* pixel, fvec3 lightPos, int mode, fvec3 camPos, float nearStart,
                             float nearEnd, float farStart, float farEnd, float l0, float l1, float l2, float band, int x,
                             int y)
{
    const int plane = rows * stride, at = y * stride + x;
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
    const fvec3 v = fk_vec(vmap[at], vmap[at + plane], vmap[at + 2 * plane]);
    const fvec3 n = fk_vec(nmap[at], nmap[at + plane], nmap[at + 2 * plane]);
    if (FK_ISNAN(v.x) || FK_ISNAN(n.x))
        return;
    const float w = fabs(fk_dot(fk_normalize(fk_sub(lightPos, v)), n));
    const int br = FK_MIN(FK_MAX((int)(118.0f * w) + 50, 0), 168);
    const float fbr = (float)br;
    pixel[0] = pixel[1] = pixel[2] = (uchar)br;
    if (mode >= 2) {
        const int tinted = band >= 3.0f   ? v.y > l2
                           : band >= 2.0f ? (l1 <= v.y && v.y <= l2)
                           : band >= 1.0f ? (l0 <= v.y && v.y <= l1)
                           : band >= 0.0f ? v.y < l0
                                          : 0;
        if (tinted) {
            pixel[0] = pixel[2] = (uchar)(int)(0.3f * fbr);
            pixel[1] = (uchar)br;
        }
    }
    if (mode >= 1) {
        const float d = fk_length(fk_sub(camPos, v));
        if (d <= nearEnd) {
            const float s = FK_MIN(FK_MAX((d - nearStart) / (nearEnd - nearStart), 0.0f), 1.0f);
            pixel[0] = pixel[1] = (uchar)(int)(fbr * s);
            pixel[2] = (uchar)br;
        }
        if (d >= farStart) {
            const float s = FK_MIN(FK_MAX((d - farStart) / (farEnd - farStart), 0.0f), 1.0f);
            pixel[0] = (uchar)br;
            pixel[1] = pixel[2] = (uchar)(int)(fbr * (1.0f - s));
        }
    }
}

/* ---- ICP ---- */

#define FK_ICP_SUMS 27

/* The point-to-plane row (s x n, n, n . (d - s)) of pixel (x, y); zeros and 0
 * when it has no correspondence. Distortion coefficients are k1, k2, k3
 * radial and p1, p2 tangential. */
FK_FN int fk_icp_row(int stride, int cols, int rows, FK_GLOBAL const float* nmapCurr, FK_GLOBAL const float* nmapPrev,
                     FK_GLOBAL const float* vmapCurr, FK_GLOBAL const float* vmapPrev, fvec3 rc0, fvec3 rc1, fvec3 rc2,
                     fvec3 tcurr, fvec3 rp0, fvec3 rp1, fvec3 rp2, fvec3 tprev, float distThres, float angleThres,
                     float fx, float fy, float cx, float cy, int distorted, float k1, float k2, float k3, float p1,
                     float p2, int x, int y, float* row)
{
    for (int i = 0; i < 7; ++i)
        row[i] = 0.0f;
    if (x >= cols || y >= rows)
        return 0;
    const int plane = rows * stride, at = y * stride + x;
    if (FK_ISNAN(nmapCurr[at]))
        return 0;
    const fvec3 vc = fk_vec(vmapCurr[at], vmapCurr[at + plane], vmapCurr[at + 2 * plane]);
    const fvec3 s = fk_add(fk_rotate(rc0, rc1, rc2, vc), tcurr);
    const fvec3 vcp = fk_rotate(rp0, rp1, rp2, fk_sub(s, tprev));
    float a = vcp.x / vcp.z, b = vcp.y / vcp.z;
    if (distorted)
        fk_distort(&a, &b, k1, k2, p1, p2, k3);
    const float fpx = distorted ? rint(a * fx + cx) : rint(vcp.x * fx / vcp.z + cx);
    const float fpy = distorted ? rint(b * fy + cy) : rint(vcp.y * fy / vcp.z + cy);
    if (!(fpx >= 0.0f && fpx < (float)cols && fpy >= 0.0f && fpy < (float)rows) || vcp.z < 0.0f)
        return 0;
    const int pat = (int)fpy * stride + (int)fpx;
    if (FK_ISNAN(nmapPrev[pat]))
        return 0;
    const fvec3 n = fk_vec(nmapPrev[pat], nmapPrev[pat + plane], nmapPrev[pat + 2 * plane]);
    const fvec3 d = fk_vec(vmapPrev[pat], vmapPrev[pat + plane], vmapPrev[pat + 2 * plane]);
    if (fk_length(fk_sub(d, s)) > distThres)
        return 0;
    const fvec3 nc = fk_rotate(rc0, rc1, rc2, fk_vec(nmapCurr[at], nmapCurr[at + plane], nmapCurr[at + 2 * plane]));
    if (fk_length(fk_cross(nc, n)) >= angleThres)
        return 0;
    const fvec3 sn = fk_cross(s, n);
    row[0] = sn.x;
    row[1] = sn.y;
    row[2] = sn.z;
    row[3] = n.x;
    row[4] = n.y;
    row[5] = n.z;
    row[6] = fk_dot(n, fk_sub(d, s));
    return 1;
}

/* The 27 products of a row, upper triangle of r r^T without the last diagonal. */
FK_FN void fk_icp_products(const float* row, float* products)
{
    int k = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 7; ++j)
            products[k++] = row[i] * row[j];
}

/* ---- marching cubes ---- */

/* Corner i of the cube at (x, y, z): bit 0 x + 1 for corners 1, 2, 5, 6; bit
 * 1 y + 1 for corners 2, 3, 6, 7; z + 1 for 4..7. */
FK_FN int fk_corner_dx(int i) { return ((i & 3) == 1 || (i & 3) == 2) ? 1 : 0; }
FK_FN int fk_corner_dy(int i) { return (i & 3) >= 2 ? 1 : 0; }
FK_FN int fk_corner_dz(int i) { return i >= 4 ? 1 : 0; }

/* Cube index of voxel (x, y, z), distances into f; 0 when a corner is unobserved.
 * The caller keeps x + 1, y + 1 and z + 1 inside the volume. */
FK_FN int fk_cube_index(FK_GLOBAL const short* volume, int volumeStride, int volumeY, int x, int y, int z, float* f)
{
    int index = 0;
    for (int i = 0; i < 8; ++i) {
        const int e = fk_voxel_element(volumeStride, volumeY, x + fk_corner_dx(i), y + fk_corner_dy(i), z + fk_corner_dz(i));
        if (volume[2 * e + 1] == 0)
            return 0;
        f[i] = fk_unpack_tsdf(volume[2 * e]);
        if (f[i] < 0.0f)
            index |= 1 << i;
    }
    return index;
}

/* Vertex count of voxel (x, y, z): 0 outside the cube range. */
FK_FN int fk_voxel_vertex_count(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                                FK_GLOBAL const int* numVertsTable, int x, int y, int z)
{
    if (x + 1 >= volumeX || y + 1 >= volumeY || z + 1 >= volumeZ)
        return 0;
    float f[8];
    return numVertsTable[fk_cube_index(volume, volumeStride, volumeY, x, y, z, f)];
}

FK_FN int fk_edge_corner_a(int edge) { return edge < 8 ? edge : edge - 8; }
FK_FN int fk_edge_corner_b(int edge) { return edge < 8 ? ((edge & 3) == 3 ? edge - 3 : edge + 1) : edge - 4; }

/* Writes the triangles of voxel number `voxel` from output[offset] on, whole
 * triangles only and none at or past capacity. */
FK_FN void fk_generate_voxel_triangles(FK_GLOBAL const short* volume, int volumeStride, int volumeX, int volumeY,
                                       int voxel, int offset, fvec3 cell, FK_GLOBAL const int* numVertsTable,
                                       FK_GLOBAL const int* triTable, FK_GLOBAL float* output, int capacity)
{
    const int x = voxel % volumeX, y = (voxel / volumeX) % volumeY, z = voxel / (volumeX * volumeY);
    float f[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const int index = fk_cube_index(volume, volumeStride, volumeY, x, y, z, f);
    fvec3 points[12];
    for (int edge = 0; edge < 12; ++edge) {
        const int a = fk_edge_corner_a(edge), b = fk_edge_corner_b(edge);
        const fvec3 pa = fk_vec(((float)(x + fk_corner_dx(a)) + 0.5f) * cell.x,
                                ((float)(y + fk_corner_dy(a)) + 0.5f) * cell.y,
                                ((float)(z + fk_corner_dz(a)) + 0.5f) * cell.z);
        const fvec3 pb = fk_vec(((float)(x + fk_corner_dx(b)) + 0.5f) * cell.x,
                                ((float)(y + fk_corner_dy(b)) + 0.5f) * cell.y,
                                ((float)(z + fk_corner_dz(b)) + 0.5f) * cell.z);
        const float t = (0.0f - f[a]) / (f[b] - f[a] + 1e-15f);
        points[edge] = fk_add(pa, fk_scale(fk_sub(pb, pa), t));
    }
    const int count = numVertsTable[index];
    for (int i = 0; i < count; i += 3) {
        const int slot = offset + i;
        if (slot < 0 || slot + 2 >= capacity)
            return;
        for (int k = 0; k < 3; ++k) {
            const fvec3 p = points[triTable[index * 16 + i + k]];
            FK_GLOBAL float* out = output + 4 * (slot + k);
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            out[3] = 1.0f;
        }
    }
}

FK_END

#endif
