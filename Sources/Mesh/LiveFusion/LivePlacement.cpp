/*
 * Works out the voxel grid, edge lengths, starting pose and truncation of a scan volume. One path
 * measures the depth points standing inside a calibrated cylinder and the other takes the edge
 * lengths as given. Both lower the resolution when the longest edge would need too many voxels,
 * round the grid to blocks of 32 and recompute the metric size from the rounded grid.
 */
#include "Sources/Mesh/LiveFusion/LivePlacement.h"

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include <algorithm>
#include <cmath>

namespace liveplacement {

using volumeplacement::Float3;

namespace {

Float3 Cross(const Float3& a, const Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A vector of length 0 is left as it is.
Float3 Normalised(const Float3& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length <= 0)
        return v;
    return {v[0] / length, v[1] / length, v[2] / length};
}

// Keeps the truncation band at least 2.1 voxel edges wide, whatever the setting says. With 512
// voxels over 1.024 m an edge is 2 mm, so a setting of 3 mm is raised to 4.2 mm.
float Truncation(const Inputs& in, const Float3& size, const std::array<int, 3>& voxels)
{
    float edge = 0;
    for (int a = 0; a < 3; ++a)
        if (voxels[a] > 0)
            edge = std::max(edge, size[a] / float(voxels[a]));
    return std::max(in.truncation, 2.1f * edge);
}

} // namespace

int Ceil32(double x) { return 32 * int(std::ceil(x / 32.0)); }

bool FitToDepth(const Inputs& in, const CutData& cut, const std::uint16_t* depth, int width, int height,
                const Unprojector& unproject, Fit& out)
{
    const calib::Vec3 base{cut.CylPosX, cut.CylPosY, cut.CylPosZ};
    const calib::Vec3 segment{cut.CylDirX, cut.CylDirY, cut.CylDirZ};
    const Float3 axis{cut.CylDirNX, cut.CylDirNY, cut.CylDirNZ};
    // Heights inside the cylinder are not negative, so -1 means that no point was found.
    float top = -1;
    for (int i = 0; depth && i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const std::uint16_t t = depth[size_t(i) * size_t(width) + size_t(j)];
            if (t == 0)
                continue;
            const float z = t / 1000.0f;
            Float3 p;
            if (unproject) {
                p = unproject(j + 0.5f, i + 0.5f, z);
                p[1] = -p[1];
            } else {
                p = {(j - in.cx) * z / in.fx, (in.cy - i) * z / in.fy, z};
            }
            if (!calib::SegmentPointTest(calib::Vec3{p[0], p[1], p[2]}, base, segment, cut.LengthSq, cut.RadiusSq))
                continue;
            // Projecting the offset from the base onto the unit axis gives the height along the
            // cylinder, which may be tilted against the camera.
            top = std::max(top, (p[0] - base.x) * axis[0] + (p[1] - base.y) * axis[1] + (p[2] - base.z) * axis[2]);
        }
    out = Fit{};
    out.height = top;
    out.voxelsPerMeter = in.voxelsPerMeter;
    // The caller still gets the height and the requested resolution, but the layout stays at its
    // defaults.
    if (!(top > 0) || in.voxelsPerMeter <= 0)
        return false;

    const float w0 = 2 * std::sqrt(cut.RadiusSq) + in.volumeDelta;
    const float h1 = top + in.volumeDelta;
    const float e = std::max(w0, h1);
    int vpm = in.voxelsPerMeter;
    // With e = 1.2 m, 512 voxels per metre and a limit of 512, 614.4 rounds up to 640, so the
    // resolution drops to 426 and the edge takes 511.2, rounded to 512.
    if (Ceil32(double(e) * vpm) > in.maxVoxels)
        vpm = int(in.maxVoxels / e);
    const int nXZ = std::min(in.maxVoxels, Ceil32(double(vpm) * w0));
    const int nY = std::min(in.maxVoxels, Ceil32(double(vpm) * h1));
    volumeplacement::Layout& layout = out.layout;
    layout.voxels = {nXZ, nY, nXZ};
    layout.size = {float(nXZ) / vpm, float(nY) / vpm, float(nXZ) / vpm};
    out.voxelsPerMeter = vpm;

    // The pose is built with y pointing down, so the axis has its y flipped and is then reversed
    // to point down the cylinder. An upright axis (0, 1, 0) gives n = (0, 1, 0) and an identity
    // rotation.
    const Float3 n{-axis[0], axis[1], -axis[2]};
    const Float3 a = Normalised(Cross({1, 0, 0}, n));
    const Float3 b = Normalised(Cross(n, a));
    const Float3 c = Normalised(Cross(b, n));
    const Float3 columns[3] = {b, n, c};
    // The box is centred across the axis and its far end along n is the origin; the shift then
    // puts that end half a delta beyond the cylinder base.
    const Float3 t0{-layout.size[0] / 2, -layout.size[1], -layout.size[2] / 2};
    const Float3 shift{base.x + n[0] * in.volumeDelta / 2, -base.y + n[1] * in.volumeDelta / 2,
                       base.z + n[2] * in.volumeDelta / 2};
    volumeplacement::Mat4 volume{};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            volume[col * 4 + row] = columns[col][row];
    for (int row = 0; row < 3; ++row)
        volume[12 + row] = columns[0][row] * t0[0] + columns[1][row] * t0[1] + columns[2][row] * t0[2] + shift[row];
    volume[15] = 1;
    layout.initialPose = volumeplacement::RigidInverse(volume);
    layout.truncation = Truncation(in, layout.size, layout.voxels);
    return true;
}

Fit FitToSize(const Inputs& in, float sx, float sy, float sz, float depthOffset)
{
    Fit out;
    int vpm = in.voxelsPerMeter;
    const float g = std::max({sx, sy, sz});
    if (Ceil32(double(g) * vpm) > in.maxVoxels && g > 0)
        vpm = int(in.maxVoxels / g);
    out.voxelsPerMeter = vpm;
    volumeplacement::Layout& layout = out.layout;
    const float edges[3] = {sx, sy, sz};
    for (int a = 0; a < 3; ++a) {
        // The cap matters when maxVoxels is not a multiple of 32, because rounding up could then
        // pass it.
        layout.voxels[a] = std::min(in.maxVoxels, Ceil32(double(vpm) * edges[a]));
        layout.size[a] = vpm > 0 ? float(layout.voxels[a]) / vpm : 0;
    }
    layout.initialPose = volumeplacement::Layout{}.initialPose;
    // The translation is the camera's place in volume coordinates: for a 1 m cube and an offset of
    // 0.5 it is (0.5, 0.5, -0.5).
    layout.initialPose[12] = layout.size[0] / 2;
    layout.initialPose[13] = layout.size[1] / 2;
    layout.initialPose[14] = -depthOffset;
    layout.truncation = Truncation(in, layout.size, layout.voxels);
    return out;
}

} // namespace liveplacement
