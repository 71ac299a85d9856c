// The pedestal joined to the scan: the floor openings closed by a planar
// constrained triangulation, as caps or as the top of the pedestal box.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <tuple>

using vmesh::Float3;

namespace {

// Slack for heights compared with y = 0: a bottom loop may rise above the floor by this much, and
// a face counts as flat when its corners stay within it on either side.
constexpr float kFloorEpsilon = 1.1920929e-7f;

// Compares coordinates exactly, without a tolerance. Two positions with different indices but
// equal coordinates count as the same, which lets a loop close across a duplicated position.
bool SamePosition(const Float3& a, const Float3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

// Traces the open borders of the mesh and returns those lying on the floor as lists of position
// indices. With edges given, entry i of a loop's edge list is the border edge that starts at the
// loop's position i; AddPedestal relies on that pairing. holed reports that at least one border
// was left out, either because its walk did not close or because it rises above the floor.
void OrbMeshOperations::FindBottomLoops(std::vector<std::vector<int32_t>>& loops,
                                        std::vector<std::vector<BorderEdge>>* edges, bool& holed)
{
    loops.clear();
    if (edges)
        edges->clear();
    holed = false;
    if (!m_mesh)
        return;
    m_mesh->UpdateTopology();
    const std::vector<OrbMesh::Face>& faces = m_mesh->Faces();
    // Six entries per face: the neighbour across each edge, then that neighbour's own number for
    // the shared edge. A border edge names its own face as neighbour.
    const std::vector<int32_t>& ff = m_mesh->FaceFace();
    auto positionOf = [&](size_t face, int corner) {
        return m_mesh->Vertices()[faces[face].corner[corner]].position;
    };
    auto isBorder = [&](size_t face, int edge) { return ff[6 * face + edge] == static_cast<int32_t>(face); };
    // A walk longer than the mesh has face edges is circling.
    const size_t stepLimit = 3 * faces.size();
    std::vector<bool> visited(faces.size(), false);
    for (size_t f = 0; f < faces.size(); ++f) {
        if (visited[f] || m_mesh->IsFaceDeleted(f) || ff[6 * f] < 0)
            continue;
        // Faces the walk passes through are marked as well, so a loop already traced is not
        // started again from another of its faces.
        visited[f] = true;
        int d = -1;
        for (int e = 0; e < 3 && d < 0; ++e) {
            if (isBorder(f, e))
                d = e;
        }
        if (d < 0)
            continue;
        const Float3 start = m_mesh->Positions()[positionOf(f, d)];
        std::vector<int32_t> loop;
        std::vector<BorderEdge> loopEdges;
        size_t face = f;
        int edge = d;
        bool closed = false;
        for (size_t step = 0; step < stepLimit; ++step) {
            // Only the start of each edge is stored, so the first position is not repeated at the
            // end: a square opening gives four positions and four edges.
            loop.push_back(positionOf(face, edge));
            loopEdges.push_back({static_cast<int32_t>(face), edge});
            const int32_t end = positionOf(face, (edge + 1) % 3);
            if (SamePosition(m_mesh->Positions()[end], start)) {
                closed = true;
                break;
            }
            // Turn around the end vertex to the next border edge.
            int next = (edge + 1) % 3;
            // The shared edge runs the opposite way in the neighbour, so it ends at the vertex
            // being turned around, and the edge after it starts there. Steps taken here count
            // against the same limit as the outer loop, so a mesh of 100 faces gets 300 steps for
            // one whole walk.
            while (!isBorder(face, next) && step < stepLimit) {
                const int32_t neighbour = ff[6 * face + next];
                const int across = ff[6 * face + 3 + next];
                if (neighbour < 0 || across < 0)
                    break;
                face = static_cast<size_t>(neighbour);
                visited[face] = true;
                next = (across + 1) % 3;
                ++step;
            }
            // The turn ended on a broken link or used up the steps. The loop stays open and is
            // reported through holed.
            if (!isBorder(face, next))
                break;
            edge = next;
        }
        bool onFloor = closed;
        // Up is -y in the mesh frame, so this limits only how far a loop may rise: y = -0.01
        // fails, while y = 0.01 passes.
        for (int32_t p : loop)
            onFloor = onFloor && m_mesh->Positions()[p].y >= -kFloorEpsilon;
        if (!onFloor) {
            holed = true;
            continue;
        }
        loops.push_back(std::move(loop));
        if (edges)
            edges->push_back(std::move(loopEdges));
    }
}

// Reduces a mix of grid points and loop vertices to the grid points that share their (x, z) with
// no earlier entry. Height is ignored because the triangulation is planar. With firstNew = 100 and
// the indices 7, 100 and 101, where 7 and 100 coincide, only 101 remains.
void OrbMeshOperations::DropDuplicateGridPoints(std::vector<int32_t>& indices, int32_t firstNew) const
{
    const std::vector<Float3>& positions = m_mesh->Positions();
    // Equal x and z: the loop vertex (lower index) first, so the grid point
    // is the one dropped.
    std::sort(indices.begin(), indices.end(), [&](int32_t a, int32_t b) {
        return std::make_tuple(positions[a].x, positions[a].z, a) < std::make_tuple(positions[b].x, positions[b].z, b);
    });
    std::vector<bool> dropped(indices.size(), false);
    for (size_t i = 1; i < indices.size(); ++i) {
        // The comparison is with the direct predecessor even if that one was dropped, so in a run
        // of equal points every grid point after the first entry goes.
        const Float3& p = positions[indices[i - 1]];
        const Float3& q = positions[indices[i]];
        if (p.x != q.x || p.z != q.z)
            continue;
        // Two coinciding loop vertices are both left alone; developer mode only reports them.
        if (indices[i] >= firstNew)
            dropped[i] = true;
        else if (Settings::IsDeveloperMode())
            LogTranslatedError(
                QStringLiteral("(developer-mode error) OrbMeshOperations: Unexpected duplicated points detected"));
    }
    std::vector<int32_t> kept;
    for (size_t i = 0; i < indices.size(); ++i) {
        // Loop vertices took part only for the comparison. The caller has already given them to
        // the triangulator as polygon corners, and returning them would enter them twice.
        if (indices[i] >= firstNew && !dropped[i])
            kept.push_back(indices[i]);
    }
    indices = std::move(kept);
}

// Puts the points that the triangulation added on loop edges into the scan faces above, so that
// both sides of the seam have the same vertices. Each touched face is replaced by a fan around the
// corner opposite its border edge. Points on one edge must be adjacent in the list and ordered
// from the edge's start to its end. Two points p and q on the edge a-b give the faces (a, p, o),
// (p, q, o) and (q, b, o).
void OrbMeshOperations::UpdateBorderFaces(const std::vector<BorderPoint>& points)
{
    LogHub::Log(QStringLiteral("Adding pedestal: updating border faces"), false);
    // A provisional normal for the new records, -1 if the mesh has none; AddPedestal computes the
    // normals again at the end.
    const int32_t lastNormal = static_cast<int32_t>(m_mesh->Normals().size()) - 1;
    size_t first = 0;
    while (first < points.size()) {
        size_t end = first + 1;
        while (end < points.size() && points[end].face == points[first].face
               && points[end].corner == points[first].corner)
            ++end;
        const size_t face = static_cast<size_t>(points[first].face);
        const int corner = points[first].corner;
        if (!m_mesh->IsFaceDeleted(face)) {
            // A copy, because the face list grows while its corners and tag are still needed.
            const OrbMesh::Face original = m_mesh->Faces()[face];
            const int32_t a = original.corner[corner];
            const int32_t b = original.corner[(corner + 1) % 3];
            const int32_t o = original.corner[(corner + 2) % 3];
            auto texCoordOf = [&](int32_t vertex) {
                const int32_t t = m_mesh->Vertices()[vertex].texCoord;
                return t >= 0 && static_cast<size_t>(t) < m_mesh->TexCoords().size() ? m_mesh->TexCoords()[t]
                                                                                       : vmesh::Float2{};
            };
            const vmesh::Float2 ta = texCoordOf(a);
            const vmesh::Float2 tb = texCoordOf(b);
            const Float3 pa = m_mesh->Positions()[m_mesh->Vertices()[a].position];
            const float length = vmesh::Length(m_mesh->Positions()[m_mesh->Vertices()[b].position] - pa);
            std::vector<int32_t> chain{a};
            for (size_t i = first; i < end; ++i) {
                // The point's share of the edge length, used to interpolate the texture
                // coordinate. A point 0.01 along an edge of 0.04 gives 0.25, so u running from 0.2
                // to 0.6 becomes 0.3 there. An edge without length takes the start's coordinate
                // instead of dividing by zero.
                const float s = length > 0.0f ? vmesh::Length(m_mesh->Positions()[points[i].position] - pa) / length
                                              : 0.0f;
                const int32_t texCoord = static_cast<int32_t>(m_mesh->TexCoords().size());
                m_mesh->AddTexCoord(ta.u + (tb.u - ta.u) * s, ta.v + (tb.v - ta.v) * s);
                chain.push_back(static_cast<int32_t>(m_mesh->Vertices().size()));
                m_mesh->AddVertexRecord(points[i].position, lastNormal, texCoord, -1);
            }
            chain.push_back(b);
            size_t next = m_mesh->Faces().size();
            m_mesh->AppendEmptyFaces(chain.size() - 1);
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                OrbMesh::Face fan;
                fan.corner[0] = chain[i];
                fan.corner[1] = chain[i + 1];
                fan.corner[2] = o;
                fan.tag = original.tag;
                m_mesh->SetFace(next++, fan);
            }
            m_mesh->MarkFaceDeleted(face);
        }
        first = end;
    }
    // The face numbers collected with the loops are used up to this point only; what follows works
    // on the compacted list.
    m_mesh->RemoveDeletedFaces();
    m_mesh->UpdateTopology();
}

// Splits the flat edges that leave the rim at distance v from it, which puts a row of short faces
// along the seam. The walk only collects split points; SplitFaces then changes the mesh in one go,
// so the adjacency read during the walk stays valid. The caller must have updated the topology
// beforehand.
void OrbMeshOperations::InsetRim(const std::vector<std::vector<int32_t>>& rims, std::vector<int32_t>& vertexOfPosition,
                                 float v)
{
    const std::vector<OrbMesh::Face>& faces = m_mesh->Faces();
    const std::vector<int32_t>& ff = m_mesh->FaceFace();
    auto positionOf = [&](size_t face, int corner) {
        return m_mesh->Vertices()[faces[face].corner[corner]].position;
    };
    auto isFlat = [&](size_t face) {
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(m_mesh->Positions()[positionOf(face, k)].y) > kFloorEpsilon)
                return false;
        }
        return true;
    };
    // One entry per face edge: -1 for no split, otherwise first a number into added and later a
    // position index.
    std::vector<int32_t> split(3 * faces.size(), -1);
    std::vector<Float3> added;
    for (const std::vector<int32_t>& rim : rims) {
        for (int32_t p : rim) {
            const OrbMesh::AdjacencyEntry& around = m_mesh->PositionFaces(static_cast<size_t>(p));
            if (around.faces.empty()) {
                LogTranslatedError(QStringLiteral("Error. Unexpected unreferenced position."));
                continue;
            }
            const size_t startFace = around.faces[0];
            size_t face = startFace;
            // Edge k starts at corner k, so the number of the corner at p is also the number of
            // the edge leaving p.
            int edge = static_cast<int>(around.corners[0]);
            const Float3 pp = m_mesh->Positions()[p];
            for (size_t step = 0; step <= faces.size(); ++step) {
                const int32_t neighbour = ff[6 * face + edge];
                const int across = ff[6 * face + 3 + edge];
                // Only an inner edge between two flat faces is split, and only once: if both its
                // ends lie on the rim, the end reached first sets the point.
                if (neighbour >= 0 && static_cast<size_t>(neighbour) != face && isFlat(face)
                    && isFlat(static_cast<size_t>(neighbour)) && split[3 * face + edge] < 0
                    && split[3 * neighbour + across] < 0) {
                    const Float3 j = m_mesh->Positions()[positionOf(face, (edge + 1) % 3)];
                    const float length = vmesh::Length(j - pp);
                    if (length > v) {
                        const Float3 s = pp + (j - pp) * (v / length);
                        // The point must lie between the two ends, strictly so in x or z. Rounding
                        // could otherwise place it on an end and create a face without area. For
                        // ends at x = 0 and 0.05 and a point at 0.01, the product is negative and
                        // the split is accepted.
                        const float sx = (s.x - pp.x) * (s.x - j.x);
                        const float sz = (s.z - pp.z) * (s.z - j.z);
                        if (sx <= 0.0f && sz <= 0.0f && (sx < 0.0f || sz < 0.0f)) {
                            const int32_t number = static_cast<int32_t>(added.size());
                            added.push_back(s);
                            split[3 * face + edge] = number;
                            // Both faces get the same number. A split known to one side alone
                            // would open a crack along the edge.
                            split[3 * neighbour + across] = number;
                        }
                    }
                }
                // The edge of this face that ends at p leads to the next face
                // around p, where it starts at p.
                const int previous = (edge + 2) % 3;
                const int32_t nextFace = ff[6 * face + previous];
                const int nextEdge = ff[6 * face + 3 + previous];
                if (nextFace < 0 || static_cast<size_t>(nextFace) == face || nextEdge < 0)
                    break;
                face = static_cast<size_t>(nextFace);
                edge = nextEdge;
                if (face == startFace)
                    break;
            }
        }
    }
    if (added.empty())
        return;
    const int32_t firstAdded = static_cast<int32_t>(m_mesh->Positions().size());
    for (const Float3& s : added) {
        m_mesh->AddPosition(s);
        // The map grows in step with the positions, with -1 for no vertex record yet.
        vertexOfPosition.push_back(-1);
    }
    for (int32_t& entry : split) {
        if (entry >= 0)
            entry += firstAdded;
    }
    SplitFaces(split, vertexOfPosition);
}

