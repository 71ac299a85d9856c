// Region cuts: blank depth outside a cylinder or on and behind a plane.
#include "fusion_kernel_math.h"

#define CUT_ITEM                                                                                                       \
    const int x = get_global_id(0), y = get_global_id(1);                                                              \
    if (x >= cols || y >= rows)                                                                                        \
        return;

#define CYLINDER(withCaps, distorted, k0, k1, k2, k3, k4)                                                              \
    fk_cut_by_cylinder(depth, stride, fk_vec(cylBasePos.x, cylBasePos.y, cylBasePos.z), fk_vec(dir.x, dir.y, dir.z), \
                       intr.x, intr.y, intr.z, intr.w, cutParams.x, cutParams.y, cutParams.z, cutParams.w, withCaps, \
                       distorted, k0, k1, k2, k3, k4, x, y)

__kernel void cutByCylinder(__global ushort* depth, int stride, int cols, int rows, float3 cylBasePos, float3 dir,
                            float4 intr, float4 cutParams)
{
    CUT_ITEM
    CYLINDER(1, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

__kernel void cutByCylinder_distortions(__global ushort* depth, int stride, int cols, int rows, float3 cylBasePos,
                                        float3 dir, float4 intr, float4 cutParams, float k0, float k1, float k2,
                                        float k3, float k4)
{
    CUT_ITEM
    CYLINDER(1, 1, k0, k1, k2, k3, k4);
}

__kernel void cutByCylinderWithoutPlane(__global ushort* depth, int stride, int cols, int rows, float3 cylBasePos,
                                        float3 dir, float4 intr, float4 cutParams)
{
    CUT_ITEM
    CYLINDER(0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

__kernel void cutByCylinderWithoutPlane_distortions(__global ushort* depth, int stride, int cols, int rows,
                                                    float3 cylBasePos, float3 dir, float4 intr, float4 cutParams,
                                                    float k0, float k1, float k2, float k3, float k4)
{
    CUT_ITEM
    CYLINDER(0, 1, k0, k1, k2, k3, k4);
}

__kernel void cutByPlane(__global ushort* depth, int stride, int cols, int rows, float4 intr, float4 plane, float minZ,
                         float maxZ)
{
    CUT_ITEM
    fk_cut_by_plane(depth, stride, intr.x, intr.y, intr.z, intr.w, plane.x, plane.y, plane.z, plane.w, minZ, maxZ, 0,
                    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, x, y);
}

__kernel void cutByPlane_distortions(__global ushort* depth, int stride, int cols, int rows, float4 intr, float4 plane,
                                     float minZ, float maxZ, float k0, float k1, float k2, float k3, float k4)
{
    CUT_ITEM
    fk_cut_by_plane(depth, stride, intr.x, intr.y, intr.z, intr.w, plane.x, plane.y, plane.z, plane.w, minZ, maxZ, 1,
                    k0, k1, k2, k3, k4, x, y);
}
