// Floor handling of the scan: removing flat remnants above the volume's
// floor and cutting at a floor plane found by a RANSAC search.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshOperations/FloorPlaneSearch.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/MeshOperations/MeshOpsFrames.h"
#include "Sources/Mesh/OrbMesh/Plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

using vmesh::Float3;

namespace {

constexpr int kFloorCells = 100;

// Cell of a coordinate along one axis; a mesh flat along the axis puts
// everything in cell 0.
int FloorCell(float value, float minimum, float cellSize)
{
    if (!(cellSize > 0.0f))
        return 0;
    const float scaled = std::fabs((value - minimum) / cellSize + 0.5f);
    return scaled >= static_cast<float>(kFloorCells - 1) ? kFloorCells - 1 : static_cast<int>(scaled);
}

// A vertex counts as floor-like when its normal points up (-y in the mesh
// frame) or is unknown.
bool FacesUp(const Float3& n)
{
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f)
        return true;
    return n.y <= -0.8f && std::fabs(n.x) <= 0.3f && std::fabs(n.z) <= 0.3f;
}

} // namespace

void OrbMeshOperations::RemoveFloor()
{
    if (!m_mesh)
        return;
    OrbMesh& mesh = *m_mesh;
    const std::vector<Float3>& positions = mesh.Positions();
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    auto positionOf = [&](const OrbMesh::Vertex& v) -> const Float3* {
        return v.position >= 0 && static_cast<size_t>(v.position) < positions.size() ? &positions[v.position]
                                                                                       : nullptr;
    };

    const float big = std::numeric_limits<float>::max();
    Float3 low{big, big, big};
    Float3 high{-big, -big, -big};
    for (const OrbMesh::Vertex& v : vertices) {
        if (const Float3* p = positionOf(v)) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], (*p)[axis]);
                high[axis] = std::max(high[axis], (*p)[axis]);
            }
        }
    }
    Float3 cell;
    for (int axis = 0; axis < 3; ++axis)
        cell[axis] = (high[axis] - low[axis]) / static_cast<float>(kFloorCells);

    const Float3 volume = m_owner ? m_owner->GetVolumeSize() : Float3{};
    const float threshold = (volume.y - CutTableDelta()) - 0.015f;

    // Per vertex its cell (-1: above the threshold); per cell the vertex
    // count and how many of them face up.
    const size_t cellCount = static_cast<size_t>(kFloorCells) * kFloorCells * kFloorCells;
    std::vector<uint32_t> total(cellCount, 0);
    std::vector<uint32_t> up(cellCount, 0);
    std::vector<int32_t> cellOf(vertices.size(), -1);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Float3* p = positionOf(vertices[i]);
        if (!p || !(p->y > threshold))
            continue;
        const size_t ix = FloorCell(p->x, low.x, cell.x);
        const size_t iz = FloorCell(p->z, low.z, cell.z);
        const size_t iy = FloorCell(p->y, low.y, cell.y);
        const size_t index = (ix * kFloorCells + iz) * kFloorCells + iy;
        cellOf[i] = static_cast<int32_t>(index);
        ++total[index];
        const int32_t n = vertices[i].normal;
        const Float3 normal =
            n >= 0 && static_cast<size_t>(n) < mesh.Normals().size() ? mesh.Normals()[n] : Float3{};
        if (FacesUp(normal))
            ++up[index];
    }

    for (size_t i = 0; i < vertices.size(); ++i) {
        const int32_t index = cellOf[i];
        if (index < 0 || mesh.IsVertexDeleted(i))
            continue;
        const bool floorCell = !(static_cast<float>(up[index]) < static_cast<float>(total[index]) / 1.2f);
        if (floorCell)
            mesh.MarkVertexDeleted(i);
    }
    const size_t faceCount = mesh.Faces().size();
    for (size_t f = 0; f < faceCount; ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        for (int c = 0; c < 3; ++c) {
            const int32_t v = face.corner[c];
            if (v >= 0 && static_cast<size_t>(v) < vertices.size() && mesh.IsVertexDeleted(v)) {
                mesh.MarkFaceDeleted(f);
                break;
            }
        }
    }
    mesh.CleanupAndDecimate(SmallComponentSize());
    mesh.ClearTags();
}

bool OrbMeshOperations::CutByFloorPlane(int iterations, int neighbourCount, float radius, float tolerance,
                                        int minComponentFaces, Plane& plane)
{
    if (!m_mesh)
        return false;
    OrbMesh& mesh = *m_mesh;
    const size_t vertexCount = mesh.Vertices().size();
    if (vertexCount == 0 || mesh.Positions().empty())
        return true;

    std::vector<Float3> floorPoints;
    vmeshops::FindFloorPlane(mesh, iterations, neighbourCount, radius, tolerance, floorPoints);
    const Plane refit = Plane::Fit(floorPoints);
    Float3 normal = refit.Normal();
    float offset = refit.Offset();
    if (vmesh::Dot(normal, Float3{0.0f, -1.0f, 0.0f}) < 0.0f) {
        normal = -normal;
        offset = -offset;
    }

    const float cutOffset = offset + tolerance;
    const Float3 displayNormal = vmeshops::ToDisplay(normal);
    const float lengthSquared = vmesh::Dot(displayNormal, displayNormal);
    const Float3 onPlane = lengthSquared > 0.0f ? displayNormal * (cutOffset / lengthSquared) : Float3{};
    const Plane cut(displayNormal, onPlane);
    SplitByPlane(cut.Project(Float3{}), displayNormal, vmeshops::AnyEdge());
    // The split points lie on the plane only up to rounding; the same
    // tolerance as the plane cut keeps them (and the border faces) whole.
    //
    // The faces below go before the one cleanup, which then sorts only what
    // is kept (a floor cut keeps a small part of a scan). A cleanup and new
    // normals before the deletion would give the same mesh: the deletion
    // tests each face's own corner positions, which merging equal records
    // does not change, and the normals made then count only in the records'
    // merge, where they are one per position. No normal index, the same for
    // every record, merges the records alike; the cleanup's normals replace
    // all of them.
    DeleteOutside([&](const Float3& p) { return !(cut.Distance(p) > vmeshops::kSideEpsilon); }, true);
    for (size_t v = 0; v < mesh.Vertices().size(); ++v)
        mesh.SetVertexNormal(v, -1);
    mesh.CleanupAndDecimate(minComponentFaces);
    mesh.ClearTags();

    const Float3 meshOnPlane = lengthSquared > 0.0f ? normal * (cutOffset / lengthSquared) : Float3{};
    plane = Plane(normal, meshOnPlane);
    return true;
}
