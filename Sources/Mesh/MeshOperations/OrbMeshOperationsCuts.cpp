// Cuts along a plane, at the turntable, below the floor and by the
// scan-volume cylinder.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"
#include "Sources/Mesh/MeshOperations/MeshOpsFrames.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

using vmesh::Float3;

void OrbMeshOperations::DeleteOutside(const std::function<bool(const Float3&)>& keepDisplayPoint,
                                      bool honourMarkers)
{
    OrbMesh& mesh = *m_mesh;
    // The predicate depends on the point alone: it is asked once per
    // position, not once per corner of every face around it, and from
    // several threads at once (it only reads).
    const std::vector<Float3>& positions = mesh.Positions();
    std::vector<uint8_t> kept(positions.size());
    vmesh::ForChunks(positions.size(), [&](size_t first, size_t end) {
        for (size_t p = first; p < end; ++p)
            kept[p] = keepDisplayPoint(vmeshops::ToDisplay(positions[p])) ? 1 : 0;
    });

    // A record goes when a live face uses it and its position is not kept
    // (unless its marker spares it); a face goes with any such corner. The
    // decisions are made on threads, the marks then set here in one pass.
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    std::vector<uint8_t> doomed(vertices.size());
    vmesh::ForChunks(vertices.size(), [&](size_t first, size_t end) {
        for (size_t v = first; v < end; ++v) {
            const OrbMesh::Vertex& record = vertices[v];
            doomed[v] = record.position >= 0 && static_cast<size_t>(record.position) < positions.size()
                        && !kept[static_cast<size_t>(record.position)] && !(honourMarkers && record.extra == 1);
        }
    });
    const size_t faceCount = mesh.Faces().size();
    std::vector<uint8_t> lost(faceCount);
    std::vector<std::atomic<uint8_t>> used(vertices.size());
    vmesh::ForChunks(faceCount, [&](size_t first, size_t end) {
        for (size_t f = first; f < end; ++f) {
            if (mesh.IsFaceDeleted(f))
                continue;
            for (const int32_t vertex : mesh.Faces()[f].corner) {
                if (vertex < 0 || static_cast<size_t>(vertex) >= vertices.size() || !doomed[vertex])
                    continue;
                used[vertex].store(1, std::memory_order_relaxed);
                lost[f] = 1;
            }
        }
    });
    std::vector<uint8_t> gone(vertices.size());
    vmesh::ForChunks(vertices.size(), [&](size_t first, size_t end) {
        for (size_t v = first; v < end; ++v)
            gone[v] = used[v].load(std::memory_order_relaxed);
    });
    mesh.MarkVerticesDeleted(gone);
    mesh.MarkFacesDeleted(lost);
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