// Tells whether the finished seam must be rejected, going by the face adjacency, which therefore
// has to be current. Without a valid table nothing is tested and the answer is false.
bool OrbMeshOperations::HasBadPedestalSeams(bool holed) const
{
    if (!m_mesh->IsFaceFaceValid())
        return false;
    const std::vector<int32_t>& ff = m_mesh->FaceFace();
    for (size_t f = 0; f < m_mesh->Faces().size(); ++f) {
        if (m_mesh->IsFaceDeleted(f))
            continue;
        for (int m = 0; m < 3; ++m) {
            const int32_t a = ff[6 * f + m];
            const int across = ff[6 * f + 3 + m];
            if (a < 0)
                continue;
            if (static_cast<size_t>(a) != f) {
                // A neighbour must point back across the same edge. A one-way link means that the
                // faces there do not pair up.
                if (across < 0 || ff[6 * a + across] != static_cast<int32_t>(f))
                    return true;
            } else if (!holed) {
                // A border edge with both ends at or below the floor is an opening the pedestal
                // left. If the scan had unusable borders to begin with, such edges are expected
                // and are not held against it.
                const OrbMesh::Face& face = m_mesh->Faces()[f];
                const float y0 = m_mesh->Positions()[m_mesh->Vertices()[face.corner[m]].position].y;
                const float y1 = m_mesh->Positions()[m_mesh->Vertices()[face.corner[(m + 1) % 3]].position].y;
                if (y0 >= 0.0f && y1 >= 0.0f)
                    return true;
            }
        }
    }
    return false;
}

