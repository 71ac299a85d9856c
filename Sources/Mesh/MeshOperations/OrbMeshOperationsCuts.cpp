// Cuts along a plane, at the turntable, below the floor and by the
// scan-volume cylinder.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/MeshOperations/MeshOpsFrames.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using vmesh::Float3;

void OrbMeshOperations::DeleteOutside(const std::function<bool(const Float3&)>& keepDisplayPoint,
                                      bool honourMarkers)
{
    OrbMesh& mesh = *m_mesh;
    // The predicate depends on the point alone: it is asked once per
    // position, not once per corner of every face around it.
    const std::vector<Float3>& positions = mesh.Positions();
    std::vector<uint8_t> kept(positions.size());
    for (size_t p = 0; p < positions.size(); ++p)
        kept[p] = keepDisplayPoint(vmeshops::ToDisplay(positions[p])) ? 1 : 0;

    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    const size_t faceCount = mesh.Faces().size();
    for (size_t f = 0; f < faceCount; ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        bool lost = false;
        for (int c = 0; c < 3; ++c) {
            const int32_t vertex = face.corner[c];
            if (vertex < 0 || static_cast<size_t>(vertex) >= vertices.size())
                continue;
            const OrbMesh::Vertex& record = vertices[vertex];
            if (record.position < 0 || static_cast<size_t>(record.position) >= positions.size())
                continue;
            if (kept[static_cast<size_t>(record.position)])
                continue;
            if (honourMarkers && record.extra == 1)
                continue;
            mesh.MarkVertexDeleted(static_cast<size_t>(vertex));
            lost = true;
        }
        if (lost)
            mesh.MarkFaceDeleted(f);
    }
}

void OrbMeshOperations::CutByPlane(const Float3& point, const Float3& normal, int minComponentFaces)
{
    if (!m_mesh)
        return;
    SplitByPlane(point, normal, vmeshops::AnyEdge());
    m_mesh->CleanupAndDecimate(0);
    DeleteOutside([&](const Float3& p) { return !(vmesh::Dot(p - point, normal) < -vmeshops::kSideEpsilon); },
                  true);
    m_mesh->CleanupAndDecimate(minComponentFaces);
    m_mesh->ClearVertexMarkers();
}

void OrbMeshOperations::CutAtTurntable()
{
    if (!m_mesh)
        return;
    CutByPlane(VolumeFloorPoint(), Float3{0.0f, 1.0f, 0.0f}, SmallComponentSize());
    m_mesh->ClearTags();
}

void OrbMeshOperations::CutBelowFloor()
{
    if (!m_mesh)
        return;
    SplitByPlane(Float3{}, Float3{0.0f, 1.0f, 0.0f}, vmeshops::AnyEdge());
    m_mesh->CleanupAndDecimate(0);
    // The bound grows with the largest signed coordinate, not the largest
    // magnitude; the pedestal self test was tuned with it.
    DeleteOutside(
        [](const Float3& display) {
            const Float3 p = vmeshops::ToDisplay(display);
            const float bound = (std::max({p.x, p.y, p.z}) + 1.0f) * vmeshops::kSideEpsilon;
            return !(p.y > bound);
        },
        false);
    m_mesh->CleanupAndDecimate(0);
}

void OrbMeshOperations::CutByVolume()
{
    if (!m_mesh)
        return;
    LogHub::ProgressPercent(70, "Cutting");
    MeshRepairHost::ScanCylinder cylinder;
    if (m_owner)
        cylinder = m_owner->GetScanCylinder();
    const Float3 base = VolumeFloorPoint();
    const float heightSquared = cylinder.heightSquared;
    const float radiusSquared = cylinder.radiusSquared;
    const Float3 axis{0.0f, std::sqrt(std::max(heightSquared, 0.0f)), 0.0f};

    SplitByPlane(base, axis, vmeshops::AnyEdge());
    m_mesh->CleanupAndDecimate(0);
    DeleteOutside(
        [&](const Float3& p) {
            const Float3 d = p - base;
            const float along = vmesh::Dot(d, axis);
            // A cylinder without height holds nothing (the division gives
            // NaN, and NaN compares false).
            return along >= 0.0f && along <= heightSquared
                   && vmesh::Dot(d, d) - along * along / heightSquared <= radiusSquared;
        },
        true);
    m_mesh->CleanupAndDecimate(SmallComponentSize());
    m_mesh->ClearTags();
}
