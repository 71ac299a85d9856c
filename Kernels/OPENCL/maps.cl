// Vertex and normal maps: back-projection, rigid transform, normals, halving.
#include "fusion_kernel_math.h"

#define MAP_ITEM(cols, rows)                                                                                           \
    const int u = get_global_id(0), v = get_global_id(1);                                                              \
    if (u >= (cols) || v >= (rows))                                                                                    \
        return;

__kernel void computeVmapKernel(__global const ushort* depth, int stride, int cols, int rows, int vmapStride,
                                __global float* vmap, float fx_inv, float fy_inv, float cx, float cy)
{
    MAP_ITEM(cols, rows)
    fk_compute_vmap(depth, stride, rows, vmapStride, vmap, fx_inv, fy_inv, cx, cy, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, u,
                    v);
}

__kernel void computeVmapKernel_distortions(__global const ushort* depth, int stride, int cols, int rows,
                                            int vmapStride, __global float* vmap, float fx_inv, float fy_inv, float cx,
                                            float cy, float k0, float k1, float k2, float k3, float k4)
{
    MAP_ITEM(cols, rows)
    fk_compute_vmap(depth, stride, rows, vmapStride, vmap, fx_inv, fy_inv, cx, cy, 1, k0, k1, k2, k3, k4, u, v);
}

__kernel void transformMapsKernel(int stride, int rows, int cols, __global const float* vmap_src,
                                  __global const float* nmap_src, float3 Rmat0, float3 Rmat1, float3 Rmat2,
                                  float3 tvec, __global float* vmap_dst, __global float* nmap_dst)
{
    MAP_ITEM(cols, rows)
    fk_transform_maps(stride, rows, vmap_src, nmap_src, fk_vec(Rmat0.x, Rmat0.y, Rmat0.z),
                      fk_vec(Rmat1.x, Rmat1.y, Rmat1.z), fk_vec(Rmat2.x, Rmat2.y, Rmat2.z),
                      fk_vec(tvec.x, tvec.y, tvec.z), vmap_dst, nmap_dst, u, v);
}

__kernel void computeNmapKernelEigen(int stride, int rows, int cols, __global const float* vmap, __global float* nmap)
{
    MAP_ITEM(cols, rows)
    fk_compute_nmap(stride, rows, cols, vmap, nmap, u, v);
}

__kernel void resizeMapKernel(int dstride, int drows, int dcols, int sstride, int srows, int scols,
                              __global const float* input, __global float* output)
{
    MAP_ITEM(dcols, drows)
    fk_resize_map(dstride, drows, sstride, srows, input, output, 0, u, v);
}

__kernel void resizeMapKernelNormalized(int dstride, int drows, int dcols, int sstride, int srows, int scols,
                                        __global const float* input, __global float* output)
{
    MAP_ITEM(dcols, drows)
    fk_resize_map(dstride, drows, sstride, srows, input, output, 1, u, v);
}
