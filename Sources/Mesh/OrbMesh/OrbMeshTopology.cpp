#include "Sources/Mesh/OrbMesh/AdjacencyTables.h"
#include "Sources/Mesh/OrbMesh/IndexSort.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/MeshValueOrder.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"

#include <algorithm>
#include <deque>
#include <numeric>

using vmesh::Float3;

namespace {

// An edge's two end points as integer keys of Float3Less's order, packed
// two to a word with the more significant one high, so that the sort
// compares three integers instead of testing floats for NaN.
struct EdgeOrderKey
{
    uint64_t v[3];
};

EdgeOrderKey EdgeKeyOf(const OrbMesh::Edge& e)
{
    using vmesh::FloatOrderKey;
    auto pair = [](uint32_t high, uint32_t low) { return (uint64_t(high) << 32) | low; };
    return EdgeOrderKey{{pair(FloatOrderKey(e.a.x), FloatOrderKey(e.a.y)),
                         pair(FloatOrderKey(e.a.z), FloatOrderKey(e.b.x)),
                         pair(FloatOrderKey(e.b.y), FloatOrderKey(e.b.z))}};
}

// A function object rather than a function pointer, so the sort inlines the
// comparison it makes millions of times per rebuild.
struct EdgeOrderKeyLess
{
    bool operator()(const EdgeOrderKey& l, const EdgeOrderKey& r) const
    {
        if (l.v[0] != r.v[0])
            return l.v[0] < r.v[0];
        if (l.v[1] != r.v[1])
            return l.v[1] < r.v[1];
        return l.v[2] < r.v[2];
    }
};

// Exact equality: an edge with a NaN endpoint matches nothing and stays a
// border edge.
bool EdgeKeyEqual(const OrbMesh::Edge& e, const OrbMesh::Edge& f)
{
    return e.a == f.a && e.b == f.b;
}

// Fills one entry per element of the lists from (element, face, corner)
// triples, each element's faces in face order. The triples are laid out
// element by element in one flat table first; the entries, each allocated
// once at its size, are then copied from it on the pool.
template <typename ElementOfCorner>
void BuildAdjacency(std::vector<OrbMesh::AdjacencyEntry>& table, size_t elementCount,
                    const std::vector<OrbMesh::Face>& faces, const std::vector<bool>& deletedFaces,
                    ElementOfCorner elementOf)
{
    vmesh::ReleaseAdjacency(table);
    table.resize(elementCount);
    std::vector<size_t> start(elementCount + 1, 0);
    for (size_t j = 0; j < faces.size(); ++j) {
        if (deletedFaces[j])
            continue;
        for (int k = 0; k < 3; ++k) {
            const int64_t element = elementOf(faces[j].corner[k]);
            if (element >= 0 && static_cast<size_t>(element) < elementCount)
                ++start[static_cast<size_t>(element) + 1];
        }
    }
    for (size_t i = 0; i < elementCount; ++i)
        start[i + 1] += start[i];
    std::vector<uint64_t> flatFaces(start[elementCount]);
    std::vector<uint8_t> flatCorners(start[elementCount]);
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t j = 0; j < faces.size(); ++j) {
        if (deletedFaces[j])
            continue;
        for (int k = 0; k < 3; ++k) {
            const int64_t element = elementOf(faces[j].corner[k]);
            if (element >= 0 && static_cast<size_t>(element) < elementCount) {
                const size_t slot = next[static_cast<size_t>(element)]++;
                flatFaces[slot] = j;
                flatCorners[slot] = static_cast<uint8_t>(k);
            }
        }
    }
    vmesh::ForChunks(elementCount, vmesh::kFineChunkLength, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            if (start[i] == start[i + 1])
                continue;
            OrbMesh::AdjacencyEntry& entry = table[i];
            entry.faces.assign(flatFaces.begin() + static_cast<std::ptrdiff_t>(start[i]),
                               flatFaces.begin() + static_cast<std::ptrdiff_t>(start[i + 1]));
            entry.corners.assign(flatCorners.begin() + static_cast<std::ptrdiff_t>(start[i]),
                                 flatCorners.begin() + static_cast<std::ptrdiff_t>(start[i + 1]));
        }
    });
}

} // namespace

void vmesh::ReleaseAdjacency(std::vector<OrbMesh::AdjacencyEntry>& table)
{
    vmesh::ForChunks(table.size(), vmesh::kFineChunkLength, [&table](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            std::vector<uint64_t>().swap(table[i].faces);
            std::vector<uint64_t>().swap(table[i].corners);
        }
    });
    table.clear();
}

std::vector<OrbMesh::Edge> OrbMesh::CollectEdges()
{
    std::vector<Edge> edges;
    edges.reserve(3 * LiveFaceCount());
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            continue;
        const Face& face = m_faces[f];
        bool degenerate = false;
        for (int k = 0; k < 3 && !degenerate; ++k) {
            const int next = (k + 1) % 3;
            if (!IsUsableVertex(face.corner[k]))
                degenerate = true;
            else if (IsUsableVertex(face.corner[next]) && CornerPosition(face, k) == CornerPosition(face, next))
                degenerate = true;
        }
        if (degenerate) {
            MarkFaceDeleted(f);
            continue;
        }
        const int32_t faceIndex = static_cast<int32_t>(f);
        for (int e = 0; e < 3; ++e)
            edges.emplace_back(CornerPosition(face, e), CornerPosition(face, (e + 1) % 3), faceIndex, e);
    }
    return edges;
}

