/*
 * Maps a black region and the faces grown around it onto a disc, scales the disc to texels and
 * hands its points to the common transfer. The patch, its face set and the face map change
 * together while the border is prepared and pinches are resolved; the disc is then built on a
 * copy. The disc numbers its vertices itself, so results are translated back to patch positions
 * before the transfer. A region that fails at any step is left as it is and the next one is tried.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>
#include <limits>

namespace {

bool InRange(int64_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// The disc point of a patch position; false when the position is not a
// vertex of the parametrized patch.
bool DiscPoint(const RoundMeshPatch& disc, int32_t position, RoundMeshPatch::UV& point)
{
    if (!InRange(position, disc.VertexLocal().size()))
        return false;
    const int32_t local = disc.VertexLocal()[static_cast<size_t>(position)];
    if (!InRange(local, disc.GetUV().size()))
        return false;
    point = disc.GetUV()[static_cast<size_t>(local)];
    return true;
}

int32_t CornerPosition(const OrbMesh& mesh, int face, int corner)
{
    if (!InRange(face, mesh.Faces().size()))
        return -1;
    const int32_t record = mesh.Faces()[static_cast<size_t>(face)].corner[corner];
    return InRange(record, mesh.Vertices().size()) ? mesh.Vertices()[static_cast<size_t>(record)].position : -1;
}

} // namespace

// Reads the edge from the position that the border walk moves along, so it must run while the walk
// stands on that edge. The sums go through pointers into DiscScale's locals and so outlive the
// temporary calculator.
void BlackFacesInpainter::BorderLengthCalculator::OnBorderEdge()
{
    const OrbMesh& patch = m_position->Mesh();
    const int face = m_position->FaceIndex();
    if (!InRange(face, patch.Faces().size()))
        return;
    // Edge a runs from corner a to the next one: edge 2 joins corners 2 and 0.
    const int a = m_position->Edge();
    const int b = (a + 1) % 3;
    if (patch.Faces()[static_cast<size_t>(face)].tag == -1) {
        ++*m_blackEdges;
    } else {
        *m_texelLength += EdgeTexelLength(patch, face, a, b, *m_textures, *m_pages);
        ++*m_colouredEdges;
    }
    RoundMeshPatch::UV pa, pb;
    if (DiscPoint(*m_patch, CornerPosition(patch, face, a), pa) && DiscPoint(*m_patch, CornerPosition(patch, face, b), pb))
        *m_parametricLength += std::hypot(pb.u - pa.u, pb.v - pa.v);
}

// Gives texels per disc unit, counting each black edge as an average coloured one: 8 coloured
// edges with 80 texels, 2 black edges and a disc border of 6.25 give (2 * 80 / 8 + 80) / 6.25 =
// 16. A finished walk returns true even when no scale could be found; scale is then NaN, so the
// caller has to test both.
bool BlackFacesInpainter::DiscScale(OrbMesh& patch, const RoundMeshPatch& disc, int face, float& scale) const
{
    scale = std::numeric_limits<float>::quiet_NaN();
    const int edge = BorderCorner(patch, face);
    if (edge == -1)
        return false;
    float texelLength = 0.0f;
    float discLength = 0.0f;
    int coloured = 0;
    int black = 0;
    vblack::FacePos position(patch, face, patch.Faces()[static_cast<size_t>(face)].corner[edge], edge);
    if (!position.CircumventBorder(BorderLengthCalculator(&disc, &position, &texelLength, &discLength, &coloured,
                                                          &black, &m_textures, &m_pages)))
        return false;
    if (coloured > 0 && discLength > 0.0f)
        scale = (float(black) * texelLength / float(coloured) + texelLength) / discLength;
    return true;
}

bool BlackFacesInpainter::InpaintByDiscChart(const BlackFaceComponent& component)
{
    OrbMesh patch;
    FaceSet patchFaces;
    std::vector<int> faceMap;
    GrowPatch(ComponentFaces(component, -1), patch, patchFaces, faceMap);
    const int f = PrepareOuterBorder(patch, patchFaces, faceMap);
    if (f == -1)
        return false;
    MergeDuplicatesAndUpdate(patch);
    // f was chosen before the merge, so its open edge is checked again.
    if (BorderCorner(patch, f) == -1)
        return false;
    if (!ResolvePinchVertices(f, patch, patchFaces, faceMap))
        return false;
    MergeDuplicatesAndUpdate(patch);
    // Resolving pinches may have changed the patch, so the walk gets a new start face instead of
    // f.
    const int h = PrepareOuterBorder(patch, patchFaces, faceMap);
    MergeDuplicatesAndUpdate(patch);
    if (h == -1 || BorderCorner(patch, h) == -1)
        return false;

    OrbMesh discPatch;
    discPatch.CopyFrom(patch);
    discPatch.UpdateTopology();
    // The adapter points at discPatch and the disc at the adapter; both must stay alive as long as
    // the disc is used.
    const MeshPatchOrbMeshAdapter adapter(&discPatch);
    RoundMeshPatch disc(&adapter);
    disc.BuildFromAllFaces();
    if (disc.GetStatus() != RoundMeshPatch::Ok) {
        LogHub::Log(QStringLiteral("Couldn't create parametrizable patch."), false);
        return false;
    }
    if (!disc.Parametrize()) {
        LogHub::Log(QStringLiteral("Couldn't parametrize parametrizable patch."), false);
        return false;
    }
    // A border without a coloured edge gives no scale: the region waits for
    // a pass that reaches it from a coloured side.
    float scale = 0.0f;
    if (!DiscScale(discPatch, disc, h, scale) || !std::isfinite(scale) || scale <= 0.0f)
        return false;

    std::vector<PixelPoint> local;
    if (!PlaceDiscChart(disc, scale, local))
        return false;
    // One point per patch position: PlaceDiscChart numbers the patch's own
    // vertices.
    std::vector<PixelPoint> chart(discPatch.Positions().size(), PixelPoint{-1, -1});
    // Turns disc numbering into patch numbering, which the transfer expects: if position 7 has
    // local vertex 3, chart[7] becomes local[3].
    for (size_t p = 0; p < chart.size() && p < disc.VertexLocal().size(); ++p) {
        const int32_t l = disc.VertexLocal()[p];
        if (InRange(l, local.size()))
            chart[p] = local[static_cast<size_t>(l)];
    }
    TransferDiscChart(discPatch, chart, *m_fusion->GetMesh(), faceMap);
    return true;
}

void BlackFacesInpainter::InpaintByDiscCharts()
{
    if (m_fusion != nullptr) {
        // The result is not needed, as a failed region must not stop the others. The null test
        // above covers the use of m_fusion inside the call.
        for (const BlackFaceComponent& component : m_components)
            InpaintByDiscChart(component);
    }
    FinishPass();
}

void BlackFacesInpainter::TransferDiscChart(const OrbMesh& patch, const std::vector<PixelPoint>& chart, OrbMesh& host,
                                            const std::vector<int>& faceMap)
{
    // No overlap test runs on the disc path, so deletion marks are not consulted.
    TransferPoints(patch, chart, host, faceMap, false);
}