// Closes the floor openings with caps, or, when fallbackToFake is set, builds a box whose top has
// the openings cut out. The loops and the grid are triangulated together in (x, z), then the
// result is stitched to the scan and checked. Returns 0 on success, 1 if some border could not be
// used or no loop was found and the fake pedestal was requested, and 2 without a mesh or after a
// failure.
int OrbMeshOperations::AddPedestal(bool fallbackToFake, bool addWatermark)
{
    LogHub::Log(QStringLiteral("Adding pedestal"), false);
    if (!m_mesh)
        return 2;
    // Taken before the first change, so that a bad seam found at the very end can still be undone.
    const OrbMesh backup(*m_mesh);
    std::vector<std::vector<int32_t>> loops;
    std::vector<std::vector<BorderEdge>> loopEdges;
    bool holed = false;
    FindBottomLoops(loops, &loopEdges, holed);
    if (loops.empty()) {
        if (fallbackToFake)
            AddFakePedestal(addWatermark);
        return holed || fallbackToFake ? 1 : 0;
    }

    const float v = GetPedestalStep();
    // Must be read before the grids are built: a position index below it belongs to the scan, one
    // from it upwards to the grid.
    const int32_t firstNew = static_cast<int32_t>(m_mesh->Positions().size());
    PedestalGrids grids;
    BuildPedestalGrids(v, grids);
    std::vector<int32_t> floorPoints = grids.floor;
    for (const std::vector<int32_t>& loop : loops)
        floorPoints.insert(floorPoints.end(), loop.begin(), loop.end());
    DropDuplicateGridPoints(floorPoints, firstNew);

    using Triangulator = triangulator::ConstrainedDelaunayTriangulator;
    std::vector<Triangulator::Vertex> input;
    std::vector<Triangulator::Polygon> polygons;
    for (const std::vector<int32_t>& loop : loops) {
        Triangulator::Polygon polygon;
        for (int32_t p : loop) {
            // Loop vertices enter the input first, so loops of 4 and 3 vertices become the
            // polygons 0 to 3 and 4 to 6, and grid points start at 7. The tag carries the mesh
            // position through the triangulation.
            polygon.push_back(static_cast<int>(input.size()));
            Triangulator::Vertex vertex;
            vertex.x = m_mesh->Positions()[p].x;
            vertex.y = m_mesh->Positions()[p].z;
            vertex.tag = p;
            input.push_back(std::move(vertex));
        }
        polygons.push_back(std::move(polygon));
    }
    for (int32_t p : floorPoints) {
        Triangulator::Vertex vertex;
        vertex.x = m_mesh->Positions()[p].x;
        vertex.y = m_mesh->Positions()[p].z;
        vertex.tag = p;
        input.push_back(std::move(vertex));
    }
    const int inputCount = static_cast<int>(input.size());

    // Both failures come before any scan face is changed, so it is enough to drop the grid
    // positions that no face uses.
    auto fail = [&](const char* message) {
        LogHub::Log(QString::fromLatin1(message), false);
        m_mesh->RemoveUnreferenced();
        m_mesh->ComputeVertexNormals();
        return 2;
    };
    LogHub::Log(QStringLiteral("Adding pedestal: triangulating plane"), false);
    Triangulator triangulation(std::move(input));
    if (!triangulation.Run())
        return fail("Pedestal triangulation failed");
    LogHub::Log(QStringLiteral("Adding pedestal: cutting"), false);
    std::vector<Triangulator::Loop> inserted;
    if (!triangulation.InsertConstraintLoops(polygons, inserted))
        return fail("Pedestal cutting failed");
    // Bottom loops run counter-clockwise in (x, z), so their insides are
    // marked: caps keep the inside, the box top the outside.
    if (!fallbackToFake)
        triangulation.InvertMarks();
    // Vertices numbered from inputCount on were created while the loops were inserted and have no
    // mesh position yet. They get one on the floor, with the planar y as z.
    for (int i = inputCount; i < triangulation.VertexCount(); ++i) {
        const triangulator::Point2 p = triangulation.GetVertexPosition(i);
        triangulation.SetVertexTag(i, static_cast<int>(m_mesh->Positions().size()));
        m_mesh->AddPosition(Float3{p.x, 0.0f, p.y});
    }

    std::vector<BorderPoint> borderPoints;
    std::vector<std::vector<int32_t>> rims;
    for (size_t l = 0; l < inserted.size(); ++l) {
        const Triangulator::Polygon& polygon = polygons[l];
        size_t k = 0;
        std::vector<int32_t> rim;
        for (size_t i = 0; i < inserted[l].size(); ++i) {
            const int t = inserted[l][i];
            rim.push_back(triangulation.GetVertexTag(t));
            if (i == 0)
                continue;
            // k is the last original loop vertex passed. With the polygon 0, 1, 2 and the inserted
            // loop 0, 9, 1, 2, vertex 9 is not the expected 1 and becomes a border point on loop
            // edge 0; then 1 and 2 advance k. The remainder lets the last edge lead back to the
            // first vertex.
            if (t == polygon[(k + 1) % polygon.size()]) {
                ++k;
                continue;
            }
            const BorderEdge& edge = loopEdges[l][k % loopEdges[l].size()];
            borderPoints.push_back({triangulation.GetVertexTag(t), edge.face, edge.corner});
        }
        rims.push_back(std::move(rim));
    }
    UpdateBorderFaces(borderPoints);

    std::vector<int> kept;
    for (int t = 0; t < triangulation.TriangleCount(); ++t) {
        const Triangulator::Triangle& triangle = triangulation.GetTriangle(t);
        if (triangle.deleted == 0 && triangle.marked == 0)
            kept.push_back(t);
    }
    // Read after UpdateBorderFaces, which changes the number of faces.
    size_t nextFace = m_mesh->Faces().size();
    m_mesh->AppendEmptyFaces(kept.size());
    int32_t tag = -1;
    int32_t texCoord = -1;
    if (fallbackToFake) {
        if (m_owner) {
            tag = PedestalShotTag();
            // The whole box shares this one texture coordinate; caps reuse coordinate 0 if the
            // mesh has any.
            texCoord = static_cast<int32_t>(m_mesh->TexCoords().size());
            m_mesh->AddTexCoord(0.5f, 0.5f);
        }
    } else if (!m_mesh->TexCoords().empty()) {
        texCoord = 0;
    }
    // Maps a position to a vertex record that uses it, for the splitting in InsetRim. It is sized
    // only now, when the positions of the grid and the inserted loops all exist.
    std::vector<int32_t> vertexOfPosition(m_mesh->Positions().size(), -1);
    for (size_t i = 0; i < m_mesh->Vertices().size(); ++i) {
        const int32_t p = m_mesh->Vertices()[i].position;
        if (p >= 0 && static_cast<size_t>(p) < vertexOfPosition.size())
            vertexOfPosition[p] = static_cast<int32_t>(i);
    }
    const int32_t lastNormal = static_cast<int32_t>(m_mesh->Normals().size()) - 1;
    for (int t : kept) {
        int32_t corner[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t p = triangulation.GetTriangleVertexTag(t, k);
            vertexOfPosition[p] = static_cast<int32_t>(m_mesh->Vertices().size());
            m_mesh->AddVertexRecord(p, lastNormal, texCoord, -1);
            corner[k] = vertexOfPosition[p];
        }
        OrbMesh::Face face;
        // Caps swap two corners, because they face the opposite way to the box top.
        face.corner[0] = fallbackToFake ? corner[0] : corner[1];
        face.corner[1] = fallbackToFake ? corner[1] : corner[0];
        face.corner[2] = corner[2];
        face.tag = tag;
        m_mesh->SetFace(nextFace++, face);
    }
    // InsetRim walks the adjacency, so the new faces must be in it first; the faces it splits make
    // a second update necessary.
    m_mesh->UpdateTopology();
    InsetRim(rims, vertexOfPosition, v);
    m_mesh->UpdateTopology();

    if (fallbackToFake) {
        // The triangulation supplied only the top; these grids add the remaining sides and the
        // base.
        for (const std::vector<int32_t>* grid : {&grids.xMax, &grids.xMin, &grids.base, &grids.zOne, &grids.zTwo})
            AddGridFaces(*grid, kPedestalColumns, texCoord, tag);
        if (addWatermark) {
            const std::vector<float>& xs = grids.xs;
            const std::vector<float>& ys = grids.ys;
            const std::vector<float>& zs = grids.zs;
            // Midpoints between neighbouring grid values keep the limits of the region off the
            // grid points themselves.
            ApplyWatermark({(xs[0] + xs[1]) / 2, (ys[0] + ys[1]) / 2, (zs[0] + zs[1]) / 2},
                           {(xs[51] + xs[52]) / 2, (ys[5] + ys[6]) / 2, (zs[51] + zs[52]) / 2});
        }
        m_mesh->UpdateTopology();
    }
    // An edge loop on the scan just above the seam.
    SplitByPlane(Float3{0.0f, v, 0.0f}, Float3{0.0f, 1.0f, 0.0f}, vmeshops::AnyEdge{});
    m_mesh->Cleanup(vmeshops::IgnoreProgress{});
    m_mesh->ComputeVertexNormals();
    // The seam test reads this table, so it has to reflect the split and cleaned faces.
    m_mesh->UpdateTopology();

    if (HasBadPedestalSeams(holed)) {
        LogHub::Log(QStringLiteral("Inappropriate pedestal triangulation"), false);
        m_mesh->Clear();
        // The scan returns to its state from before the call instead of keeping a pedestal that
        // does not join; its derived data is then built again.
        m_mesh->CopyFrom(backup);
        m_mesh->ComputeVertexNormals();
        m_mesh->Cleanup(vmeshops::IgnoreProgress{});
        m_mesh->UpdateTopology();
        return 2;
    }
    // The inpainter works through the owner, so it runs only if this mesh is the owner's current
    // one, and only for caps, since the box has its own tag and texture coordinate.
    if (!fallbackToFake && m_owner && m_owner->GetMesh() == m_mesh)
        BlackFacesInpainter::FillBlackFacesOnce(m_owner);
    m_mesh->Cleanup(vmeshops::IgnoreProgress{});
    m_mesh->UpdateTopology();
    LogHub::Log(QStringLiteral("Pedestal was added"), false);
    return holed ? 1 : 0;
}
