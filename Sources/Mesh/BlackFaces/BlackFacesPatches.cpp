/*
 * Copies the surroundings of a set of host faces into a separate patch mesh, then finds and
 * repairs the patch's borders. BuildPatch copies by breadth-first search and merges duplicates;
 * the border methods then walk the patch with FacePos. patchFaces is the set of copied host faces
 * and faceMap[i] the host face behind patch face i, so both must grow with the patch. Copied faces
 * bring vertices of their own, so neighbours are joined only after merging.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"

#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>

namespace {

bool InRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// The face-face table has six entries per face: the neighbours across edges 0 to 2, then the
// shared edge's number in each neighbour. A border edge names its own face: edge 1 of face 4 is a
// border when entry 25 is 4. Without a valid table every edge counts as a border.
bool IsBorderEdge(const OrbMesh& mesh, int face, int edge)
{
    if (!mesh.IsFaceFaceValid())
        return true;
    return mesh.FaceFace()[static_cast<size_t>(face) * 6 + static_cast<size_t>(edge)] == face;
}

bool HasBorderEdge(const OrbMesh& mesh, int face)
{
    return IsBorderEdge(mesh, face, 0) || IsBorderEdge(mesh, face, 1) || IsBorderEdge(mesh, face, 2);
}

void LogIsolatedFace()
{
    LogTranslatedError(QStringLiteral("Error. Isolated face detected."));
}

// The edge a border walk starts from: the first border edge, except that
// edge 2 starts the run when edges 2 and 0 are borders and edge 1 is not.
// -1 for a face without border edge; 0 (logged) for a face whose three
// edges are borders.
int StartEdge(const OrbMesh& mesh, int face)
{
    const bool b0 = IsBorderEdge(mesh, face, 0);
    const bool b1 = IsBorderEdge(mesh, face, 1);
    const bool b2 = IsBorderEdge(mesh, face, 2);
    if (b0 && b1 && b2) {
        LogIsolatedFace();
        return 0;
    }
    // A walk goes from edge k to edge (k + 1) % 3, so the run 2, 0 begins at 2; starting at 0
    // would begin in its middle.
    if (b0 && b2)
        return 2;
    if (b0)
        return 0;
    if (b1)
        return 1;
    return b2 ? 2 : -1;
}

int CornerRecord(const OrbMesh& mesh, int face, int corner)
{
    return mesh.Faces()[static_cast<size_t>(face)].corner[corner];
}

} // namespace

// Remembers the first patch face met at each position. Meeting a position again means that the
// border touches itself there, and this pinch is stored as a host position, found through faceMap
// and the corner number, which CopyFaceToPatch keeps the same in both meshes.
void BlackFacesInpainter::LoopFinder::OnBorderEdge()
{
    const OrbMesh& patch = m_position->Mesh();
    const int record = m_position->VertexIndex();
    if (!InRange(record, patch.Vertices().size()))
        return;
    const int32_t position = patch.Vertices()[static_cast<size_t>(record)].position;
    if (!InRange(position, m_firstFace.size()))
        return;
    const int face = m_position->FaceIndex();
    if (m_firstFace[static_cast<size_t>(position)] == -1) {
        m_firstFace[static_cast<size_t>(position)] = face;
        return;
    }
    if (!InRange(face, m_faceMap->size()))
        return;
    const int hostFace = (*m_faceMap)[static_cast<size_t>(face)];
    if (!InRange(hostFace, m_source->Faces().size()))
        return;
    const int hostRecord = CornerRecord(*m_source, hostFace, m_position->Corner());
    if (InRange(hostRecord, m_source->Vertices().size()))
        m_pinchPositions->insert(m_source->Vertices()[static_cast<size_t>(hostRecord)].position);
}

void BlackFacesInpainter::SolidBorderSelector::TakeFace()
{
    const int face = m_position->FaceIndex();
    m_faceSets->back().insert(face);
    // Marks are sized to the walked mesh's faces; a face beyond them is not
    // marked rather than written past the list.
    if (InRange(face, m_faceMarks->size()))
        (*m_faceMarks)[static_cast<size_t>(face)] = true;
}

// Levels 0 to 3 give that one set, -1 the union of the four, any other level an empty set.
BlackFacesInpainter::FaceSet BlackFacesInpainter::ComponentFaces(const BlackFaceComponent& component, int level)
{
    if (level >= 0 && level <= 3)
        return component.Level(level);
    FaceSet all;
    if (level == -1) {
        for (int k = 0; k < 4; ++k)
            all.insert(component.Level(k).begin(), component.Level(k).end());
    }
    return all;
}

// Faces outside the set have no edges in the graph, so the search copies the set plus one ring of
// faces touching it. It starts at the lowest face index; a part of the set not linked to that face
// through shared positions within the set is not expanded.
void BlackFacesInpainter::GrowPatch(const FaceSet& faces, OrbMesh& patch, FaceSet& patchFaces,
                                    std::vector<int>& faceMap)
{
    if (m_fusion == nullptr || faces.empty())
        return;
    OrbMesh& host = *m_fusion->GetMesh();
    if (!host.IsPositionFaceValid())
        host.UpdatePositionFaceAdjacency();
    const ConstructionGraph graph(host, faces);
    vblack::BreadthFirstSearch(*faces.begin(), graph, PatchBuilder(host, patch, patchFaces, faceMap));
    patch.UpdateFaceFaceTopology();
}

OrbMesh BlackFacesInpainter::BuildPatch(const FaceSet& faces, FaceSet& patchFaces, std::vector<int>& faceMap)
{
    OrbMesh patch;
    GrowPatch(faces, patch, patchFaces, faceMap);
    MergeDuplicatesAndUpdate(patch);
    return patch;
}

// Walks the border from each unvisited face that has a border edge, with one set and one count per
// loop. Faces a walk takes are marked in visited, so the scan does not start from them again.
// False means a walk failed, leaving the lists incomplete.
bool BlackFacesInpainter::FindBorderLoops(OrbMesh& patch, std::vector<FaceSet>& loops,
                                          std::vector<uint64_t>& edgeCounts)
{
    loops.clear();
    edgeCounts.clear();
    std::vector<bool> visited(patch.Faces().size(), false);
    for (size_t i = 0; i < patch.Faces().size(); ++i) {
        if (visited[i])
            continue;
        visited[i] = true;
        const int face = static_cast<int>(i);
        const int edge = StartEdge(patch, face);
        if (edge == -1)
            continue;
        // The selector writes to the last set, so the new one must exist before the walk.
        loops.emplace_back();
        edgeCounts.push_back(0);
        vblack::FacePos position(patch, face, CornerRecord(patch, face, edge), edge);
        if (!position.CircumventBorder(SolidBorderSelector(&position, &loops, &edgeCounts, &visited)))
            return false;
    }
    return true;
}

// Edge e runs from corner e to corner (e + 1) % 3, so one number names both the start edge and its
// first corner.
int BlackFacesInpainter::BorderCorner(const OrbMesh& patch, int face)
{
    return StartEdge(patch, face);
}

// Treats the loop with the highest edge count as the outer border, has the others filled and
// returns an outer-loop face with a border edge, or -1 when a step fails or no such face exists.
int BlackFacesInpainter::PrepareOuterBorder(OrbMesh& patch, FaceSet& patchFaces, std::vector<int>& faceMap)
{
    std::vector<FaceSet> loops;
    std::vector<uint64_t> counts;
    if (!FindBorderLoops(patch, loops, counts) || loops.empty())
        return -1;
    size_t outer = 0;
    // A tie keeps the earlier loop: counts 5, 12, 12 choose index 1.
    for (size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] > counts[outer])
            outer = i;
    }
    if (!FillInnerHoles(patch, loops, outer, patchFaces, faceMap))
        return -1;
    for (auto it = loops[outer].rbegin(); it != loops[outer].rend(); ++it) {
        if (HasBorderEdge(patch, *it))
            return *it;
    }
    return -1;
}

// For each loop but the outer one, finds a host face just across it that is not in the patch, then
// copies what can be reached from there without entering the patch. A loop with no such face, as
// along a border of the host itself, gives false; holes filled before it stay filled.
bool BlackFacesInpainter::FillInnerHoles(OrbMesh& patch, const std::vector<FaceSet>& loops, size_t outer,
                                         FaceSet& patchFaces, std::vector<int>& faceMap)
{
    if (m_fusion == nullptr)
        return false;
    OrbMesh& host = *m_fusion->GetMesh();
    if (!host.IsFaceFaceValid())
        host.UpdateFaceFaceTopology();
    const auto& ff = host.FaceFace();
    for (size_t l = 0; l < loops.size(); ++l) {
        if (l == outer)
            continue;
        int seed = -1;
        for (int patchFace : loops[l]) {
            if (!InRange(patchFace, faceMap.size()))
                continue;
            const int hostFace = faceMap[static_cast<size_t>(patchFace)];
            if (!InRange(hostFace, host.Faces().size()))
                continue;
            for (size_t k = 0; k < 3 && seed == -1; ++k) {
                const int neighbour = ff[static_cast<size_t>(hostFace) * 6 + k];
                if (!InRange(neighbour, host.Faces().size()))
                    continue;
                if (patchFaces.empty() ? k == 0 : patchFaces.count(neighbour) == 0)
                    seed = neighbour;
            }
            if (seed != -1)
                break;
        }
        if (seed == -1)
            return false;
        // The graph excludes the very set that PatchBuilder adds to, so faces copied for one hole
        // are closed to the next.
        const FillingGraph graph(host, patchFaces);
        vblack::BreadthFirstSearch(seed, graph, PatchBuilder(host, patch, patchFaces, faceMap));
    }
    // Equal counts mean the filling has spread over the whole host, which is reported as failure.
    return patch.Faces().size() != host.Faces().size();
}

// Checks just the loop through face. A face without a border edge gives true and no pinches; false
// means no fusion or a failed walk.
bool BlackFacesInpainter::FindPinchPositions(OrbMesh& patch, int face, const std::vector<int>& faceMap,
                                             std::set<int>& pinches)
{
    pinches.clear();
    if (m_fusion == nullptr)
        return false;
    const int edge = BorderCorner(patch, face);
    if (edge == -1)
        return true;
    vblack::FacePos position(patch, face, CornerRecord(patch, face, edge), edge);
    return position.CircumventBorder(
        LoopFinder(*m_fusion->GetMesh(), &position, patch.Positions().size(), &faceMap, &pinches));
}

// Needs a non-null m_fusion, which a successful FindPinchPositions guarantees. The copied faces
// stay unmerged, so the caller must merge before walking the patch again.
void BlackFacesInpainter::CopyRingAround(const std::set<int>& hostPositions, OrbMesh& patch, FaceSet& patchFaces,
                                         std::vector<int>& faceMap)
{
    OrbMesh& host = *m_fusion->GetMesh();
    if (!host.IsPositionFaceValid())
        host.UpdatePositionFaceAdjacency();
    for (int position : hostPositions) {
        if (!InRange(position, host.Positions().size()))
            continue;
        for (uint64_t face : host.PositionFaces(static_cast<size_t>(position)).faces) {
            if (patchFaces.count(static_cast<int>(face)) == 0)
                vblack::CopyFaceToPatch(static_cast<int>(face), host, patch, patchFaces, faceMap);
        }
    }
}

bool BlackFacesInpainter::ResolvePinchVertices(int face, OrbMesh& patch, FaceSet& patchFaces,
                                               std::vector<int>& faceMap)
{
    std::set<int> pinches;
    if (!FindPinchPositions(patch, face, faceMap, pinches))
        return false;
    CopyRingAround(pinches, patch, patchFaces, faceMap);
    return true;
}

// One round of growth around the pinches of the loop through the lowest border face. False means
// the patch grew and borderFaces was rebuilt, so another round may be needed; true means stop,
// also after a failed walk.
bool BlackFacesInpainter::ResolvePinchStep(OrbMesh& patch, FaceSet& borderFaces, FaceSet& patchFaces,
                                           std::vector<int>& faceMap)
{
    if (borderFaces.empty())
        return true;
    std::set<int> pinches;
    if (!FindPinchPositions(patch, *borderFaces.begin(), faceMap, pinches) || pinches.empty())
        return true;
    const size_t before = patch.Faces().size();
    CopyRingAround(pinches, patch, patchFaces, faceMap);
    // A pinch that the host itself has (every face around it already in the
    // patch) cannot be resolved by growing; stop instead of looping.
    if (patch.Faces().size() == before)
        return true;
    // Before merging, the new faces share no vertices with the patch, and all their edges would
    // look like borders to BorderFaces.
    MergeDuplicatesAndUpdate(patch);
    borderFaces = BorderFaces(patch);
    return false;
}

BlackFacesInpainter::FaceSet BlackFacesInpainter::BorderFaces(const OrbMesh& patch)
{
    FaceSet faces;
    for (size_t f = 0; f < patch.Faces().size(); ++f) {
        if (HasBorderEdge(patch, static_cast<int>(f)))
            faces.insert(static_cast<int>(f));
    }
    return faces;
}

// Turns each border into an ordered list of position indices, longest first, without repeating the
// first position at the end. Faces reached are dropped from remaining so that a loop is not listed
// again; a lone triangle gives one loop of three. False means the step limit was passed, with
// loops left unsorted.
bool BlackFacesInpainter::BorderLoopsAsPositions(OrbMesh& patch, const FaceSet& borderFaces,
                                                 std::vector<std::vector<int64_t>>& loops)
{
    loops.clear();
    FaceSet remaining = borderFaces;
    const size_t limit = patch.Faces().size() * 3 + 3;
    while (!remaining.empty()) {
        const int start = *remaining.begin();
        remaining.erase(remaining.begin());
        const int edge = StartEdge(patch, start);
        if (edge == -1)
            continue;
        vblack::FacePos position(patch, start, CornerRecord(patch, start, edge), edge);
        auto positionOf = [&patch](int record) -> int64_t {
            return InRange(record, patch.Vertices().size()) ? patch.Vertices()[static_cast<size_t>(record)].position
                                                            : -1;
        };
        std::vector<int64_t> loop{positionOf(position.VertexIndex())};
        size_t steps = 0;
        for (;;) {
            // The two flips go to the far end of the border edge and onto the next edge there; the
            // inner loop then turns around that vertex, face by face, until it meets a border
            // edge.
            position.FlipV();
            position.FlipE();
            while (!position.IsBorder()) {
                position.FlipF();
                position.FlipE();
                if (++steps > limit)
                    return false;
            }
            remaining.erase(position.FaceIndex());
            const int64_t next = positionOf(position.VertexIndex());
            if (next == loop.front())
                break;
            loop.push_back(next);
            if (++steps > limit)
                return false;
        }
        loops.push_back(std::move(loop));
    }
    std::stable_sort(loops.begin(), loops.end(),
                     [](const std::vector<int64_t>& a, const std::vector<int64_t>& b) { return a.size() > b.size(); });
    return true;
}

// Vertex records refer to the other three lists by index, so those are merged first; only then can
// two records for the same point match. Two copied triangles sharing an edge bring six positions,
// four of them distinct.
void BlackFacesInpainter::MergeDuplicatesAndUpdate(OrbMesh& patch)
{
    patch.MergeDuplicatePositions();
    patch.MergeDuplicateNormals();
    patch.MergeDuplicateTexCoords();
    patch.MergeDuplicateVertices();
    patch.UpdateTopology();
}
