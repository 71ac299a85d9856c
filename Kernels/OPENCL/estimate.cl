// One Gauss-Newton step of point-to-plane ICP: per-pixel rows of the normal
// equations, reduced per work group and then over the groups.
#include "fusion_volume_math.h"

#define ICP_GROUP 256

// One work item per 32 x 8 tile: the tile's 256 rows are summed with the
// very additions of a tree over the 256 items of a 32 x 8 group (halves of
// 128, 64, ... 1 over the item index y * 32 + x), so the group sums are the
// same to the bit; but with no local memory and no barrier. On a CPU device
// a barrier makes every item keep its state apart across it, and a group's
// reduction runs on one core anyway: a tile per item is the cheap form.
// Over the 8 rows of one column the halves 128, 64 and 32 pair rows
// (r, r + 4), then (r, r + 2), then (0, 1); the halves 16 ... 1 then pair
// the columns.
#define ICP_TILE_X 32
#define ICP_TILE_Y 8

// fk_icp_row over eight neighbouring pixels of one row at once, written in
// the same expressions as the one-pixel form so that every lane rounds (and
// fuses multiply-adds) exactly as that form does: lane i is pixel x0 + i.
// Where the one-pixel form returns early, a lane is masked out at the end.
typedef struct
{
    float8 x, y, z;
} ivec8;

