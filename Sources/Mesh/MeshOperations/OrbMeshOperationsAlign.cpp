// Moving a scan into the turntable frame: floor at y = 0, footprint centred.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <Eigen/Eigenvalues>

#include <cmath>

using vmesh::Float3;

// Moves the scan into the turntable frame by one of two routes. If the preset asks for plane
// detection, the owner's floor plane goes to AlignToPlane, which builds a frame from the plane and
// centres by the bounding box. Otherwise the origin becomes the mean x and z of the vertex records
// at the turntable height, with an optional turn about y onto the footprint's main axis. Both
// routes rewrite positions and normals in place and end with a cleanup.
void OrbMeshOperations::AlignMesh()
{
    if (!m_mesh || m_mesh->Vertices().empty() || m_mesh->Faces().empty())
        return;
    const auto* preset = m_owner ? m_owner->GetPreset().get() : nullptr;
    // A preset exists only when there is an owner, so m_owner needs no test of its own in this
    // branch.
    if (preset && preset->AutoDetectAndCutPlane) {
        AlignToPlane(m_owner->FloorPlane());
        return;
    }
    const std::vector<Float3>& positions = m_mesh->Positions();
    double sumX = 0.0, sumZ = 0.0;
    size_t count = 0;
    // The mean runs over vertex records, not positions: a position shared by three records weighs
    // three times, and one without a record has no influence, though it is still moved below.
    for (const OrbMesh::Vertex& vertex : m_mesh->Vertices()) {
        if (vertex.position < 0 || static_cast<size_t>(vertex.position) >= positions.size())
            continue;
        sumX += positions[vertex.position].x;
        sumZ += positions[vertex.position].z;
        ++count;
    }
    if (count == 0)
        return;
    const Eigen::Vector3d mean(sumX / double(count), 0.0, sumZ / double(count));
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    if (preset && preset->AlignByCovariance) {
        Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
        for (const OrbMesh::Vertex& vertex : m_mesh->Vertices()) {
            if (vertex.position < 0 || static_cast<size_t>(vertex.position) >= positions.size())
                continue;
            const Float3& p = positions[vertex.position];
            // With y left at 0 the scatter describes only the footprint. Four points at (±2, ±1)
            // around the mean sum to 16 in x and 4 in z, so x becomes the main axis.
            const Eigen::Vector3d d(p.x - mean.x(), 0.0, p.z - mean.z());
            scatter += d * d.transpose();
        }
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
        int largest = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(solver.eigenvalues()[i]) > std::fabs(solver.eigenvalues()[largest]))
                largest = i;
        }
        // An eigenvector's sign is arbitrary, so the result may be turned by half a circle.
        Eigen::Vector3d u = solver.eigenvectors().col(largest);
        u.y() = 0.0;
        // A footprint without extent (all eigenvalues 0) has no main axis:
        // the rotation stays the identity.
        if (solver.eigenvalues()[largest] != 0.0 && u.norm() > 0.0) {
            u.normalize();
            const Eigen::Vector3d up(0.0, 1.0, 0.0);
            rotation.col(0) = u;
            rotation.col(1) = up;
            // The third column as u x up makes the matrix a proper rotation. Swapping the factors
            // would mirror the scan.
            rotation.col(2) = u.cross(up);
        }
    }
    const Float3 volume = m_owner ? m_owner->GetVolumeSize() : Float3{};
    const Eigen::Vector3d t(mean.x(), double(volume.y) - double(CutTableDelta()), mean.z());
    // The columns are orthonormal, so the transpose is the inverse.
    const Eigen::Matrix3d inverse = rotation.transpose();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Float3& p = positions[i];
        const Eigen::Vector3d q = inverse * (Eigen::Vector3d(p.x, p.y, p.z) - t);
        m_mesh->SetPosition(i, Float3{float(q.x()), float(q.y()), float(q.z())});
    }
    for (size_t i = 0; i < m_mesh->Normals().size(); ++i) {
        const Float3& n = m_mesh->Normals()[i];
        // Normals are directions: they take the rotation but not the shift.
        const Eigen::Vector3d q = inverse * Eigen::Vector3d(n.x, n.y, n.z);
        m_mesh->SetNormal(i, Float3{float(q.x()), float(q.y()), float(q.z())});
    }
    m_mesh->CleanupAndDecimate(0);
}

// The foot of the origin on the plane becomes the new origin and the reversed normal becomes y, so
// points on the plane get y = 0 and the side the normal points to gets negative y. For the normal
// (0, -1, 0) the new axes equal the old ones.
void OrbMeshOperations::AlignToPlane(const Plane& plane)
{
    if (!m_mesh)
        return;
    const Float3 origin = plane.Project(Float3{});
    const Float3 y = plane.Normal() * -1.0f;
    // Y x (0, 0, 1) vanishes for a plane normal along z; (1, 0, 0) then
    // gives the frame's x.
    Float3 x{y.y, -y.x, 0.0f};
    if (vmesh::Length(x) == 0.0f)
        x = Float3{1.0f, 0.0f, 0.0f};
    x = vmesh::NormalizedOrZero(x);
    // z comes from x and y, which keeps the frame right-handed.
    const Float3 z = vmesh::NormalizedOrZero(vmesh::Cross(x, y));
    const size_t count = m_mesh->Positions().size();
    for (size_t i = 0; i < count; ++i) {
        const Float3 d = m_mesh->Positions()[i] - origin;
        m_mesh->SetPosition(i, Float3{vmesh::Dot(d, x), vmesh::Dot(d, y), vmesh::Dot(d, z)});
    }
    for (size_t i = 0; i < m_mesh->Normals().size(); ++i) {
        const Float3 n = m_mesh->Normals()[i];
        m_mesh->SetNormal(i, Float3{vmesh::Dot(n, x), vmesh::Dot(n, y), vmesh::Dot(n, z)});
    }
    m_mesh->UpdateBoundingBox();
    const OrbMesh::Box& box = m_mesh->BoundingBox();
    // An inverted box has no middle, so the shift is left out.
    if (box.min.x <= box.max.x) {
        // Both middles are taken before any position moves. y is not shifted, because the floor
        // already lies at 0.
        const float cx = (box.min.x + box.max.x) / 2.0f;
        const float cz = (box.min.z + box.max.z) / 2.0f;
        for (size_t i = 0; i < count; ++i) {
            const Float3& p = m_mesh->Positions()[i];
            m_mesh->SetPosition(i, Float3{p.x - cx, p.y, p.z - cz});
        }
    }
    m_mesh->CleanupAndDecimate(0);
}
