/* Per-pixel math of the depth fusion kernels. OpenCL C 1.2 and C++ both
 * compile this header: the kernels wrap each function in a work item, and the
 * host builds the same functions as the CPU reference the kernels are
 * checked against. Depth is unsigned 16-bit millimetres, 0 = no measurement.
 * Maps hold three planes of `rows` rows: component k of pixel (u, v) sits at
 * (v + k * rows) * stride + u; a pixel is invalid when its x is NaN. */
#ifndef FUSION_KERNEL_MATH_H
#define FUSION_KERNEL_MATH_H

#ifdef __OPENCL_VERSION__
/* In C++ this is empty, so the same signatures accept ordinary host pointers. */
#define FK_GLOBAL __global
/* static gives each program its own definition; plain inline in C99 rules may leave a call without
   one at link time. */
#define FK_FN static inline
#define FK_ISNAN(v) isnan(v)
#define FK_BEGIN
#define FK_END
#else
#include <cmath>
#include <cstdint>
#define FK_GLOBAL
#define FK_FN inline
#define FK_ISNAN(v) std::isnan(v)
/* Unqualified calls such as sqrt then resolve to the std float overloads instead of the C double
   versions, whose rounding would differ from the kernels. ushort is built into OpenCL C but has to
   be declared for C++. */
