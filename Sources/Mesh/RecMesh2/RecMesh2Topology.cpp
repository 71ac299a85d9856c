// Edge and adjacency tables of the component mesh, walking about a point,
// point normals, smoothing and the removal of small pieces.

#include "Sources/Mesh/RecMesh2/RecMesh2.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// Builds edge and adjacency tables from the faces and uses them to walk about a point, smooth
// positions and drop small pieces. UpdateTopology fills three linked tables: edges with their
// faces, neighbours per point and neighbours per face. The walking methods only read them, so they
// need tables built from the current faces. SmoothPass builds them when there are no edges, and
// RemoveSmallComponents when they fail a check against the faces. Point normals come instead from
// the corner references kept with each point.
bool ValidIndex(int32_t index, int32_t count) { return index >= 0 && index < count; }

} // namespace

// Rebuilds the tables from nothing. In each adjacency entry the two lists run in step: the edge at
// position k leads to the neighbour at position k.
void RecMesh2::UpdateTopology()
{
    m_edges.Clear();
    m_pointAdjacency.Clear();
    m_faceAdjacency.Clear();
    m_pointAdjacency.Resize(PointCount());
    m_faceAdjacency.Resize(FaceCount());
    const int32_t faceCount = FaceCount();
    for (int32_t n = 0; n < faceCount; ++n) {
        if (n % 1000 == 0) {
            // A single face reports 0 rather than 0 / 0.
            const float fraction = faceCount > 1 ? float(n) / float(faceCount - 1) : 0.0f;
            LogHub::Progress(fraction, "Calculating");
        }
        const Face& face = m_faces[n];
        for (int side = 0; side < 3; ++side) {
            const int32_t p = face.corners[side].point;
            const int32_t q = face.corners[(side + 1) % 3].point;
            // A corner without a point (or with a stale index) has no side.
            if (!ValidIndex(p, PointCount()) || !ValidIndex(q, PointCount()))
                continue;
            // Ordering the ends gives a side one key whichever way a face runs along it. With
            // faces (0,1,2) and (2,1,3), the side 2 to 1 of the second finds edge 1, made by the
            // first for 1 to 2.
            const int32_t lo = std::min(p, q);
            const int32_t hi = std::max(p, q);
            PointAdjacency& low = m_pointAdjacency[lo];
            int32_t found = -1;
            // Looking through the neighbours of one end is enough, because a new edge is entered
            // at both ends.
            for (int32_t k = low.neighbourPoints.Count() - 1; k >= 0; --k) {
                if (low.neighbourPoints[k] == hi) {
                    found = k;
                    break;
                }
            }
            if (found < 0) {
                Edge edge;
                edge.a = lo;
                edge.b = hi;
                edge.faces.PushBack(n);
                const int32_t e = m_edges.Count();
                m_edges.PushBack(edge);
                m_pointAdjacency[lo].neighbourPoints.PushBack(hi);
                m_pointAdjacency[lo].edges.PushBack(e);
                m_pointAdjacency[hi].neighbourPoints.PushBack(lo);
                m_pointAdjacency[hi].edges.PushBack(e);
                continue;
            }
            const int32_t e = low.edges[found];
            Edge& edge = m_edges[e];
            // Links n with each face already on the edge, in both directions, so a third face on
            // an edge becomes a neighbour of both earlier ones. n joins the list after the loop;
            // otherwise it would be paired with itself.
            for (int32_t f : edge.faces) {
                m_faceAdjacency[f].neighbourFaces.PushBack(n);
                m_faceAdjacency[f].sharedEdges.PushBack(e);
                m_faceAdjacency[n].neighbourFaces.PushBack(f);
                m_faceAdjacency[n].sharedEdges.PushBack(e);
            }
            edge.faces.PushBack(n);
        }
    }
}

