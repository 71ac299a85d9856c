/*
 * Turns a set of host faces into a patch with one-rings and one ordered boundary loop, and records
 * in m_status when there is no such single loop. Both builds run the same chain: the base class
 * collects faces and vertices, then the vertices are classified and their rings stored, boundary
 * vertices are renumbered to the end, and the loop is walked along the rings. The rings hold host
 * vertex numbers and so survive the renumbering; the loop holds local numbers and must come last.
 */
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include <algorithm>

RoundMeshPatch::RoundMeshPatch(const MeshType* mesh)
    : MeshPatch(mesh)
{
}

void RoundMeshPatch::BuildFromAllFaces()
{
    MeshPatch::BuildFromAllFaces();
    BuildTopology();
    MoveBoundaryVerticesLast();
    ExtractBoundaryLoop();
}

void RoundMeshPatch::BuildFromFaces(const std::vector<uint64_t>& faces)
{
    MeshPatch::BuildFromFaces(faces);
    BuildTopology();
    MoveBoundaryVerticesLast();
    ExtractBoundaryLoop();
}

// Numbers new vertices at once, in the same first-use order as CollectVertices, so a patch can
// grow face by face. Both maps must already span the host mesh.
bool RoundMeshPatch::AddFaceWithVertices(uint64_t face)
{
    if (!AddFace(face))
        return false;
    for (uint64_t c = 0; c < 3; ++c) {
        const int32_t v = HostFaceVertex(face, c);
        if (m_vertexLocal[v] < 0) {
            m_vertexLocal[v] = static_cast<int32_t>(m_vertices.size());
            m_vertices.push_back(static_cast<uint64_t>(v));
        }
    }
    return true;
}

bool RoundMeshPatch::ContainsVertex(uint64_t vertex) const
{
    return vertex < m_vertexLocal.size() && m_vertexLocal[vertex] >= 0;
}

void RoundMeshPatch::Clear()
{
    m_faces.clear();
    m_vertices.clear();
    m_faceLocal.clear();
    m_vertexLocal.clear();
    m_uv.clear();
}

void RoundMeshPatch::Recycle()
{
    const auto clear = [](std::vector<int32_t>& map, uint64_t i) {
        if (i < map.size())
            map[i] = -1;
    };
    // The growth's rejected and pending marks sit only on a step's candidate
    // faces and their corners, and each step clears them again; what a build
    // leaves are the patch's own faces and vertices.
    for (uint64_t f : m_faces)
        clear(m_faceLocal, f);
    for (uint64_t v : m_vertices)
        clear(m_vertexLocal, v);
    // The lists go only now, since they told which map entries to reset. The maps keep their size,
    // so the work follows the patch and not the host mesh.
    m_faces.clear();
    m_vertices.clear();
    m_uv.clear();
    m_vertexKind.clear();
    m_boundaryLoop.clear();
    m_ring.clear();
    m_ringRange.clear();
    m_status = Ok;
}

void RoundMeshPatch::BuildTopology()
{
    const size_t n = m_vertices.size();
    m_vertexKind.assign(n, Interior);
    for (uint64_t f : m_faces) {
        for (uint64_t e = 0; e < 3; ++e) {
            // An edge is on the boundary where the host mesh ends or where the face beyond it is
            // outside the patch.
            const uint64_t g = HostNeighbourFace(f, e);
            if (g == f || m_faceLocal[g] < 0) {
                m_vertexKind[m_vertexLocal[HostFaceVertex(f, e)]] = Boundary;
                m_vertexKind[m_vertexLocal[HostFaceVertex(f, (e + 1) % 3)]] = Boundary;
            }
        }
    }
    // Working lists kept by the thread: a relaxation builds thousands of
    // patches of a few dozen vertices, one after another.
    thread_local std::vector<uint64_t> faceCount;
    thread_local std::vector<FanEntry> remembered;
    faceCount.assign(n, 0);
    remembered.assign(n, FanEntry{0, 0});
    for (uint64_t f : m_faces) {
        for (uint64_t c = 0; c < 3; ++c) {
            const int32_t local = m_vertexLocal[HostFaceVertex(f, c)];
            ++faceCount[local];
            remembered[local] = {f, c};
        }
    }
    // A ring has at most one entry more than its fan has faces. The fans hold 3 corners per face
    // in total and there are at most 3 vertices per face, hence 6.
    m_ring.reserve(m_ring.size() + 6 * m_faces.size());
    m_ringRange.assign(n, {0, 0});
    // Reused from vertex to vertex: a patch of some dozens of vertices walks
    // as many fans.
    thread_local std::vector<FanEntry> forward;
    thread_local std::vector<FanEntry> backward;
    for (size_t i = 0; i < n; ++i) {
        CollectFan(remembered[i].face, remembered[i].corner, forward, backward);
        // One fan must reach every patch face at the vertex. Two triangles that touch only at a
        // point give a count of 2 but a fan of 1. This mark replaces Boundary, and
        // ExtractBoundaryLoop then gives up.
        if (backward.size() + forward.size() < faceCount[i])
            m_vertexKind[i] = NonManifold;
        m_ringRange[i].first = m_ring.size();
        // The fan in order runs from the last backward face, through the start face, to the last
        // forward one.
        const FanEntry& first = backward.empty() ? forward.front() : backward.back();
        const FanEntry& last = forward.back();
        const int32_t p = HostFaceVertex(first.face, (first.corner + 2) % 3);
        // Each face adds the vertex after its corner, so an open fan also needs the one before its
        // first face: 2 faces give 3 entries, a closed fan of 6 gives 6. For a boundary vertex
        // this extra first entry is the next vertex of the boundary loop.
        if (p != HostFaceVertex(last.face, (last.corner + 1) % 3))
            m_ring.push_back(static_cast<uint64_t>(p));
        const auto append = [&](const FanEntry& entry) {
            m_ring.push_back(static_cast<uint64_t>(HostFaceVertex(entry.face, (entry.corner + 1) % 3)));
        };
        for (auto it = backward.rbegin(); it != backward.rend(); ++it)
            append(*it);
        for (const FanEntry& entry : forward)
            append(entry);
        m_ringRange[i].second = m_ring.size();
    }
}

