/*
 * Turns depth pixels into points in metres, fits a plane to such points and intersects camera rays
 * with it. UpwardPlane takes the normal and offset that FitPlane yields and packs them into the
 * four-component form that RayOnPlane expects. The functions keep no state between calls.
 */
#include "turntable/cylinder/PlaneFit.h"

#include <Eigen/Eigenvalues>

#include <cmath>

namespace cylinderfit {

QVector3D PinholePoint(const Pinhole& lens, int u, int v, float zMillimetres)
{
    const float z = zMillimetres / 1000.0f;
    return QVector3D((static_cast<float>(u) - lens.cx) * z / lens.fx, (lens.cy - static_cast<float>(v)) * z / lens.fy,
                     z);
}

bool FitPlane(const std::vector<QVector3D>& points, QVector3D& normal, float& c)
{
    if (points.empty())
        return false;
    Eigen::Vector3d centroid = Eigen::Vector3d::Zero();
    for (const QVector3D& p : points)
        centroid += Eigen::Vector3d(p.x(), p.y(), p.z());
    centroid /= static_cast<double>(points.size());
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const QVector3D& p : points) {
        const Eigen::Vector3d d = Eigen::Vector3d(p.x(), p.y(), p.z()) - centroid;
        // The sum is not divided by the point count: that would scale the eigenvalues alike and
        // leave their order and directions as they are.
        scatter += d * d.transpose();
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    int smallest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(solver.eigenvalues()[i]) < std::fabs(solver.eigenvalues()[smallest]))
            smallest = i;
    Eigen::Vector3d n = solver.eigenvectors().col(smallest);
    if (n.norm() > 0)
        n.normalize();
    normal = QVector3D(static_cast<float>(n.x()), static_cast<float>(n.y()), static_cast<float>(n.z()));
    c = static_cast<float>(n.dot(centroid));
    return true;
}

QVector4D UpwardPlane(const QVector3D& normal, float c)
{
    const QVector4D plane(normal, -c);
    return normal.y() < 0 ? -plane : plane;
}

bool RayOnPlane(const QVector3D& ray, const QVector4D& plane, QVector3D& point, const QVector3D& origin)
{
    const float facing = QVector3D::dotProduct(plane.toVector3D(), ray);
    if (facing == 0.0f)
        return false;
    // The plane y = -0.5 is (0, 1, 0, 0.5). For the ray (0, -1, 2) from the zero origin, facing is
    // -1, the factor is 0.5 and the point is (0, -0.5, 1).
    point = origin + ray * (-(QVector3D::dotProduct(plane.toVector3D(), origin) + plane.w()) / facing);
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

} // namespace cylinderfit
