#pragma once

#include <QVector3D>
#include <QVector4D>

#include <vector>

struct StreamCameraParams;

namespace cylinderfit {

// Depth intrinsics of the pinhole rule: focal lengths and principal point.
struct Pinhole
{
    float fx = 0, fy = 0, cx = 0, cy = 0;
};

// A depth pixel (column u, row v, z millimetres) as a point in metres with y
// up: x = (u - cx) z / fx, y = (cy - v) z / fy. No half-pixel offset.
QVector3D PinholePoint(const Pinhole& lens, int u, int v, float zMillimetres);

// Least-squares plane of the points: the unit normal of the smallest
// eigenvalue of their scatter (the first on a tie) and c = n . centroid.
// False for an empty list.
bool FitPlane(const std::vector<QVector3D>& points, QVector3D& normal, float& c);

// The plane as (n, -c), turned as a whole so that its normal points up
// (ny >= 0).
QVector4D UpwardPlane(const QVector3D& normal, float c);

// Where the ray from origin meets the plane (n . p + d = 0); false when it
// meets it in no finite point. A camera other than the depth camera casts
// its rays from its own centre, given in the depth camera's space.
bool RayOnPlane(const QVector3D& ray, const QVector4D& plane, QVector3D& point,
                const QVector3D& origin = QVector3D());

} // namespace cylinderfit
