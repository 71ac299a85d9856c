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

/* Eight neighbouring pixels of a row per work item, for a CPU device that
 * runs each work item on one core: the window sums of the eight pixels go
 * through the same additions in the same order as fk_compute_nmap's, lane by
 * lane, so the normals are its own to the bit. A vertex outside the window's
 * validity adds zero, which leaves a sum as it was (no sum starts at or can
 * reach -0). Items whose windows meet the map's border take the per-pixel
 * path. The eigen decomposition stays per pixel. */
#define NMAP_LANES 8

__kernel void computeNmapRowsKernel(int stride, int rows, int cols, __global const float* vmap, __global float* nmap)
{
    const int u0 = get_global_id(0) * NMAP_LANES, v = get_global_id(1);
    if (u0 >= cols || v >= rows)
        return;
    const int plane = rows * stride;
    /* The window ends one column and one row short of the map's last. */
    if (v < 3 || v + 4 > rows - 1 || u0 < 3 || u0 + NMAP_LANES - 1 + 4 > cols - 1) {
        for (int u = u0; u < u0 + NMAP_LANES && u < cols; ++u)
            fk_compute_nmap(stride, rows, cols, vmap, nmap, u, v);
        return;
    }
    __global float* out = nmap + v * stride + u0;
    const float8 centre = vload8(0, vmap + v * stride + u0);
    vstore8((float8)(NAN), 0, out);
    if (all(isnan(centre)))
        return;

    float8 sx = 0.0f, sy = 0.0f, sz = 0.0f;
    int8 count = 0;
    for (int cy = v - 3; cy < v + 4; ++cy)
        for (int dx = -3; dx < 4; ++dx) {
            __global const float* p = vmap + cy * stride + u0 + dx;
            const float8 x = vload8(0, p);
            const int8 valid = !isnan(x);
            sx = sx + select((float8)(0.0f), x, valid);
            sy = sy + select((float8)(0.0f), vload8(0, p + plane), valid);
            sz = sz + select((float8)(0.0f), vload8(0, p + 2 * plane), valid);
            count -= valid;
        }
    const float8 scale = 1.0f / convert_float8(count);
    const float8 mx = sx * scale, my = sy * scale, mz = sz * scale;

    float8 xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
    for (int cy = v - 3; cy < v + 4; ++cy)
        for (int ox = -3; ox < 4; ++ox) {
            __global const float* p = vmap + cy * stride + u0 + ox;
            const float8 x = vload8(0, p);
            const int8 valid = !isnan(x);
            const float8 dx = select((float8)(0.0f), x - mx, valid);
            const float8 dy = select((float8)(0.0f), vload8(0, p + plane) - my, valid);
            const float8 dz = select((float8)(0.0f), vload8(0, p + 2 * plane) - mz, valid);
            xx += dx * dx, xy += dx * dy, xz += dx * dz, yy += dy * dy, yz += dy * dz, zz += dz * dz;
        }

    float cxx[NMAP_LANES], cxy[NMAP_LANES], cxz[NMAP_LANES], cyy[NMAP_LANES], cyz[NMAP_LANES], czz[NMAP_LANES];
    int n[NMAP_LANES], centreValid[NMAP_LANES];
    vstore8(xx, 0, cxx), vstore8(xy, 0, cxy), vstore8(xz, 0, cxz);
    vstore8(yy, 0, cyy), vstore8(yz, 0, cyz), vstore8(zz, 0, czz);
    vstore8(count, 0, n);
    vstore8(!isnan(centre), 0, centreValid);
    for (int l = 0; l < NMAP_LANES; ++l) {
        if (!centreValid[l] || n[l] < 49 / 2)
            continue;
        float values[3];
        fvec3 vectors[3];
        fk_eigen33(cxx[l], cxy[l], cxz[l], cyy[l], cyz[l], czz[l], values, vectors);
        const fvec3 normal = fk_normalize(vectors[0]);
        out[l] = normal.x;
        out[l + plane] = normal.y;
        out[l + 2 * plane] = normal.z;
    }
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