#define FK_BEGIN                                                                                                       \
    namespace fusionkernels {                                                                                          \
    using std::atan2;                                                                                                  \
    using std::cos;                                                                                                    \
    using std::exp;                                                                                                    \
    using std::fabs;                                                                                                   \
    using std::rint;                                                                                                   \
    using std::sin;                                                                                                    \
    using std::sqrt;                                                                                                   \
    typedef std::uint16_t ushort;
#define FK_END }
#endif

/* An argument may be evaluated twice, so pass nothing with side effects. If either operand is NaN
   the comparison is false and b is the result. */
#define FK_MIN(a, b) ((a) < (b) ? (a) : (b))
#define FK_MAX(a, b) ((a) > (b) ? (a) : (b))
#define FK_EPS 1.192092896e-07f
#define FK_FLT_MIN 1.175494351e-38f

FK_BEGIN

typedef struct
{
    float x, y, z;
} fvec3;

FK_FN fvec3 fk_vec(float x, float y, float z)
{
    fvec3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
FK_FN float fk_dot(fvec3 a, fvec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
FK_FN fvec3 fk_cross(fvec3 a, fvec3 b)
{
    return fk_vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
FK_FN fvec3 fk_scale(fvec3 a, float s) { return fk_vec(a.x * s, a.y * s, a.z * s); }
/* The vector must not be zero: the scale would be infinite and the components NaN. */
FK_FN fvec3 fk_normalize(fvec3 a) { return fk_scale(a, 1.0f / sqrt(fk_dot(a, a))); }

/* Lens distortion of a normalised ray: k0, k1, k4 radial (r^2, r^4, r^6),
 * k2, k3 tangential. */
FK_FN void fk_distort(float* u, float* v, float k0, float k1, float k2, float k3, float k4)
{
    /* Copies are needed because *u is overwritten before *v is computed from the old x. */
    const float x = *u, y = *v;
    const float r2 = x * x + y * y;
    /* With k0 = 0.1, the other factors 0 and the ray (0.5, 0), r2 is 0.25, f is 1.025 and *u
       becomes 0.5125. */
    const float f = 1.0f + k0 * r2 + k1 * r2 * r2 + k4 * r2 * r2 * r2;
    *u = x * f + 2.0f * k2 * x * y + k3 * (r2 + 2.0f * x * x);
    *v = y * f + 2.0f * k3 * x * y + k2 * (r2 + 2.0f * y * y);
}

/* ---- depth preprocessing ---- */

FK_FN void fk_bilateral(FK_GLOBAL const ushort* src, int stride, int cols, int rows, FK_GLOBAL ushort* dst,
                        float sigmaSpace2InvHalf, float sigmaColor2InvHalf, int x, int y)
{
    const float c = (float)src[y * stride + x];
    /* The ends are exclusive, so away from the borders the window is 13 x 13: for x = 100 it
       covers columns 94 to 106. */
    const int yEnd = FK_MIN(y + 7, rows - 1), xEnd = FK_MIN(x + 7, cols - 1);
    float sum1 = 0.0f, sum2 = 0.0f;
    for (int cy = FK_MAX(y - 6, 0); cy < yEnd; ++cy)
        for (int cx = FK_MAX(x - 6, 0); cx < xEnd; ++cx) {
            const float t = (float)src[cy * stride + cx];
            const float space = (float)((x - cx) * (x - cx) + (y - cy) * (y - cy));
            /* The factors multiply squared distances directly, so a Gaussian of width sigma needs
               1 / (2 sigma^2). A sigma of 5 pixels gives 0.02, and a neighbour 5 pixels away at
               equal depth weighs exp(-0.5), about 0.61. */
            const float w = exp(-(space * sigmaSpace2InvHalf + (c - t) * (c - t) * sigmaColor2InvHalf));
            sum1 += t * w;
            sum2 += w;
        }
    float value = rint(sum1 / sum2);
    /* Depths beyond 32767 are flattened to that value, although a ushort could hold 65535. */
    value = value < 0.0f ? 0.0f : (value > 32767.0f ? 32767.0f : value);
    dst[y * stride + x] = (ushort)value;
}

FK_FN void fk_pyr_down(FK_GLOBAL const ushort* src, int srcStride, int srcCols, int srcRows, FK_GLOBAL ushort* dst,
                       int dstStride, float sigmaColor, int x, int y)
{
    /* Destination pixel (x, y) sits on source pixel (2x, 2y), which must lie inside the source.
       For (3, 2) the centre is (6, 4), and the window covers columns 4 to 8 and rows 2 to 6. */
    const int centre = src[2 * y * srcStride + 2 * x];
    const int yEnd = FK_MIN(2 * y + 3, srcRows - 1), xEnd = FK_MIN(2 * x + 3, srcCols - 1);
    int sum = 0, count = 0;
    for (int cy = FK_MAX(0, 2 * y - 2); cy < yEnd; ++cy)
        for (int cx = FK_MAX(0, 2 * x - 2); cx < xEnd; ++cx) {
            const int v = src[cy * srcStride + cx];
            /* Leaves out values across a depth edge, which would average to a depth between two
               surfaces. With sigmaColor 30 and a centre of 1000, 1080 counts, while 1090 and an
               unmeasured 0 do not. */
            if (fabs((float)(v - centre)) < 3.0f * sigmaColor) {
                sum += v;
                ++count;
            }
        }
    /* The integer division drops the fraction. No sample passes when sigmaColor is 0, for example,
       and the pixel then becomes unmeasured. */
    dst[y * dstStride + x] = (ushort)(count > 0 ? sum / count : 0);
}

/* Works in place and reads no neighbours. Depths equal to minZ or maxZ are kept. */
FK_FN void fk_truncate_depth(FK_GLOBAL ushort* depth, int stride, ushort minZ, ushort maxZ, int x, int y)
{
    const ushort d = depth[y * stride + x];
    if (d > maxZ || d < minZ)
        depth[y * stride + x] = 0;
}

/* Camera-space point of pixel (x, y), y up; intr = (cx, cy, 1/fx, 1/fy). */
FK_FN fvec3 fk_point_y_up(float x, float y, float z, float cx, float cy, float fxInv, float fyInv, int distorted,
                          float k0, float k1, float k2, float k3, float k4)
{
    float u = (x - cx) * fxInv, v = (y - cy) * fyInv;
    if (distorted)
        fk_distort(&u, &v, k0, k1, k2, k3, k4);
    /* Image rows grow downwards, so v changes sign, after the distortion has been applied in image
       orientation. fk_compute_vmap keeps y down, so points from the two must not be mixed. */
    return fk_vec(z * u, -z * v, z);
}

/* cut = (axis length^2, radius^2, near, far); withCaps 0 drops the cap test. */
FK_FN void fk_cut_by_cylinder(FK_GLOBAL ushort* depth, int stride, fvec3 base, fvec3 dir, float cx, float cy,
                              float fxInv, float fyInv, float cutX, float cutY, float cutZ, float cutW, int withCaps,
                              int distorted, float k0, float k1, float k2, float k3, float k4, int x, int y)
{
    const int i = y * stride + x;
    /* Millimetres become metres, so the near and far limits and the cylinder's base and axis must
       be in metres too. */
    const float z = depth[i] / 1000.0f;
    if (z < cutZ || z > cutW) {
        depth[i] = 0;
        return;
    }
    fvec3 p = fk_point_y_up((float)x, (float)y, z, cx, cy, fxInv, fyInv, distorted, k0, k1, k2, k3, k4);
    p = fk_vec(p.x - base.x, p.y - base.y, p.z - base.z);
    /* dir is not a unit vector: it spans the whole axis and cutX is its squared length. d
       therefore runs from 0 at the base to cutX at the far cap, and cutX must not be 0. */
    const float d = fk_dot(p, dir);
    if (withCaps && (d < 0.0f || d > cutX)) {
        depth[i] = 0;
        return;
    }
    /* The squared distance from the axis, by Pythagoras. With dir = (0, 2, 0), cutX = 4 and p =
       (0.3, 1, 0), d is 2 and the result is 1.09 - 4 / 4 = 0.09. */
    if (fk_dot(p, p) - d * d / cutX > cutY)
        depth[i] = 0;
}

FK_FN void fk_cut_by_plane(FK_GLOBAL ushort* depth, int stride, float cx, float cy, float fxInv, float fyInv,
                           float px, float py, float pz, float pw, float minZ, float maxZ, int distorted, float k0,
                           float k1, float k2, float k3, float k4, int x, int y)
{
    const int i = y * stride + x;
    const float z = depth[i] / 1000.0f;
    if (z < minZ || z > maxZ) {
        depth[i] = 0;
        return;
    }
    const fvec3 p = fk_point_y_up((float)x, (float)y, z, cx, cy, fxInv, fyInv, distorted, k0, k1, k2, k3, k4);
    /* Keeps points strictly on the positive side of the plane. Only the sign matters, so the
       normal need not have unit length, but the plane must be given in the y-up camera frame. */
    if (px * p.x + py * p.y + pz * p.z + pw <= 0.0f)
        depth[i] = 0;
}

/* ---- vertex and normal maps ---- */

FK_FN void fk_compute_vmap(FK_GLOBAL const ushort* depth, int stride, int rows, int vmapStride, FK_GLOBAL float* vmap,
                           float fxInv, float fyInv, float cx, float cy, int distorted, float k0, float k1, float k2,
                           float k3, float k4, int u, int v)
{
    const float z = depth[v * stride + u] / 1000.0f;
    /* Exact comparison works because only a depth of 0 gives 0; the smallest measurement gives
       0.001. Just the x plane is marked, so readers must test x before using y or z. */
    if (z == 0.0f) {
        vmap[v * vmapStride + u] = NAN;
        return;
    }
    float ru = (u - cx) * fxInv, rv = (v - cy) * fyInv;
    if (distorted)
        fk_distort(&ru, &rv, k0, k1, k2, k3, k4);
    vmap[v * vmapStride + u] = z * ru;
    vmap[(v + rows) * vmapStride + u] = z * rv;
    vmap[(v + 2 * rows) * vmapStride + u] = z;
}

FK_FN void fk_transform_maps(int stride, int rows, FK_GLOBAL const float* vsrc, FK_GLOBAL const float* nsrc, fvec3 r0,
                             fvec3 r1, fvec3 r2, fvec3 t, FK_GLOBAL float* vdst, FK_GLOBAL float* ndst, int u, int v)
{
    const int i = v * stride + u, plane = rows * stride;
    if (!FK_ISNAN(vsrc[i])) {
        /* All three components are read before the first write, so source and destination may be
           the same buffer. */
        const fvec3 p = fk_vec(vsrc[i], vsrc[i + plane], vsrc[i + 2 * plane]);
        vdst[i] = fk_dot(r0, p) + t.x;
        vdst[i + plane] = fk_dot(r1, p) + t.y;
        vdst[i + 2 * plane] = fk_dot(r2, p) + t.z;
    } else {
        vdst[i] = NAN;
    }
    /* Tested separately from the vertex, since a valid vertex can have no normal. Normals are
       directions, so they are rotated but not translated. */
    if (!FK_ISNAN(nsrc[i])) {
        const fvec3 n = fk_vec(nsrc[i], nsrc[i + plane], nsrc[i + 2 * plane]);
        ndst[i] = fk_dot(r0, n);
        ndst[i + plane] = fk_dot(r1, n);
        ndst[i + 2 * plane] = fk_dot(r2, n);
    } else {
        ndst[i] = NAN;
    }
}

/* Unit eigenvector of the scaled symmetric matrix for eigenvalue l: the longest
 * cross product of two rows of (A - l I); *len2 gets its squared length. */
FK_FN fvec3 fk_eigenvector(float m00, float m01, float m02, float m11, float m12, float m22, float l, float* len2)
{
    const fvec3 r0 = fk_vec(m00 - l, m01, m02), r1 = fk_vec(m01, m11 - l, m12), r2 = fk_vec(m02, m12, m22 - l);
    const fvec3 c0 = fk_cross(r0, r1), c1 = fk_cross(r0, r2), c2 = fk_cross(r1, r2);
    const float d0 = fk_dot(c0, c0), d1 = fk_dot(c1, c1), d2 = fk_dot(c2, c2);
    fvec3 best = c0;
    float bestLen = d0;
    if (d1 > bestLen) {
        best = c1;
        bestLen = d1;
    }
    if (d2 > bestLen) {
        best = c2;
        bestLen = d2;
    }
    *len2 = bestLen;
    /* bestLen is 0 for a repeated eigenvalue, where the rows are all parallel; fk_eigen33 handles
       those cases without calling this for the repeated value. */
    return fk_scale(best, 1.0f / sqrt(bestLen));
}

FK_FN fvec3 fk_unit_orthogonal(fvec3 v)
{
    const float e2 = FK_EPS * FK_EPS;
    /* Unless v lies almost along z, (-y, x, 0) is perpendicular to it and long enough to
       normalise. Otherwise z is the large component: v = (0, 0, 1) gives (0, -1, 0). */
    if (!(v.x * v.x <= e2 * v.z * v.z && v.y * v.y <= e2 * v.z * v.z))
        return fk_normalize(fk_vec(-v.y, v.x, 0.0f));
    return fk_normalize(fk_vec(0.0f, -v.z, v.y));
}

FK_FN void fk_quadratic_roots(float c1, float c2, float* r)
{
    /* Solves l^3 - c2 l^2 + c1 l = 0, so one root is 0. c1 = 6 and c2 = 5 give 0, 2 and 3.
       Rounding can push d just below 0 at a double root, hence the clamp. */
    float d = c2 * c2 - 4.0f * c1;
    d = d < 0.0f ? 0.0f : d;
    r[0] = 0.0f;
    r[1] = (c2 - sqrt(d)) * 0.5f;
    r[2] = (c2 + sqrt(d)) * 0.5f;
}

/* Closed-form eigen decomposition of a symmetric 3 x 3 matrix: eigenvalues
 * ascending in values, their unit eigenvectors in vectors. */
FK_FN void fk_eigen33(float m00, float m01, float m02, float m11, float m12, float m22, float* values, fvec3* vectors)
{
    /* Dividing by the largest absolute entry keeps the products in float range and makes FK_EPS a
       relative tolerance. Eigenvectors are unaffected by the scale, and the eigenvalues get it
       back at the end. An all-zero matrix uses 1 to avoid dividing by 0. */
    float s = FK_MAX(FK_MAX(FK_MAX(fabs(m00), fabs(m01)), FK_MAX(fabs(m02), fabs(m11))), FK_MAX(fabs(m12), fabs(m22)));
    if (s <= FK_FLT_MIN)
        s = 1.0f;
    m00 /= s, m01 /= s, m02 /= s, m11 /= s, m12 /= s, m22 /= s;
    /* Coefficients of l^3 - c2 l^2 + c1 l - c0: determinant, sum of the principal 2 x 2 minors,
       and trace. A determinant near 0 means one eigenvalue is 0, which leaves a quadratic. */
    const float c0 = m00 * m11 * m22 + 2.0f * m01 * m02 * m12 - m00 * m12 * m12 - m11 * m02 * m02 - m22 * m01 * m01;
    const float c1 = m00 * m11 - m01 * m01 + m00 * m22 - m02 * m02 + m11 * m22 - m12 * m12;
    const float c2 = m00 + m11 + m22;
    float r[3];
    if (fabs(c0) < FK_EPS) {
        fk_quadratic_roots(c1, c2, r);
    } else {
        /* t is the mean of the roots; measuring from it removes the squared term. A symmetric
           matrix has three real roots, so a and q cannot exceed 0 except by rounding, and the
           clamps keep both square roots real. */
        const float t = c2 / 3.0f;
        float a = (c1 - c2 * t) / 3.0f;
        a = a > 0.0f ? 0.0f : a;
        const float hb = (c0 + t * (2.0f * t * t - c1)) / 2.0f;
        float q = hb * hb + a * a * a;
        q = q > 0.0f ? 0.0f : q;
        const float rho = sqrt(-a);
        const float theta = atan2(sqrt(-q), hb) / 3.0f;
#ifdef __OPENCL_VERSION__
        /* One argument reduction for both: the CPU device's sincos returns
         * its own sin and cos to the bit, at well under the cost of the two. */
        float ct;
        const float st = sincos(theta, &ct);
#else
        const float ct = cos(theta), st = sin(theta);
#endif
        const float sqrt3 = 1.732050808f;
        /* The roots are t + 2 rho cos(theta + k * 120 degrees), expanded so that one sine and
           cosine serve all three. */
        r[0] = t + 2.0f * rho * ct;
        r[1] = t - rho * (ct + sqrt3 * st);
        r[2] = t - rho * (ct - sqrt3 * st);
        float tmp;
        if (r[0] > r[1]) {
            tmp = r[0], r[0] = r[1], r[1] = tmp;
        }
        if (r[1] > r[2]) {
            tmp = r[1], r[1] = r[2], r[2] = tmp;
            if (r[0] > r[1]) {
                tmp = r[0], r[0] = r[1], r[1] = tmp;
            }
        }
        /* Recomputes with the smallest root set to 0. This suits matrices without negative
           eigenvalues, such as the scatter matrix in fk_compute_nmap, where such a root comes from
           rounding. */
        if (r[0] <= 0.0f)
            fk_quadratic_roots(c1, c2, r);
    }
    float len[3];
    /* With three equal eigenvalues every direction is an eigenvector, so the coordinate axes
       serve. */
    if (r[2] - r[0] <= FK_EPS) {
        vectors[0] = fk_vec(1.0f, 0.0f, 0.0f);
        vectors[1] = fk_vec(0.0f, 1.0f, 0.0f);
        vectors[2] = fk_vec(0.0f, 0.0f, 1.0f);
    } else if (r[1] - r[0] <= FK_EPS) {
        /* The two smaller eigenvalues coincide, so only the largest has a definite direction; any
           perpendicular pair completes the set. */
        vectors[2] = fk_eigenvector(m00, m01, m02, m11, m12, m22, r[2], &len[2]);
        vectors[1] = fk_unit_orthogonal(vectors[2]);
        vectors[0] = fk_cross(vectors[1], vectors[2]);
    } else if (r[2] - r[1] <= FK_EPS) {
        /* The two larger ones coincide, as for a flat patch spread equally both ways; the smallest
           still has a definite direction. */
        vectors[0] = fk_eigenvector(m00, m01, m02, m11, m12, m22, r[0], &len[0]);
        vectors[1] = fk_unit_orthogonal(vectors[0]);
        vectors[2] = fk_cross(vectors[0], vectors[1]);
    } else {
        for (int i = 2; i >= 0; --i)
            vectors[i] = fk_eigenvector(m00, m01, m02, m11, m12, m22, r[i], &len[i]);
        /* Searching from opposite ends keeps lo and hi different even in a tie: equal lengths give
           lo = 0, hi = 2 and mid = 1. */
        int lo = 0, hi = 2;
        for (int i = 1; i < 3; ++i)
            if (len[i] < len[lo])
                lo = i;
        for (int i = 1; i >= 0; --i)
            if (len[i] > len[hi])
                hi = i;
        const int mid = 3 - lo - hi;
        /* The vector from the longest product is the most reliable and stays. lo is rebuilt before
           mid, because mid is then derived from hi and the new lo, making all three perpendicular. */
        vectors[lo] = fk_normalize(fk_cross(vectors[(lo + 1) % 3], vectors[(lo + 2) % 3]));
        vectors[mid] = fk_normalize(fk_cross(vectors[(mid + 1) % 3], vectors[(mid + 2) % 3]));
    }
    for (int i = 0; i < 3; ++i)
        values[i] = r[i] * s;
}

FK_FN void fk_compute_nmap(int stride, int rows, int cols, FK_GLOBAL const float* vmap, FK_GLOBAL float* nmap, int u,
                           int v)
{
    const int plane = rows * stride;
    /* Marked invalid first, so the early returns below need no cleanup. */
    nmap[v * stride + u] = NAN;
    if (FK_ISNAN(vmap[v * stride + u]))
        return;
    const int yBegin = FK_MAX(v - 3, 0), yEnd = FK_MIN(v + 4, rows - 1);
    const int xBegin = FK_MAX(u - 3, 0), xEnd = FK_MIN(u + 4, cols - 1);
    fvec3 c = fk_vec(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (int cy = yBegin; cy < yEnd; ++cy)
        for (int cx = xBegin; cx < xEnd; ++cx) {
            const int i = cy * stride + cx;
            if (!FK_ISNAN(vmap[i])) {
                c = fk_vec(c.x + vmap[i], c.y + vmap[i + plane], c.z + vmap[i + 2 * plane]);
                ++count;
            }
        }
    /* The integer division gives 24, so about half of the 7 x 7 window must be valid. The corner
       pixel (0, 0) sees at most 4 x 4 = 16 points and so gets no normal. */
    if (count < 49 / 2)
        return;
    c = fk_scale(c, 1.0f / count);
    /* Sums of products around the centroid. They are not divided by count, since that would scale
       the eigenvalues but not turn the eigenvectors. */
    float xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
    for (int cy = yBegin; cy < yEnd; ++cy)
        for (int cx = xBegin; cx < xEnd; ++cx) {
            const int i = cy * stride + cx;
            if (!FK_ISNAN(vmap[i])) {
                const float dx = vmap[i] - c.x, dy = vmap[i + plane] - c.y, dz = vmap[i + 2 * plane] - c.z;
                xx += dx * dx, xy += dx * dy, xz += dx * dz, yy += dy * dy, yz += dy * dz, zz += dz * dz;
            }
        }
    float values[3];
    fvec3 vectors[3];
    fk_eigen33(xx, xy, xz, yy, yz, zz, values, vectors);
    /* The smallest eigenvalue marks the direction of least spread, which is the normal of the
       patch. Its sign comes from the solver and is not turned towards the camera here. */
    const fvec3 n = fk_normalize(vectors[0]);
    nmap[v * stride + u] = n.x;
    nmap[v * stride + u + plane] = n.y;
    nmap[v * stride + u + 2 * plane] = n.z;
}

FK_FN void fk_resize_map(int dstride, int drows, int sstride, int srows, FK_GLOBAL const float* in, FK_GLOBAL float* out,
                         int normalized, int x, int y)
{
    const int splane = srows * sstride, dplane = drows * dstride;
    /* The four pixels of the source block starting at (2x, 2y), so the source needs at least twice
       the destination's columns and rows. */
    const int s0 = 2 * y * sstride + 2 * x, s1 = s0 + 1, s2 = s0 + sstride, s3 = s2 + 1;
    if (FK_ISNAN(in[s0]) || FK_ISNAN(in[s1]) || FK_ISNAN(in[s2]) || FK_ISNAN(in[s3])) {
        out[y * dstride + x] = NAN;
        return;
    }
    fvec3 m;
    m.x = (in[s0] + in[s1] + in[s2] + in[s3]) * 0.25f;
    m.y = (in[s0 + splane] + in[s1 + splane] + in[s2 + splane] + in[s3 + splane]) * 0.25f;
    m.z = (in[s0 + 2 * splane] + in[s1 + 2 * splane] + in[s2 + 2 * splane] + in[s3 + 2 * splane]) * 0.25f;
    /* The mean of unit vectors that differ is shorter than 1, so normal maps need rescaling;
       vertex maps must keep the plain mean. */
    if (normalized)
        m = fk_normalize(m);
    out[y * dstride + x] = m.x;
    out[y * dstride + x + dplane] = m.y;
    out[y * dstride + x + 2 * dplane] = m.z;
}

FK_END

#ifdef __OPENCL_VERSION__
/* Three float8 planes: one vector of each of eight lanes, for the kernels
 * that work on eight pixels or rays of a row at once. */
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

/* FK_MAX and FK_MIN lane by lane: b unless a is greater (smaller), so b
 * where either is NaN. */
static inline float8 fk8_max(float8 a, float8 b) { return select(b, a, a > b); }
/* For vectors, select tests the top bit of each condition lane; a true comparison yields -1, which
   sets that bit and picks a. */
static inline float8 fk8_min(float8 a, float8 b) { return select(b, a, a < b); }
#endif

#endif
