// The pedestals a scan stands on in print and in the viewer.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>

using vmesh::Float3;

namespace {

constexpr float kFakePedestalMargin = 0.01f;    // metres beyond the mesh on x and z
constexpr float kFakePedestalThickness = 0.01f; // metres below the lowest point (y grows downwards)

} // namespace

void OrbMeshOperations::AddFakePedestal(bool /*watermark*/, int32_t tag)
{
    LogHub::Log(QStringLiteral("Adding fake pedestal"), false);
    if (!m_mesh)
        return;
    m_mesh->UpdateBoundingBox();
    const OrbMesh::Box box = m_mesh->BoundingBox();
    if (box.min.x > box.max.x)
        return;
    const Float3 lo{box.min.x - kFakePedestalMargin, box.max.y, box.min.z - kFakePedestalMargin};
    const Float3 hi{box.max.x + kFakePedestalMargin, box.max.y + kFakePedestalThickness,
                    box.max.z + kFakePedestalMargin};
    const Float3 centre = (lo + hi) * 0.5f;
    Float3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    // The six sides as quads of corner numbers; each triangle is wound so
    // that its normal points away from the slab's centre.
    static const int kQuads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const int32_t first = static_cast<int32_t>(m_mesh->Positions().size());
    for (const Float3& corner : corners) {
        m_mesh->AddPosition(corner);
        m_mesh->AddNormal(vmesh::NormalizedOrZero(corner - centre));
    }
    const int32_t firstVertex = static_cast<int32_t>(m_mesh->Vertices().size());
    for (int32_t i = 0; i < 8; ++i)
        m_mesh->AddVertexRecord(first + i, first + i, -1, -1);
    auto addTriangle = [&](int a, int b, int c) {
        const Float3 n = vmesh::Cross(corners[b] - corners[a], corners[c] - corners[a]);
        const Float3 mid = (corners[a] + corners[b] + corners[c]) * (1.0f / 3.0f);
        if (vmesh::Dot(n, mid - centre) < 0.0f)
            std::swap(b, c);
        m_mesh->AddFace(firstVertex + a, firstVertex + b, firstVertex + c, tag);
    };
    for (const auto& quad : kQuads) {
        addTriangle(quad[0], quad[1], quad[2]);
        addTriangle(quad[0], quad[2], quad[3]);
    }
}

int OrbMeshOperations::AddPedestal(bool /*mode3*/, bool /*watermark*/)
{
    LogHub::Log(QStringLiteral("Adding pedestal"), false);
    return 2;
}