// Walks the faces around the vertex at corner a of face s, first across edge a into fan, then the
// other way into backward, which leaves out s and is ordered outward from it. Both walks stop at a
// border, an unlinked edge or a face outside the patch.
void RoundMeshPatch::CollectFan(uint64_t s, uint64_t a, std::vector<FanEntry>& fan,
                                std::vector<FanEntry>& backward) const
{
    fan.assign(1, FanEntry{s, a});
    backward.clear();
    // A broken adjacency must not walk forever: no fan holds more faces
    // than the vertex has.
    const uint64_t limit = HostVertexFaceCount(HostFaceVertex(s, a)) + 2;

    uint64_t reached = s;
    if (HostEdgeLinked(s, a)) {
        uint64_t left = s;
        uint64_t g = HostNeighbourFace(s, a);
        uint64_t k = HostNeighbourEdge(s, a);
        for (uint64_t steps = 0; steps < limit; ++steps) {
            if (g == left) { // a border
                reached = g;
                break;
            }
            if (g == s) { // the fan closed
                reached = left;
                break;
            }
            reached = g;
            // Neighbours run along their shared edge in opposite directions, so the vertex sits at
            // the end of edge k, and the edge with the corner's own number leads on. In the
            // backward walk it sits at the start, corner k, and the way on is edge k + 2.
            const uint64_t c = (k + 1) % 3;
            if (m_faceLocal[g] < 0)
                break;
            fan.push_back({g, c});
            if (!HostEdgeLinked(g, c))
                break;
            left = g;
            const uint64_t next = HostNeighbourFace(g, c);
            k = HostNeighbourEdge(g, c);
            g = next;
        }
    }

    const uint64_t back = (a + 2) % 3;
    if (!HostEdgeLinked(s, back))
        return;
    uint64_t g = HostNeighbourFace(s, back);
    uint64_t k = HostNeighbourEdge(s, back);
    // Either there is a border behind s, or the forward walk already got to the face there;
    // walking on would list faces of a closed fan twice.
    if (g == s || g == reached)
        return;
    for (uint64_t steps = 0; g != s && steps < limit; ++steps) {
        if (m_faceLocal[g] < 0)
            break;
        backward.push_back({g, k});
        const uint64_t edge = (k + 2) % 3;
        if (!HostEdgeLinked(g, edge))
            break;
        const uint64_t next = HostNeighbourFace(g, edge);
        if (next == g)
            break;
        k = HostNeighbourEdge(g, edge);
        g = next;
    }
}

void RoundMeshPatch::MoveBoundaryVerticesLast()
{
    if (m_vertices.empty())
        return;
    size_t i = 0;
    size_t j = m_vertices.size() - 1;
    // Kinds B I I B (boundary, interior) become I I B B by swapping places 0 and 2. Non-manifold
    // vertices stay in front with the interior ones.
    for (;;) {
        while (i < j && m_vertexKind[i] != Boundary)
            ++i;
        while (i < j && m_vertexKind[j] == Boundary)
            --j;
        if (i >= j)
            return;
        // The map is updated while m_vertices still has the old order; kind and ring range then
        // move along with their vertex.
        m_vertexLocal[m_vertices[i]] = static_cast<int32_t>(j);
        m_vertexLocal[m_vertices[j]] = static_cast<int32_t>(i);
        std::swap(m_vertices[i], m_vertices[j]);
        std::swap(m_vertexKind[i], m_vertexKind[j]);
        std::swap(m_ringRange[i], m_ringRange[j]);
    }
}

void RoundMeshPatch::ExtractBoundaryLoop()
{
    const size_t n = m_vertices.size();
    if (n == 0) {
        m_status = NoBoundary;
        return;
    }
    if (std::find(m_vertexKind.begin(), m_vertexKind.end(), NonManifold) != m_vertexKind.end()) {
        m_status = NonManifoldVertex;
        return;
    }
    const size_t b = static_cast<size_t>(std::count(m_vertexKind.begin(), m_vertexKind.end(), Boundary));
    if (b == 0) {
        m_status = NoBoundary;
        return;
    }
    // At least one boundary vertex exists here, so the search ends; after the renumbering it is
    // the last vertex.
    size_t start = n - 1;
    while (m_vertexKind[start] != Boundary)
        --start;
    m_boundaryLoop.reserve(m_boundaryLoop.size() + b);
    const size_t loopStart = m_boundaryLoop.size();
    size_t current = start;
    bool closed = false;
    // The walk ends at the start, or after as many steps as there are
    // boundary vertices (a second boundary, or a broken ring).
    for (size_t steps = 0; steps < b; ++steps) {
        m_boundaryLoop.push_back(current);
        const auto& range = m_ringRange[current];
        if (range.first == range.second)
            break;
        const int32_t next = m_vertexLocal[m_ring[range.first]];
        if (next < 0)
            break;
        current = static_cast<size_t>(next);
        if (current == start) {
            closed = true;
            break;
        }
    }
    // A closed walk must also have met every boundary vertex: a flat ring with 8 outer and 4 inner
    // ones closes after 8 or 4 steps, not 12, and gives SeveralBoundaries.
    m_status = (closed && m_boundaryLoop.size() - loopStart == b) ? Ok : SeveralBoundaries;
}
