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
    float columns[ICP_TILE_X][FK_ICP_SUMS];
    for (int lx = 0; lx < ICP_TILE_X; ++lx) {
        const int x = tileX * ICP_TILE_X + lx;
        float products[ICP_TILE_Y][FK_ICP_SUMS];
        for (int ly = 0; ly < ICP_TILE_Y; ++ly) {
            float row[7];
            fk_icp_row(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, rc0, rc1, rc2, tc, rp0,
                       rp1, rp2, tp, distThres, angleThres, fx, fy, cx, cy, distorted, k1, k2, k3, p1, p2, x,
                       tileY * ICP_TILE_Y + ly, row);
            fk_icp_products(row, products[ly]);
        }
        for (int span = ICP_TILE_Y / 2; span > 0; span >>= 1)
            for (int ly = 0; ly < span; ++ly)
                for (int k = 0; k < FK_ICP_SUMS; ++k)
                    products[ly][k] += products[ly + span][k];
        for (int k = 0; k < FK_ICP_SUMS; ++k)
            columns[lx][k] = products[0][k];
    }
    for (int span = ICP_TILE_X / 2; span > 0; span >>= 1)
        for (int lx = 0; lx < span; ++lx)
            for (int k = 0; k < FK_ICP_SUMS; ++k)
                columns[lx][k] += columns[lx + span][k];
    const int group = tileX + tileY * tilesX;
    for (int k = 0; k < FK_ICP_SUMS; ++k)
        gbuf[k * gbufStride + group] = columns[0][k];
}

// One item per tile over (tiles along x) x (tiles along y), in groups of one.
__kernel __attribute__((reqd_work_group_size(1, 1, 1))) void
combinedKernel(int stride, int cols, int rows, __global const float* nmap_curr, __global const float* nmap_g_prev,
               __global const float* vmap_curr, __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1,
               float3 Rcurr2, float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
               float distThres, float angleThres, float fx, float fy, float cx, float cy, __global float* gbuf,
               int gbufStride, int gbufCols)
{
    tile_sums(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
              Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 0,
              0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

__kernel __attribute__((reqd_work_group_size(1, 1, 1))) void
combinedKernel_distortions(int stride, int cols, int rows, __global const float* nmap_curr,
                           __global const float* nmap_g_prev, __global const float* vmap_curr,
                           __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1, float3 Rcurr2,
                           float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
                           float distThres, float angleThres, float fx, float fy, float cx, float cy,
                           __global float* gbuf, int gbufStride, int gbufCols, float k1, float k2, float k3, float p1,
                           float p2)
{
    tile_sums(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
              Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 1,
              k1, k2, k3, p1, p2);
}

// One group of 256 items per product: strided partial sums, then a tree.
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
