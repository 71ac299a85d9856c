#include "Sources/Mesh/OrbMesh/FitPlane.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>

#include <cmath>

using vmesh::Float3;

FittedPlane FitPlane(const std::vector<Float3>& points)
{
    FittedPlane plane;
    if (points.empty())
        return plane;

    Float3 centroid;
    for (const Float3& p : points)
        centroid += p;
    centroid = centroid * (1.0f / static_cast<float>(points.size()));

    // Scatter matrix, not divided by the count: only its eigenvectors matter.
    // The six distinct entries, each summed in point order as the whole
    // outer product would be (products commute exactly), so the matrix is
    // the same at two thirds of the work.
    float xx = 0.0f, xy = 0.0f, xz = 0.0f, yy = 0.0f, yz = 0.0f, zz = 0.0f;
    for (const Float3& p : points) {
        const float dx = p.x - centroid.x, dy = p.y - centroid.y, dz = p.z - centroid.z;
        xx += dx * dx;
        xy += dy * dx;
        xz += dz * dx;
        yy += dy * dy;
        yz += dz * dy;
        zz += dz * dz;
    }
    Eigen::Matrix3f scatter;
    scatter << xx, xy, xz, xy, yy, yz, xz, yz, zz;

    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> solver(scatter);
    const Eigen::Vector3f& values = solver.eigenvalues();
    int smallest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(values[i]) < std::abs(values[smallest]))
            smallest = i;
    }
    const Eigen::Vector3f n = solver.eigenvectors().col(smallest);
    plane.normal = Float3{n.x(), n.y(), n.z()};
    plane.offset = vmesh::Dot(plane.normal, centroid);
    return plane;
}