// Two sides of a face meet at a corner: given one of them, this swaps edge for the other. The edge
// passed in should touch the corner's point. Alternating this with CrossEdge turns about that
// point face by face. If nothing fits, edge stays as it was.
void RecMesh2::OtherEdgeAtCorner(int32_t face, int32_t corner, int32_t& edge) const
{
    if (!IsFaceCorner(face, corner) || !ValidIndex(edge, EdgeCount()))
        return;
    const Face& f = m_faces[face];
    const int32_t p = f.corners[corner].point;
    if (!ValidIndex(p, m_pointAdjacency.Count()))
        return;
    const Edge& e = m_edges[edge];
    // The end of the given edge away from p. The wanted side leads from p to the face's remaining
    // point.
    const int32_t far = e.a == p ? e.b : e.a;
    const PointAdjacency& around = m_pointAdjacency[p];
    for (int32_t k = 0; k < around.neighbourPoints.Count(); ++k) {
        const int32_t q = around.neighbourPoints[k];
        const bool inFace = q == f.corners[0].point || q == f.corners[1].point || q == f.corners[2].point;
        if (inFace && q != far) {
            edge = around.edges[k];
            return;
        }
    }
}

// Steps to another face on the edge while staying at the same point. A border edge has no other
// face, so face and corner stay unchanged; with more than two faces, the first listed one that
// differs is taken.
void RecMesh2::CrossEdge(int32_t& face, int32_t& corner, int32_t edge) const
{
    if (!IsFaceCorner(face, corner) || !ValidIndex(edge, EdgeCount()))
        return;
    // Read before the loop, because face is overwritten there and the point must come from the old
    // face.
    const int32_t p = m_faces[face].corners[corner].point;
    for (int32_t other : m_edges[edge].faces) {
        if (other != face) {
            face = other;
            break;
        }
    }
    // The same point can be a different corner in the new face, so the corner is looked up again.
    for (int32_t k = 0; k < 3; ++k) {
        if (m_faces[face].corners[k].point == p) {
            corner = k;
            return;
        }
    }
}

// Stays in the face and moves corner to the far end of the edge, so a walk can go on from the next
// point.
void RecMesh2::CornerAcrossEdge(int32_t face, int32_t& corner, int32_t edge) const
{
    if (!IsFaceCorner(face, corner) || !ValidIndex(edge, EdgeCount()))
        return;
    const Edge& e = m_edges[edge];
    const int32_t q = e.a == m_faces[face].corners[corner].point ? e.b : e.a;
    for (int32_t k = 0; k < 3; ++k) {
        if (m_faces[face].corners[k].point == q) {
            corner = k;
            return;
        }
    }
}

void RecMesh2::ComputePointNormal(int32_t point)
{
    // A point without a normal of its own index has nowhere to put one.
    if (!ValidIndex(point, PointCount()) || !ValidIndex(point, NormalCount()))
        return;
    Float3 sum;
    // A reference packs the face into the low 32 bits and the corner into the high 32 bits: corner
    // 2 of face 5 is (2 << 32) | 5.
    for (CornerRef ref : m_points[point].corners) {
        const int32_t f = static_cast<int32_t>(static_cast<uint32_t>(ref));
        const int32_t c = static_cast<int32_t>(ref >> 32);
        if (!IsFaceCorner(f, c))
            continue;
        const Float3 p = CornerPosition(f, c);
        const Float3 e1 = vmesh::NormalizedOrZero(CornerPosition(f, (c + 1) % 3) - p);
        const Float3 e2 = vmesh::NormalizedOrZero(CornerPosition(f, (c + 2) % 3) - p);
        const Float3 n = vmesh::Cross(e1, e2);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        const float angle = std::acos(std::max(-1.0f, std::min(1.0f, vmesh::Dot(e1, e2))));
        const float length = vmesh::Length(n);
        // The cross product has the length of the sine of the angle; dividing by it leaves a unit
        // normal weighted by the angle alone. A right-angled corner counts 1.571 and a 45 degree
        // one 0.785, whatever the size of the triangles. A zero cross product adds nothing.
        sum += length > 0.0f ? n * (angle / length) : n * angle;
    }
    const float length = vmesh::Length(sum);
    // When the sum is zero, for instance with no usable corner, a zero normal is stored rather
    // than dividing by zero.
    m_normals[point].normal = length > 0.0f ? sum * (1.0f / length) : sum;
}

