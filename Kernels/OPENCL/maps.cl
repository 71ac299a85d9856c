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
 * path. The eigen solve runs on the eight lanes at once too (fk8_eigen_normal). */
#define NMAP_LANES 8

/* The expressions of fk_dot, fk_cross, fk_scale and fk_normalize as they
 * stand: the compiler contracts a product into a sum by the expression's
 * shape, so a lane rounds as the scalar function does. */
static inline float8 fk8_dot(fvec3x8 a, fvec3x8 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static inline fvec3x8 fk8_cross(fvec3x8 a, fvec3x8 b)
{
    return fk8_vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
static inline fvec3x8 fk8_scale(fvec3x8 a, float8 s) { return fk8_vec(a.x * s, a.y * s, a.z * s); }
static inline fvec3x8 fk8_normalize(fvec3x8 a) { return fk8_scale(a, 1.0f / sqrt(fk8_dot(a, a))); }
/* b in the lanes of mask, a in the others. */
static inline fvec3x8 fk8_select(fvec3x8 a, fvec3x8 b, int8 mask)
{
    return fk8_vec(select(a.x, b.x, mask), select(a.y, b.y, mask), select(a.z, b.z, mask));
}

/* fk_eigenvector lane by lane. */
static inline fvec3x8 fk8_eigenvector(float8 m00, float8 m01, float8 m02, float8 m11, float8 m12, float8 m22,
                                      float8 l, float8* len2)
{
    const fvec3x8 r0 = fk8_vec(m00 - l, m01, m02), r1 = fk8_vec(m01, m11 - l, m12), r2 = fk8_vec(m02, m12, m22 - l);
    const fvec3x8 c0 = fk8_cross(r0, r1), c1 = fk8_cross(r0, r2), c2 = fk8_cross(r1, r2);
    const float8 d0 = fk8_dot(c0, c0), d1 = fk8_dot(c1, c1), d2 = fk8_dot(c2, c2);
    const int8 take1 = d1 > d0;
    fvec3x8 best = fk8_select(c0, c1, take1);
    float8 bestLen = select(d0, d1, take1);
    const int8 take2 = d2 > bestLen;
    best = fk8_select(best, c2, take2);
    bestLen = select(bestLen, d2, take2);
    *len2 = bestLen;
    return fk8_scale(best, 1.0f / sqrt(bestLen));
}

/* fk_quadratic_roots lane by lane. */
static inline void fk8_quadratic_roots(float8 c1, float8 c2, float8* r0, float8* r1, float8* r2)
{
    float8 d = c2 * c2 - 4.0f * c1;
    d = select(d, (float8)(0.0f), d < 0.0f);
    *r0 = 0.0f;
    *r1 = (c2 - sqrt(d)) * 0.5f;
    *r2 = (c2 + sqrt(d)) * 0.5f;
}

/* fk_normalize(vectors[0]) of fk_eigen33 for eight matrices: each lane takes
 * fk_eigen33's operations in their order, its branches as selects, so the
 * normals are those of the scalar solve to the bit. The angle's atan2 and
 * sincos stay per lane, and run only in the lanes wanted: the device's
 * vector forms of them round otherwise. Lanes whose eigenvalues come within
 * FK_EPS of each other (fk_eigen33's degenerate cases) are not solved here:
 * own is 0 there. */
static inline fvec3x8 fk8_eigen_normal(float8 m00, float8 m01, float8 m02, float8 m11, float8 m12, float8 m22,
                                       int8 wanted, int8* own)
{
    float8 s = fk8_max(fk8_max(fk8_max(fabs(m00), fabs(m01)), fk8_max(fabs(m02), fabs(m11))),
                       fk8_max(fabs(m12), fabs(m22)));
    s = select(s, (float8)(1.0f), s <= FK_FLT_MIN);
    m00 /= s, m01 /= s, m02 /= s, m11 /= s, m12 /= s, m22 /= s;
    const float8 c0 = m00 * m11 * m22 + 2.0f * m01 * m02 * m12 - m00 * m12 * m12 - m11 * m02 * m02 - m22 * m01 * m01;
    const float8 c1 = m00 * m11 - m01 * m01 + m00 * m22 - m02 * m02 + m11 * m22 - m12 * m12;
    const float8 c2 = m00 + m11 + m22;
    float8 q0, q1, q2;
    fk8_quadratic_roots(c1, c2, &q0, &q1, &q2);

    const int8 cubic = !(fabs(c0) < FK_EPS);
    const float8 t = c2 / 3.0f;
    float8 a = (c1 - c2 * t) / 3.0f;
    a = select(a, (float8)(0.0f), a > 0.0f);
    const float8 hb = (c0 + t * (2.0f * t * t - c1)) / 2.0f;
    float8 q = hb * hb + a * a * a;
    q = select(q, (float8)(0.0f), q > 0.0f);
    const float8 rho = sqrt(-a);
    float ys[8], xs[8], cs[8], ss[8];
    int lanes[8];
    vstore8(sqrt(-q), 0, ys), vstore8(hb, 0, xs), vstore8(cubic & wanted, 0, lanes);
    for (int l = 0; l < 8; ++l) {
        cs[l] = ss[l] = 0.0f;
        if (lanes[l]) {
            const float theta = atan2(ys[l], xs[l]) / 3.0f;
            ss[l] = sincos(theta, &cs[l]);
        }
    }
    const float8 ct = vload8(0, cs), st = vload8(0, ss);
    const float sqrt3 = 1.732050808f;
    float8 r0 = t + 2.0f * rho * ct;
    float8 r1 = t - rho * (ct + sqrt3 * st);
    float8 r2 = t - rho * (ct - sqrt3 * st);
    float8 tmp;
    int8 swap = r0 > r1;
    tmp = r0, r0 = select(r0, r1, swap), r1 = select(r1, tmp, swap);
    swap = r1 > r2;
    tmp = r1, r1 = select(r1, r2, swap), r2 = select(r2, tmp, swap);
    swap = swap & (r0 > r1);
    tmp = r0, r0 = select(r0, r1, swap), r1 = select(r1, tmp, swap);
    const int8 quadratic = !cubic | (r0 <= 0.0f);
    r0 = select(r0, q0, quadratic), r1 = select(r1, q1, quadratic), r2 = select(r2, q2, quadratic);
    *own = !((r2 - r0 <= FK_EPS) | (r1 - r0 <= FK_EPS) | (r2 - r1 <= FK_EPS));

    float8 len0, len1, len2;
    const fvec3x8 v2 = fk8_eigenvector(m00, m01, m02, m11, m12, m22, r2, &len2);
    const fvec3x8 v1 = fk8_eigenvector(m00, m01, m02, m11, m12, m22, r1, &len1);
    const fvec3x8 v0 = fk8_eigenvector(m00, m01, m02, m11, m12, m22, r0, &len0);
    /* The shortest (lo) and longest (hi) as fk_eigen33 picks them; lo and
     * then the middle one are rebuilt as crosses of the other two. */
    int8 lo = 0;
    float8 lenLo = len0;
    int8 pick = len1 < lenLo;
    lo = select(lo, (int8)(1), pick), lenLo = select(lenLo, len1, pick);
    lo = select(lo, (int8)(2), len2 < lenLo);
    int8 hi = 2;
    float8 lenHi = len2;
    pick = len1 > lenHi;
    hi = select(hi, (int8)(1), pick), lenHi = select(lenHi, len1, pick);
    hi = select(hi, (int8)(0), len0 > lenHi);
    const int8 mid = 3 - lo - hi;
    /* Vector 0 rebuilt as lo; as mid after lo = 1 or lo = 2; else kept. */
    const fvec3x8 asLo = fk8_normalize(fk8_cross(v1, v2));
    const fvec3x8 afterLo1 = fk8_normalize(fk8_cross(fk8_normalize(fk8_cross(v2, v0)), v2));
    const fvec3x8 afterLo2 = fk8_normalize(fk8_cross(v1, fk8_normalize(fk8_cross(v0, v1))));
    fvec3x8 first = v0;
    first = fk8_select(first, asLo, lo == 0);
    first = fk8_select(first, afterLo1, mid == 0 & lo == 1);
    first = fk8_select(first, afterLo2, mid == 0 & lo == 2);
    return fk8_normalize(first);
}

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
    /* Pixels with a vertex and enough of a window. */
    const int8 wanted = !isnan(centre) & (count >= 49 / 2);
    if (!any(wanted))
        return;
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

    int8 own;
    const fvec3x8 normals = fk8_eigen_normal(xx, xy, xz, yy, yz, zz, wanted, &own);
    float cxx[NMAP_LANES], cxy[NMAP_LANES], cxz[NMAP_LANES], cyy[NMAP_LANES], cyz[NMAP_LANES], czz[NMAP_LANES];
    float nx[NMAP_LANES], ny[NMAP_LANES], nz[NMAP_LANES];
    int solve[NMAP_LANES], solved[NMAP_LANES];
    vstore8(xx, 0, cxx), vstore8(xy, 0, cxy), vstore8(xz, 0, cxz);
    vstore8(yy, 0, cyy), vstore8(yz, 0, cyz), vstore8(zz, 0, czz);
    vstore8(normals.x, 0, nx), vstore8(normals.y, 0, ny), vstore8(normals.z, 0, nz);
    vstore8(wanted, 0, solve);
    vstore8(own, 0, solved);
    for (int l = 0; l < NMAP_LANES; ++l) {
        if (!solve[l])
            continue;
        fvec3 normal = fk_vec(nx[l], ny[l], nz[l]);
        if (!solved[l]) {
            float values[3];
            fvec3 vectors[3];
            fk_eigen33(cxx[l], cxy[l], cxz[l], cyy[l], cyz[l], czz[l], values, vectors);
            normal = fk_normalize(vectors[0]);
        }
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