static float8 i8_dot(fvec3 a, ivec8 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static float8 i8_dot8(ivec8 a, ivec8 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static ivec8 i8_rotate(fvec3 r0, fvec3 r1, fvec3 r2, ivec8 v)
{
    ivec8 out;
    out.x = i8_dot(r0, v);
    out.y = i8_dot(r1, v);
    out.z = i8_dot(r2, v);
    return out;
}
static ivec8 i8_sub(ivec8 a, ivec8 b)
{
    ivec8 out;
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
    return out;
}
static ivec8 i8_cross(ivec8 a, ivec8 b)
{
    ivec8 out;
    out.x = a.y * b.z - a.z * b.y;
    out.y = a.z * b.x - a.x * b.z;
    out.z = a.x * b.y - a.y * b.x;
    return out;
}
static float8 i8_length(ivec8 a) { return sqrt(i8_dot8(a, a)); }
static float8 i8_gather(__global const float* p, int8 i)
{
    return (float8)(p[i.s0], p[i.s1], p[i.s2], p[i.s3], p[i.s4], p[i.s5], p[i.s6], p[i.s7]);
}
static ivec8 i8_gather3(__global const float* p, int8 i, int plane)
{
    ivec8 out;
    out.x = i8_gather(p, i);
    out.y = i8_gather(p, i + plane);
    out.z = i8_gather(p, i + 2 * plane);
    return out;
}
static void i8_distort(float8* u, float8* v, float k0, float k1, float k2, float k3, float k4)
{
    const float8 x = *u, y = *v;
    const float8 r2 = x * x + y * y;
    const float8 f = 1.0f + k0 * r2 + k1 * r2 * r2 + k4 * r2 * r2 * r2;
    *u = x * f + 2.0f * k2 * x * y + k3 * (r2 + 2.0f * x * x);
    *v = y * f + 2.0f * k3 * x * y + k2 * (r2 + 2.0f * y * y);
}

static void icp_rows8(int stride, int cols, int rows, __global const float* nmapCurr, __global const float* nmapPrev,
                      __global const float* vmapCurr, __global const float* vmapPrev, fvec3 rc0, fvec3 rc1,
                      fvec3 rc2, fvec3 tcurr, fvec3 rp0, fvec3 rp1, fvec3 rp2, fvec3 tprev, float distThres,
                      float angleThres, float fx, float fy, float cx, float cy, int distorted, float k1, float k2,
                      float k3, float p1, float p2, int x0, int y, float8* row)
{
    const int8 x = x0 + (int8)(0, 1, 2, 3, 4, 5, 6, 7);
    int8 valid = (x < cols) & (int8)(y < rows ? -1 : 0);
    for (int i = 0; i < 7; ++i)
        row[i] = (float8)(0.0f);
    if (!any(valid))
        return;
    const int plane = rows * stride;
    const int8 at = select((int8)(0), y * stride + x, valid);
    ivec8 vc, ncRaw;
    if (all(valid)) {
        const int first = y * stride + x0;
        ncRaw.x = vload8(0, nmapCurr + first);
        ncRaw.y = vload8(0, nmapCurr + first + plane);
        ncRaw.z = vload8(0, nmapCurr + first + 2 * plane);
        vc.x = vload8(0, vmapCurr + first);
        vc.y = vload8(0, vmapCurr + first + plane);
        vc.z = vload8(0, vmapCurr + first + 2 * plane);
    } else {
        ncRaw = i8_gather3(nmapCurr, at, plane);
        vc = i8_gather3(vmapCurr, at, plane);
    }
    valid &= ~isnan(ncRaw.x);
    if (!any(valid))
        return;
    ivec8 s = i8_rotate(rc0, rc1, rc2, vc);
    s.x = s.x + tcurr.x;
    s.y = s.y + tcurr.y;
    s.z = s.z + tcurr.z;
    ivec8 shifted;
    shifted.x = s.x - tprev.x;
    shifted.y = s.y - tprev.y;
    shifted.z = s.z - tprev.z;
    const ivec8 vcp = i8_rotate(rp0, rp1, rp2, shifted);
    float8 fpx, fpy;
    if (distorted) {
        float8 a = vcp.x / vcp.z, b = vcp.y / vcp.z;
        i8_distort(&a, &b, k1, k2, p1, p2, k3);
        fpx = rint(a * fx + cx);
        fpy = rint(b * fy + cy);
    } else {
        fpx = rint(vcp.x * fx / vcp.z + cx);
        fpy = rint(vcp.y * fy / vcp.z + cy);
    }
    valid &= (fpx >= 0.0f) & (fpx < (float)cols) & (fpy >= 0.0f) & (fpy < (float)rows) & ~(vcp.z < 0.0f);
    if (!any(valid))
        return;
    const int8 pat = select((int8)(0), convert_int8(fpy) * stride + convert_int8(fpx), valid);
    const ivec8 n = i8_gather3(nmapPrev, pat, plane);
    valid &= ~isnan(n.x);
    const ivec8 d = i8_gather3(vmapPrev, pat, plane);
    valid &= ~(i8_length(i8_sub(d, s)) > distThres);
    const ivec8 nc = i8_rotate(rc0, rc1, rc2, ncRaw);
    valid &= ~(i8_length(i8_cross(nc, n)) >= angleThres);
    const ivec8 sn = i8_cross(s, n);
    const float8 zero = (float8)(0.0f);
    row[0] = select(zero, sn.x, valid);
    row[1] = select(zero, sn.y, valid);
    row[2] = select(zero, sn.z, valid);
    row[3] = select(zero, n.x, valid);
    row[4] = select(zero, n.y, valid);
    row[5] = select(zero, n.z, valid);
    row[6] = select(zero, i8_dot8(n, i8_sub(d, s)), valid);
}

static void tile_sums(int stride, int cols, int rows, __global const float* nmap_curr,
                      __global const float* nmap_g_prev, __global const float* vmap_curr,
                      __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1, float3 Rcurr2, float3 tcurr,
                      float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev, float distThres,
                      float angleThres, float fx, float fy, float cx, float cy, __global float* gbuf, int gbufStride,
                      int distorted, float k1, float k2, float k3, float p1, float p2)
{
    const int tileX = get_global_id(0), tileY = get_global_id(1);
    const int tilesX = (cols + ICP_TILE_X - 1) / ICP_TILE_X, tilesY = (rows + ICP_TILE_Y - 1) / ICP_TILE_Y;
    if (tileX >= tilesX || tileY >= tilesY)
        return;
    const fvec3 rc0 = fk_vec(Rcurr0.x, Rcurr0.y, Rcurr0.z), rc1 = fk_vec(Rcurr1.x, Rcurr1.y, Rcurr1.z),
                rc2 = fk_vec(Rcurr2.x, Rcurr2.y, Rcurr2.z), tc = fk_vec(tcurr.x, tcurr.y, tcurr.z);
    const fvec3 rp0 = fk_vec(Rprev_inv0.x, Rprev_inv0.y, Rprev_inv0.z),
                rp1 = fk_vec(Rprev_inv1.x, Rprev_inv1.y, Rprev_inv1.z),
                rp2 = fk_vec(Rprev_inv2.x, Rprev_inv2.y, Rprev_inv2.z), tp = fk_vec(tprev.x, tprev.y, tprev.z);
    // Four runs of eight columns; lane i of run c is column 8 c + i.
    float8 columns[4][FK_ICP_SUMS];
    for (int c = 0; c < 4; ++c) {
        float8 products[ICP_TILE_Y][FK_ICP_SUMS];
        for (int ly = 0; ly < ICP_TILE_Y; ++ly) {
            float8 row[7];
            icp_rows8(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, rc0, rc1, rc2, tc, rp0,
                      rp1, rp2, tp, distThres, angleThres, fx, fy, cx, cy, distorted, k1, k2, k3, p1, p2,
                      tileX * ICP_TILE_X + 8 * c, tileY * ICP_TILE_Y + ly, row);
            int k = 0;
            for (int i = 0; i < 6; ++i)
                for (int j = i; j < 7; ++j)
                    products[ly][k++] = row[i] * row[j];
        }
        for (int span = ICP_TILE_Y / 2; span > 0; span >>= 1)
            for (int ly = 0; ly < span; ++ly)
                for (int k = 0; k < FK_ICP_SUMS; ++k)
                    products[ly][k] += products[ly + span][k];
        for (int k = 0; k < FK_ICP_SUMS; ++k)
            columns[c][k] = products[0][k];
    }
    // Halves 16 and 8 pair whole runs; 4, 2 and 1 the lanes of the first.
    const int group = tileX + tileY * tilesX;
    for (int k = 0; k < FK_ICP_SUMS; ++k) {
        const float8 half16a = columns[0][k] + columns[2][k], half16b = columns[1][k] + columns[3][k];
        const float8 half8 = half16a + half16b;
        const float4 half4 = half8.lo + half8.hi;
        const float2 half2 = half4.lo + half4.hi;
        gbuf[k * gbufStride + group] = half2.x + half2.y;
    }
}

// The 27 sums over the tiles' partials, in the additions of
// transformReductionKernel: 256 strided runs, then a tree over the runs.
static void reduce_partials(__global const float* gbuf, int gbufStride, int length, __global float* output)
{
    for (int k = 0; k < FK_ICP_SUMS; ++k) {
        float partial[ICP_GROUP];
        for (int tid = 0; tid < ICP_GROUP; ++tid) {
            float sum = 0.0f;
            for (int column = tid; column < length; column += ICP_GROUP)
                sum += gbuf[k * gbufStride + column];
            partial[tid] = sum;
        }
        for (int span = ICP_GROUP / 2; span > 0; span >>= 1)
            for (int t = 0; t < span; ++t)
                partial[t] += partial[t + span];
        output[k] = partial[0];
    }
}

// The tile that finishes last also reduces the partials, so a step costs one
// launch and one wait instead of two. output[FK_ICP_SUMS] is the count of
// finished tiles (an int), zero between launches: the last tile sets it back.
static void finish_tile(__global const float* gbuf, int gbufStride, int length, __global float* output)
{
    __global volatile int* finished = (__global volatile int*)(output + FK_ICP_SUMS);
    const int tiles = (int)(get_num_groups(0) * get_num_groups(1));
    // This tile's partials are written before it counts itself, and the
    // last tile reads the others' only after its count.
    mem_fence(CLK_GLOBAL_MEM_FENCE);
    if (atomic_inc(finished) != tiles - 1)
        return;
    mem_fence(CLK_GLOBAL_MEM_FENCE);
    reduce_partials(gbuf, gbufStride, length, output);
    atomic_xchg(finished, 0);
}

// One item per tile over (tiles along x) x (tiles along y), in groups of one.
__kernel __attribute__((reqd_work_group_size(1, 1, 1))) void
combinedKernel(int stride, int cols, int rows, __global const float* nmap_curr, __global const float* nmap_g_prev,
               __global const float* vmap_curr, __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1,
               float3 Rcurr2, float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
               float distThres, float angleThres, float fx, float fy, float cx, float cy, __global float* gbuf,
               int gbufStride, int gbufCols, __global float* output)
{
    tile_sums(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
              Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 0,
              0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    finish_tile(gbuf, gbufStride, (int)(get_num_groups(0) * get_num_groups(1)), output);
}

__kernel __attribute__((reqd_work_group_size(1, 1, 1))) void
combinedKernel_distortions(int stride, int cols, int rows, __global const float* nmap_curr,
                           __global const float* nmap_g_prev, __global const float* vmap_curr,
                           __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1, float3 Rcurr2,
                           float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
                           float distThres, float angleThres, float fx, float fy, float cx, float cy,
                           __global float* gbuf, int gbufStride, int gbufCols, float k1, float k2, float k3, float p1,
                           float p2, __global float* output)
{
    tile_sums(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
              Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 1,
              k1, k2, k3, p1, p2);
    finish_tile(gbuf, gbufStride, (int)(get_num_groups(0) * get_num_groups(1)), output);
}

// One group of 256 items per product: strided partial sums, then a tree.
// The launcher no longer runs it (the last tile does its work); it stays the
// reference of the reduction order.
__kernel __attribute__((reqd_work_group_size(256, 1, 1))) void
transformReductionKernel(__global const float* gbuf, int gbufStride, int gbufCols, int length, __global float* output)
{
    __local float partial[ICP_GROUP];
    const int k = get_group_id(0), tid = get_local_id(0);
    float sum = 0.0f;
    for (int column = tid; column < length; column += ICP_GROUP)
        sum += gbuf[k * gbufStride + column];
    partial[tid] = sum;
    barrier(CLK_LOCAL_MEM_FENCE);
    // The same tree as reduce_products, by the first item.
    if (tid != 0)
        return;
    for (int span = ICP_GROUP / 2; span > 0; span >>= 1)
        for (int t = 0; t < span; ++t)
            partial[t] += partial[t + span];
    output[k] = partial[0];
}