// Moves each point to a mean of itself and its neighbours. With innerSides false, points off the
// border keep weight 0 and end where they began.
void RecMesh2::SmoothPass(bool innerSides)
{
    if (!HasPoints() || !HasFaces())
        return;
    if (m_edges.IsEmpty())
        UpdateTopology();
    const int32_t count = PointCount();
    std::vector<Float3> before(static_cast<size_t>(count));
    // Sums read this copy of the old positions, so the result does not depend on the order of the
    // points.
    for (int32_t i = 0; i < count; ++i)
        before[i] = m_points[i].position;
    std::vector<Float3> sum(static_cast<size_t>(count));
    std::vector<float> weight(static_cast<size_t>(count), 0.0f);
    const auto addSide = [&](int32_t a, int32_t b) {
        if (!ValidIndex(a, count) || !ValidIndex(b, count))
            return;
        sum[a] += before[b];
        sum[b] += before[a];
        weight[a] += 1.0f;
        weight[b] += 1.0f;
    };
    if (innerSides) {
        for (const Face& face : m_faces) {
            // Goes by faces, so a side shared by two faces counts twice. An inner point with six
            // neighbours gets weight 12, and its own position makes 13.
            for (int side = 0; side < 3; ++side)
                addSide(face.corners[side].point, face.corners[(side + 1) % 3].point);
        }
    }
    // Border points follow the border only: their sums restart from
    // themselves and take their border neighbours.
    for (const Edge& edge : m_edges) {
        // A border edge has exactly one face. Resetting all border points in a loop of its own
        // matters: done together with the adding below, a point's second edge would wipe out what
        // its first had added.
        if (edge.faces.Count() != 1 || !ValidIndex(edge.a, count) || !ValidIndex(edge.b, count))
            continue;
        sum[edge.a] = before[edge.a];
        sum[edge.b] = before[edge.b];
        weight[edge.a] = 1.0f;
        weight[edge.b] = 1.0f;
    }
    for (const Edge& edge : m_edges) {
        if (edge.faces.Count() == 1)
            addSide(edge.a, edge.b);
    }
    for (int32_t i = 0; i < count; ++i) {
        // The point's own position is added once more here, so a border point counts itself twice:
        // with two border neighbours it moves to (2 * own + a + b) / 4.
        const double scale = 1.0 / (double(weight[i]) + 1.0);
        const Float3 total = sum[i] + before[i];
        m_points[i].position = {float(total.x * scale), float(total.y * scale), float(total.z * scale)};
    }
}

void RecMesh2::Smooth() { SmoothPass(true); }

void RecMesh2::SmoothBoundary() { SmoothPass(false); }

// The face-adjacency table belongs to the current faces when it has one
// entry per face and every entry names existing faces that share a side.
bool RecMesh2::TopologyMatchesFaces() const
{
    if (m_faceAdjacency.Count() != FaceCount() || m_pointAdjacency.Count() != PointCount())
        return false;
    for (const FaceAdjacency& entry : m_faceAdjacency) {
        if (entry.neighbourFaces.Count() != entry.sharedEdges.Count())
            return false;
        for (int32_t k = 0; k < entry.neighbourFaces.Count(); ++k) {
            if (!ValidIndex(entry.neighbourFaces[k], FaceCount()) || !ValidIndex(entry.sharedEdges[k], EdgeCount()))
                return false;
        }
    }
    // Equal counts do not prove that the tables fit, as faces may have been replaced one for one.
    // So each face listed on an edge must still have at least two corners on the edge's ends.
    for (const Edge& edge : m_edges) {
        for (int32_t f : edge.faces) {
            if (!ValidIndex(f, FaceCount()))
                return false;
            const Face& face = m_faces[f];
            int hits = 0;
            for (const Corner& corner : face.corners)
                hits += (corner.point == edge.a || corner.point == edge.b) ? 1 : 0;
            if (hits < 2)
                return false;
        }
    }
    return true;
}

