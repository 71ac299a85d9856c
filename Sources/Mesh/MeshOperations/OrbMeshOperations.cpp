/*
 * These are the basic parts of the mesh operations: keeping the box record, moving the mesh and
 * reading settings from the owner. The settings readers fall back to zero without an owner or
 * preset.
 */
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <algorithm>

using vmesh::Float3;

void OrbMeshOperations::UpdateBoundingBox()
{
    if (!m_mesh || m_mesh->Positions().empty() || m_mesh->Faces().empty())
        return;
    // Starts inverted, so that the first usable position sets both ends; coordinates are expected
    // within a million either way.
    Float3 low{1000000.0f, 1000000.0f, 1000000.0f};
    Float3 high{-1000000.0f, -1000000.0f, -1000000.0f};
    const std::vector<Float3>& positions = m_mesh->Positions();
    for (const OrbMesh::Vertex& vertex : m_mesh->Vertices()) {
        if (vertex.position < 0 || static_cast<size_t>(vertex.position) >= positions.size())
            continue;
        const Float3& p = positions[vertex.position];
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    // Corners (0, 0, 0) and (2, 4, 6) give size (2, 4, 6) and centre (1, 2, 3).
    SetBoundingBox(high - low, (high + low) * 0.5f);
}

void OrbMeshOperations::SetBoundingBox(const Float3& size, const Float3& centre)
{
    m_boxSize = size;
    m_boxCentre = centre;
    m_boxValid = true;
}

void OrbMeshOperations::Translate(const Float3& offset)
{
    if (!m_mesh)
        return;
    // The stored box does not move along; UpdateBoundingBox has to run afterwards where it is
    // needed.
    const size_t count = m_mesh->Positions().size();
    for (size_t i = 0; i < count; ++i)
        m_mesh->SetPosition(i, m_mesh->Positions()[i] + offset);
}

Float3 OrbMeshOperations::VolumeFloorPoint() const
{
    const Float3 size = m_owner ? m_owner->GetVolumeSize() : Float3{};
    // A volume of (2, 1, 4) with a delta of 0.1 gives (1, -0.9, -2).
    return {size.x / 2.0f, CutTableDelta() - size.y, -size.z / 2.0f};
}

float OrbMeshOperations::CutTableDelta() const
{
    return m_owner && m_owner->GetPreset() ? m_owner->GetPreset()->CutTableDelta : 0.0f;
}

int OrbMeshOperations::SmallComponentSize() const
{
    return m_owner && m_owner->GetPreset() ? m_owner->GetPreset()->SmallConnectedComponentSize : 0;
}
