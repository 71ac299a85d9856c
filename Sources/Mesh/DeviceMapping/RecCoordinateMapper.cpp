/*
 * Maps camera-space points to colour pixels by two separate paths. RecCoordinateMapper hands the
 * work to its device, which for simulated cameras is the pinhole model below.
 * TransformAndProjectPoints needs no device: it takes the pose and the lens values as arguments.
 */
#include "Sources/Mesh/DeviceMapping/RecCoordinateMapper.h"

bool RecCoordinateMapper::ProjectToColor(const vmesh::Float3* points, int count, vmesh::Float2* pixels) const
{
    if (m_device == nullptr)
        return false;
    if (m_device->DeviceKind() != IColorProjectingDevice::kIntelCameraKind)
        return true;
    return m_device->ProjectCameraToColor(points, count, pixels);
}

bool PinholeColorDevice::ProjectCameraToColor(const vmesh::Float3* points, int count, vmesh::Float2* pixels) const
{
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const vmesh::Float3& p = points[i];
        // The test is negated so that a NaN depth is refused too. The loop goes on, so later
        // points still get their pixels.
        if (!(p.z > 0.0f)) {
            all = false;
            continue;
        }
        pixels[i] = {m_fx * p.x / p.z + m_cx, m_fy * p.y / p.z + m_cy};
    }
    return all;
}

void TransformAndProjectPoints(const vmesh::Float3* points, int count, vmesh::Float3* out, const float pose[16],
                               int outputKind, int32_t width, int32_t height, float fx, float fy, float cx, float cy,
                               float k1, float k2, float p1, float p2, float k3)
{
    // Dividing by width - 1 puts the last column at exactly 1: with width 641, px = 320 gives 0.5
    // for kind 1 and 0 for kind 2.
    const float w = float(width - 1);
    const float h = float(height - 1);
    for (int i = 0; i < count; ++i) {
        // The point is read in full before out[i] is written, so out may be the same array as
        // points.
        const vmesh::Float3& p = points[i];
        const float cX = pose[0] * p.x + pose[4] * p.y + pose[8] * p.z + pose[12];
        const float cY = pose[1] * p.x + pose[5] * p.y + pose[9] * p.z + pose[13];
        const float cZ = pose[2] * p.x + pose[6] * p.y + pose[10] * p.z + pose[14];
        const float x = cX / cZ;
        const float y = cY / cZ;
        const float r2 = x * x + y * y;
        const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
        const float px = (x * radial + 2.0f * p1 * x * y + p2 * (r2 + 2.0f * x * x)) * fx + cx;
        const float py = (y * radial + p1 * (r2 + 2.0f * y * y) + 2.0f * p2 * x * y) * fy + cy;
        if (outputKind == 1)
            out[i] = {px / w, py / h, cZ};
        else if (outputKind == 2)
            out[i] = {(px / w - 0.5f) * 2.0f, (py / h - 0.5f) * 2.0f, cZ};
        else
            out[i] = {px, py, cZ};
    }
}