// Keeps the largest piece whatever its size, and the others only if they have more than maxFaces
// faces. With pieces of 500, 20 and 3 faces and a limit of 10, only the 3 go.
void RecMesh2::RemoveSmallComponents(int32_t maxFaces)
{
    if (!HasFaces() || !HasPoints())
        return;
    if (!TopologyMatchesFaces())
        UpdateTopology();

    const int32_t faceCount = FaceCount();
    std::vector<bool> visited(static_cast<size_t>(faceCount), false);
    std::vector<std::vector<int32_t>> components;
    for (int32_t start = 0; start < faceCount; ++start) {
        if (visited[start])
            continue;
        components.emplace_back();
        std::deque<int32_t> queue{start};
        // Marked when queued, not when taken out, so a face reached from several neighbours enters
        // the queue once.
        visited[start] = true;
        while (!queue.empty()) {
            const int32_t face = queue.front();
            queue.pop_front();
            // Pieces connect through shared sides; two parts that touch at a single point count as
            // separate.
            for (int32_t neighbour : m_faceAdjacency[face].neighbourFaces) {
                if (!visited[neighbour]) {
                    visited[neighbour] = true;
                    queue.push_back(neighbour);
                }
            }
            components.back().push_back(face);
        }
    }
    if (components.size() <= 1)
        return;
    size_t largest = 0;
    for (size_t i = 1; i < components.size(); ++i) {
        // The strict comparison lets the earliest piece win a tie.
        if (components[i].size() > components[largest].size())
            largest = i;
    }
    std::vector<bool> removed(static_cast<size_t>(faceCount), false);
    bool anyRemoved = false;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i == largest || static_cast<int64_t>(components[i].size()) > maxFaces)
            continue;
        for (int32_t face : components[i])
            removed[face] = true;
        anyRemoved = true;
    }
    // Leaves before the rebuild, so a mesh that loses nothing keeps its texture coordinates and
    // tags.
    if (!anyRemoved)
        return;

    std::vector<int32_t> newIndex(static_cast<size_t>(PointCount()), -1);
    std::vector<Float3> keptPoints;
    std::vector<Float3> keptNormals;
    std::vector<std::array<int32_t, 3>> keptFaces;
    for (int32_t f = 0; f < faceCount; ++f) {
        if (removed[f])
            continue;
        std::array<int32_t, 3> corners{};
        bool usable = true;
        for (int c = 0; c < 3; ++c) {
            const int32_t p = m_faces[f].corners[c].point;
            if (!ValidIndex(p, PointCount())) {
                usable = false;
                break;
            }
            // A point gets its new number when a kept face first uses it, so points used only by
            // removed faces, or by none, drop out. A point and its normal are stored together,
            // which keeps both lists in step.
            if (newIndex[p] < 0) {
                newIndex[p] = static_cast<int32_t>(keptPoints.size());
                keptPoints.push_back(m_points[p].position);
                keptNormals.push_back(p < NormalCount() ? m_normals[p].normal : Float3{});
            }
            corners[c] = newIndex[p];
        }
        if (usable)
            keptFaces.push_back(corners);
    }
    // Everything still needed has to be copied out by now, since the mesh is refilled from these
    // lists.
    Clear();
    for (const Float3& point : keptPoints)
        AddPoint(point);
    for (const Float3& normal : keptNormals)
        AddNormal(normal);
    // Points and normals share one numbering, so the same index is passed for both. Texture
    // coordinates are not carried over.
    for (const std::array<int32_t, 3>& c : keptFaces)
        AddFace(c[0], c[0], -1, c[1], c[1], -1, c[2], c[2], -1, -1);
}
