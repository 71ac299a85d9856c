// One Gauss-Newton step of point-to-plane ICP: per-pixel rows of the normal
// equations, reduced per work group and then over the groups.
#include "fusion_volume_math.h"

#define ICP_GROUP 256

// Tree reduction of 256 values per product in local memory, the pairs of
// each level added by the first item alone: the very additions of a tree
// spread over the group, without a barrier per level, which a CPU device
// pays for far more than for the adds (one group runs on one core anyway).
// Each item's products lie together (sums[item][product]): an item then
// stores its row in one run; with the products 1 KB apart a CPU device
// scattered each item's products across 27 lines that alias in its cache.
#define ICP_SLOTS (FK_ICP_SUMS + 1)
static void reduce_products(__local float (*sums)[ICP_SLOTS], int tid)
{
    if (tid != 0)
        return;
    for (int span = ICP_GROUP / 2; span > 0; span >>= 1)
        for (int t = 0; t < span; ++t)
            for (int k = 0; k < FK_ICP_SUMS; ++k)
                sums[t][k] += sums[t + span][k];
}

static void combined(int stride, int cols, int rows, __global const float* nmap_curr, __global const float* nmap_g_prev,
                     __global const float* vmap_curr, __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1,
                     float3 Rcurr2, float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2,
                     float3 tprev, float distThres, float angleThres, float fx, float fy, float cx, float cy,
                     __global float* gbuf, int gbufStride, int distorted, float k1, float k2, float k3, float p1,
                     float p2, __local float (*sums)[ICP_SLOTS])
{
    // The 32 x 8 group is part of the index arithmetic; items past the image add zeros.
    const int x = get_group_id(0) * 32 + get_local_id(0), y = get_group_id(1) * 8 + get_local_id(1);
    const int tid = get_local_id(1) * 32 + get_local_id(0);
    float row[7], products[FK_ICP_SUMS];
    fk_icp_row(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev,
               fk_vec(Rcurr0.x, Rcurr0.y, Rcurr0.z), fk_vec(Rcurr1.x, Rcurr1.y, Rcurr1.z),
               fk_vec(Rcurr2.x, Rcurr2.y, Rcurr2.z), fk_vec(tcurr.x, tcurr.y, tcurr.z),
               fk_vec(Rprev_inv0.x, Rprev_inv0.y, Rprev_inv0.z), fk_vec(Rprev_inv1.x, Rprev_inv1.y, Rprev_inv1.z),
               fk_vec(Rprev_inv2.x, Rprev_inv2.y, Rprev_inv2.z), fk_vec(tprev.x, tprev.y, tprev.z), distThres,
               angleThres, fx, fy, cx, cy, distorted, k1, k2, k3, p1, p2, x, y, row);
    fk_icp_products(row, products);
    for (int k = 0; k < FK_ICP_SUMS; ++k)
        sums[tid][k] = products[k];
    sums[tid][FK_ICP_SUMS] = 0.0f;
    barrier(CLK_LOCAL_MEM_FENCE);
    reduce_products(sums, tid);
    if (tid == 0) {
        const int group = get_group_id(0) + get_group_id(1) * get_num_groups(0);
        for (int k = 0; k < FK_ICP_SUMS; ++k)
            gbuf[k * gbufStride + group] = sums[0][k];
    }
}

__kernel __attribute__((reqd_work_group_size(32, 8, 1))) void
combinedKernel(int stride, int cols, int rows, __global const float* nmap_curr, __global const float* nmap_g_prev,
               __global const float* vmap_curr, __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1,
               float3 Rcurr2, float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
               float distThres, float angleThres, float fx, float fy, float cx, float cy, __global float* gbuf,
               int gbufStride, int gbufCols)
{
    // Seven four-float slots per item: 28,672 bytes.
    __local float sums[ICP_GROUP][ICP_SLOTS];
    combined(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
             Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 0,
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, sums);
}

__kernel __attribute__((reqd_work_group_size(32, 8, 1))) void
combinedKernel_distortions(int stride, int cols, int rows, __global const float* nmap_curr,
                           __global const float* nmap_g_prev, __global const float* vmap_curr,
                           __global const float* vmap_g_prev, float3 Rcurr0, float3 Rcurr1, float3 Rcurr2,
                           float3 tcurr, float3 Rprev_inv0, float3 Rprev_inv1, float3 Rprev_inv2, float3 tprev,
                           float distThres, float angleThres, float fx, float fy, float cx, float cy,
                           __global float* gbuf, int gbufStride, int gbufCols, float k1, float k2, float k3, float p1,
                           float p2)
{
    __local float sums[ICP_GROUP][ICP_SLOTS];
    combined(stride, cols, rows, nmap_curr, nmap_g_prev, vmap_curr, vmap_g_prev, Rcurr0, Rcurr1, Rcurr2, tcurr,
             Rprev_inv0, Rprev_inv1, Rprev_inv2, tprev, distThres, angleThres, fx, fy, cx, cy, gbuf, gbufStride, 1, k1,
             k2, k3, p1, p2, sums);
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
