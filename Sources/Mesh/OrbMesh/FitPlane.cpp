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
    Eigen::Matrix3f scatter = Eigen::Matrix3f::Zero();
    for (const Float3& p : points) {
        const Eigen::Vector3f d(p.x - centroid.x, p.y - centroid.y, p.z - centroid.z);
        scatter += d * d.transpose();
    }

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
