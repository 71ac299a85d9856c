#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstdint>

// Coordinate mapping of a capture device, in the form mesh texturing uses
// it until the capture device layer provides the full mapper: projection
// of camera-space points to colour pixels, and the lens-model projection
// of points through a pose.

// What the mapper needs of a capture device: its kind and, for depth
// cameras, the projection of camera-space points to colour pixels that the
// camera's SDK session offers.
class IColorProjectingDevice
{
public:
    static constexpr int kIntelCameraKind = 9;

    virtual ~IColorProjectingDevice() = default;
    virtual int DeviceKind() const = 0;
    // Writes one colour pixel position per point; false when the projection
    // is not available or fails.
    virtual bool ProjectCameraToColor(const vmesh::Float3* points, int count, vmesh::Float2* pixels) const = 0;
};

// A plain value bound to a device (not owned; may be null).
class RecCoordinateMapper
{
public:
    explicit RecCoordinateMapper(const IColorProjectingDevice* device)
        : m_device(device)
    {}

    // False without a device. An Intel camera (kind 9) projects through its
    // session; any other kind answers true and leaves the output unchanged.
    bool ProjectToColor(const vmesh::Float3* points, int count, vmesh::Float2* pixels) const;

private:
    const IColorProjectingDevice* m_device;
};

// A depth camera seen through a pinhole colour camera without distortion:
// pixel = (fx x / z + cx, fy y / z + cy). Stands in for the camera SDK's
// projection where no SDK is installed (simulated scans and tests).
class PinholeColorDevice : public IColorProjectingDevice
{
public:
    PinholeColorDevice(float fx, float fy, float cx, float cy, int kind = kIntelCameraKind)
        : m_fx(fx)
        , m_fy(fy)
        , m_cx(cx)
        , m_cy(cy)
        , m_kind(kind)
    {}

    int DeviceKind() const override { return m_kind; }
    // Points with z <= 0 have no image and make the call fail (their pixel
    // is left as it was), as the SDK reports such a batch.
    bool ProjectCameraToColor(const vmesh::Float3* points, int count, vmesh::Float2* pixels) const override;

private:
    float m_fx;
    float m_fy;
    float m_cx;
    float m_cy;
    int m_kind;
};

// For each point: c = pose (4x4, column-major) x (p, 1); (a, b) = (c.x / c.z,
// c.y / c.z) through the Brown-Conrady lens model; pixel = (fx a' + cx,
// fy b' + cy). Output kind 1: (px / (width - 1), py / (height - 1), c.z);
// kind 2: those values mapped to [-1, 1] by (value - 0.5) x 2; any other
// kind: (px, py, c.z).
void TransformAndProjectPoints(const vmesh::Float3* points, int count, vmesh::Float3* out, const float pose[16],
                               int outputKind, int32_t width, int32_t height, float fx, float fy, float cx, float cy,
                               float k1, float k2, float p1, float p2, float k3);