void OrbMesh::UpdateFaceFaceTopology()
{
    if (m_faceFaceValid)
        return;
    m_faceFace.assign(6 * m_faces.size(), -1);
    if (LinkFacesOfOrderedPositions()) {
        m_faceFaceValid = true;
        return;
    }
    const std::vector<Edge> edges = CollectEdges();
    // Edges in their end points' order, equal ones in the order they were
    // listed (face, then edge): the order is total, so the cycles below
    // are the same on any number of threads.
    std::vector<int32_t> order(edges.size());
    std::iota(order.begin(), order.end(), 0);
    vmesh::SortIndicesByKey(
        order, [&edges](int32_t i) { return EdgeKeyOf(edges[static_cast<size_t>(i)]); }, EdgeOrderKeyLess());

    // Each run of equal edges becomes a cycle: every edge points at the
    // next one and the last at the first, so a border edge points at
    // itself and a manifold edge links its two faces both ways.
    size_t start = 0;
    while (start < order.size()) {
        const Edge& first = edges[static_cast<size_t>(order[start])];
        size_t end = start + 1;
        while (end < order.size() && EdgeKeyEqual(first, edges[static_cast<size_t>(order[end])]))
            ++end;
        for (size_t i = start; i < end; ++i) {
            const Edge& edge = edges[static_cast<size_t>(order[i])];
            const Edge& next = edges[static_cast<size_t>(order[i + 1 < end ? i + 1 : start])];
            m_faceFace[6 * static_cast<size_t>(edge.face) + edge.edge] = next.face;
            m_faceFace[6 * static_cast<size_t>(edge.face) + 3 + edge.edge] = next.edge;
        }
        start = end;
    }
    m_faceFaceValid = true;
}

void OrbMesh::UpdateVertexFaceAdjacency()
{
    if (m_vertexFaceValid)
        return;
    BuildAdjacency(m_vertexFaces, m_vertices.size(), m_faces, m_deletedFaces,
                   [](int32_t vertex) { return static_cast<int64_t>(vertex); });
    m_vertexFaceValid = true;
}

void OrbMesh::UpdatePositionFaceAdjacency()
{
    if (m_positionFaceValid)
        return;
    BuildAdjacency(m_positionFaces, m_positions.size(), m_faces, m_deletedFaces, [this](int32_t vertex) {
        if (vertex < 0 || static_cast<size_t>(vertex) >= m_vertices.size())
            return int64_t(-1);
        return static_cast<int64_t>(m_vertices[vertex].position);
    });
    m_positionFaceValid = true;
}

void OrbMesh::UpdateTopology()
{
    if (m_faces.empty()) {
        m_faceFace.clear();
        m_vertexFaces.assign(m_vertices.size(), AdjacencyEntry());
        m_positionFaces.assign(m_positions.size(), AdjacencyEntry());
        m_faceFaceValid = true;
        m_vertexFaceValid = true;
        m_positionFaceValid = true;
        return;
    }
    // Face-face first: it may mark degenerate faces deleted, which the two
    // lists must not contain.
    UpdateFaceFaceTopology();
    UpdateVertexFaceAdjacency();
    UpdatePositionFaceAdjacency();
}

bool OrbMesh::CheckFaceFaceTopology() const
{
    if (!m_faceFaceValid)
        vmesh::LogMeshError("Error. Update face-face topology before checking!");
    return m_faceFaceValid;
}

std::vector<OrbMesh::Component> OrbMesh::ConnectedComponents() const
{
    std::vector<Component> components;
    const size_t faceCount = m_faces.size();
    const bool tableFits = m_faceFace.size() == 6 * faceCount;
    std::vector<bool> visited(faceCount, false);
    std::deque<size_t> queue;
    for (size_t seed = 0; seed < faceCount; ++seed) {
        if (m_deletedFaces[seed] || visited[seed])
            continue;
        Component component;
        visited[seed] = true;
        queue.push_back(seed);
        while (!queue.empty()) {
            const size_t face = queue.front();
            queue.pop_front();
            ++component.faceCount;
            component.faces.push_back(static_cast<int32_t>(face));
            if (!tableFits)
                continue;
            for (int e = 0; e < 3; ++e) {
                const int32_t neighbour = m_faceFace[6 * face + e];
                if (neighbour < 0 || static_cast<size_t>(neighbour) >= faceCount)
                    continue;
                if (m_deletedFaces[neighbour] || visited[neighbour])
                    continue;
                visited[neighbour] = true;
                queue.push_back(static_cast<size_t>(neighbour));
            }
        }
        components.push_back(std::move(component));
    }
    return components;
}

std::set<int32_t> OrbMesh::PositionNeighbours(size_t position)
{
    UpdatePositionFaceAdjacency();
    std::set<int32_t> neighbours;
    if (position >= m_positionFaces.size())
        return neighbours;
    const AdjacencyEntry& entry = m_positionFaces[position];
    for (size_t i = 0; i < entry.faces.size(); ++i) {
        const Face& face = m_faces[entry.faces[i]];
        const int corner = static_cast<int>(entry.corners[i]);
        for (int step = 1; step <= 2; ++step) {
            const int32_t vertex = face.corner[(corner + step) % 3];
            if (vertex >= 0 && static_cast<size_t>(vertex) < m_vertices.size())
                neighbours.insert(m_vertices[vertex].position);
        }
    }
    return neighbours;
}

std::vector<uint64_t> OrbMesh::FacesOfPositionPair(size_t positionA, size_t positionB) const
{
    std::vector<uint64_t> shared;
    if (positionA >= m_positionFaces.size() || positionB >= m_positionFaces.size())
        return shared;
    const std::vector<uint64_t>& facesA = m_positionFaces[positionA].faces;
    const std::vector<uint64_t>& facesB = m_positionFaces[positionB].faces;
    for (uint64_t face : facesA) {
        for (uint64_t other : facesB) {
            if (face == other)
                shared.push_back(face);
        }
    }
    return shared;
}
