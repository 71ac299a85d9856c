// Splitting faces where a plane crosses their edges, so later cuts can
// follow the plane exactly.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "Sources/Mesh/OrbMesh/ParallelChunks.h"
#include "Sources/Mesh/MeshOperations/MeshOpsFrames.h"

#include <algorithm>
#include <array>
#include <tuple>

using vmesh::Float2;
using vmesh::Float3;

namespace {

bool EdgeLess(const OrbMesh::Edge& l, const OrbMesh::Edge& r)
{
    return std::tie(l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z) < std::tie(r.a.x, r.a.y, r.a.z, r.b.x, r.b.y, r.b.z);
}

bool SameEdge(const OrbMesh::Edge& l, const OrbMesh::Edge& r) { return !EdgeLess(l, r) && !EdgeLess(r, l); }

} // namespace

void OrbMeshOperations::SplitByPlane(const Float3& point, const Float3& normal, const EdgeFilter& filter)
{
    if (!m_mesh)
        return;
    OrbMesh& mesh = *m_mesh;
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    const std::vector<Float3>& positions = mesh.Positions();
    // Each position's signed distance, made once rather than per edge end:
    // strictly opposite signs split an edge, an end on the plane never does.
    // Each vertex record's position, -1 for a deleted record or one without
    // a usable position, is looked up once too.
    std::vector<float> side(positions.size());
    vmesh::ForChunks(positions.size(), [&](size_t first, size_t end) {
        for (size_t p = first; p < end; ++p)
            side[p] = vmesh::Dot(vmeshops::ToDisplay(positions[p]) - point, normal);
    });
    std::vector<int32_t> recordPosition(vertices.size());
    vmesh::ForChunks(vertices.size(), [&](size_t first, size_t end) {
        for (size_t v = first; v < end; ++v) {
            const int32_t p = vertices[v].position;
            const bool usable = !mesh.IsVertexDeleted(v) && p >= 0 && static_cast<size_t>(p) < positions.size();
            recordPosition[v] = usable ? p : -1;
        }
    });
    auto positionOfCorner = [&](int32_t v) {
        return v >= 0 && static_cast<size_t>(v) < vertices.size() ? recordPosition[static_cast<size_t>(v)] : -1;
    };

    // The edges of the live faces, as OrbMesh::CollectEdges lists them (a
    // face with an unusable corner or two corners at one position is
    // deleted), but only those the plane crosses: whether an edge splits
    // depends on its ends alone, and a plane meets few of a scan's edges,
    // so only those few are sorted into runs of equal edges. Chunks of
    // faces are listed apart and joined in face order.
    const size_t faceCount = mesh.Faces().size();
    const size_t chunks = vmesh::ChunkCount(faceCount);
    std::vector<std::vector<OrbMesh::Edge>> chunkEdges(chunks);
    std::vector<std::vector<size_t>> chunkDegenerate(chunks);
    const std::vector<OrbMesh::Face>& faces = mesh.Faces();
    vmesh::RunChunks(faceCount, chunks, [&](size_t chunk, size_t first, size_t end) {
        for (size_t f = first; f < end; ++f) {
            if (mesh.IsFaceDeleted(f))
                continue;
            const OrbMesh::Face& face = faces[f];
            const int32_t p[3] = {positionOfCorner(face.corner[0]), positionOfCorner(face.corner[1]),
                                  positionOfCorner(face.corner[2])};
            if (p[0] < 0 || p[1] < 0 || p[2] < 0 || positions[p[0]] == positions[p[1]]
                || positions[p[1]] == positions[p[2]] || positions[p[2]] == positions[p[0]]) {
                chunkDegenerate[chunk].push_back(f);
                continue;
            }
            for (int e = 0; e < 3; ++e) {
                const int32_t a = p[e], b = p[(e + 1) % 3];
                if (side[a] * side[b] < 0.0f)
                    chunkEdges[chunk].emplace_back(positions[a], positions[b], static_cast<int32_t>(f), e);
            }
        }
    });
    std::vector<OrbMesh::Edge> edges;
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        edges.insert(edges.end(), chunkEdges[chunk].begin(), chunkEdges[chunk].end());
        for (size_t f : chunkDegenerate[chunk])
            mesh.MarkFaceDeleted(f);
    }
    std::sort(edges.begin(), edges.end(), EdgeLess);
    // Each listed edge adds at most one position and, to its face, at most
    // one texture coordinate, three vertex records and two faces.
    mesh.ReserveRoomToAppend(edges.size(), mesh.TexCoords().empty() ? 0 : edges.size(), 3 * edges.size(),
                             2 * edges.size());

    // The split edges by face, so that only the few faces they cut are
    // visited: a table over every face costs more than the whole split.
    struct SplitEdge
    {
        size_t face;
        int32_t edge;
        int32_t inserted;
    };
    std::vector<SplitEdge> splitEdges;
    size_t first = 0;
    while (first < edges.size()) {
        size_t end = first + 1;
        while (end < edges.size() && SameEdge(edges[first], edges[end]))
            ++end;
        const OrbMesh::Edge& edge = edges[first];
        if (!filter || filter(edge)) {
            const Float3 a = vmeshops::ToDisplay(edge.a);
            const Float3 b = vmeshops::ToDisplay(edge.b);
            const float t = vmesh::Dot(point - a, normal) / vmesh::Dot(b - a, normal);
            const int32_t inserted = static_cast<int32_t>(mesh.Positions().size());
            mesh.AddPosition(vmeshops::ToDisplay(a + (b - a) * t));
            for (size_t i = first; i < end; ++i)
                splitEdges.push_back(SplitEdge{static_cast<size_t>(edges[i].face), edges[i].edge, inserted});
        }
        first = end;
    }
    std::sort(splitEdges.begin(), splitEdges.end(),
              [](const SplitEdge& l, const SplitEdge& r) { return l.face < r.face; });
    std::vector<FaceSplit> splits;
    for (const SplitEdge& split : splitEdges) {
        if (splits.empty() || splits.back().face != split.face) {
            splits.emplace_back();
            splits.back().face = split.face;
        }
        splits.back().split[split.edge] = split.inserted;
    }
    SplitListedFaces(splits, nullptr);
}

void OrbMeshOperations::SplitFaces(const std::vector<int32_t>& splitTable, std::vector<int32_t>& positionMap)
{
    if (!m_mesh)
        return;
    const size_t faceCount = std::min(m_mesh->Faces().size(), splitTable.size() / 3);
    std::vector<FaceSplit> splits;
    for (size_t f = 0; f < faceCount; ++f) {
        const int32_t* split = &splitTable[3 * f];
        if (m_mesh->IsFaceDeleted(f) || (split[0] < 0 && split[1] < 0 && split[2] < 0))
            continue;
        splits.emplace_back();
        splits.back().face = f;
        std::copy(split, split + 3, splits.back().split);
    }
    SplitListedFaces(splits, &positionMap);
}

void OrbMeshOperations::SplitListedFaces(const std::vector<FaceSplit>& splits, std::vector<int32_t>* positionMap)
{
    if (!m_mesh)
        return;
    OrbMesh& mesh = *m_mesh;
    std::vector<OrbMesh::Face> made;
    // A face split on k edges adds k texture coordinates at most, 3 k vertex
    // records and k + 1 faces (4 for k = 3): room for all of it at once.
    size_t splitEdgeCount = 0;
    for (const FaceSplit& row : splits)
        splitEdgeCount += (row.split[0] >= 0) + (row.split[1] >= 0) + (row.split[2] >= 0);
    mesh.ReserveRoomToAppend(0, mesh.TexCoords().empty() ? 0 : splitEdgeCount, 3 * splitEdgeCount,
                             2 * splitEdgeCount);

    auto positionOf = [&](int32_t vertex) -> Float3 {
        const int32_t p = mesh.Vertices()[vertex].position;
        return p >= 0 && static_cast<size_t>(p) < mesh.Positions().size() ? mesh.Positions()[p] : Float3{};
    };
    auto texCoordOf = [&](int32_t index) -> Float2 {
        return index >= 0 && static_cast<size_t>(index) < mesh.TexCoords().size() ? mesh.TexCoords()[index] : Float2{};
    };

    for (const FaceSplit& row : splits) {
        const size_t f = row.face;
        if (f >= mesh.Faces().size() || mesh.IsFaceDeleted(f))
            continue;
        const int32_t* split = row.split;
        int k = 0;
        int g = -1;
        for (int c = 0; c < 3; ++c) {
            if (split[c] >= 0) {
                ++k;
                if (g < 0)
                    g = c;
            }
        }
        if (k == 0)
            continue;
        const OrbMesh::Face face = mesh.Faces()[f];

        // Texture coordinate of each split point.
        std::array<int32_t, 3> splitTexCoord{-1, -1, -1};
        for (int i = 0; i < 3; ++i) {
            if (split[i] < 0 || mesh.TexCoords().empty())
                continue;
            const int32_t next = (i + 1) % 3;
            const int32_t t0 = mesh.Vertices()[face.corner[i]].texCoord;
            const int32_t t1 = mesh.Vertices()[face.corner[next]].texCoord;
            if (face.tag == -1 || t0 == -1 || t1 == -1) {
                splitTexCoord[i] = 0;
                continue;
            }
            const Float3 a0 = positionOf(face.corner[i]);
            const Float3 a1 = positionOf(face.corner[next]);
            const float span = vmesh::Length(a1 - a0);
            const float along = span > 0.0f ? vmesh::Length(mesh.Positions()[split[i]] - a0) / span : 0.0f;
            const Float2 u0 = texCoordOf(t0);
            const Float2 u1 = texCoordOf(t1);
            splitTexCoord[i] = static_cast<int32_t>(mesh.TexCoords().size());
            mesh.AddTexCoord(u0.u + (u1.u - u0.u) * along, u0.v + (u1.v - u0.v) * along);
        }

        // A fresh vertex record at the split point of edge i.
        auto splitVertex = [&](int i) {
            const int32_t vertex = static_cast<int32_t>(mesh.Vertices().size());
            mesh.AddVertexRecord(split[i], -1, splitTexCoord[i], -1);
            if (positionMap && static_cast<size_t>(split[i]) < positionMap->size())
                (*positionMap)[static_cast<size_t>(split[i])] = vertex;
            return vertex;
        };

        const int triangles = std::min(k + 1, 3);
        for (int o = 0; o < triangles; ++o) {
            const int c = (g + o) % 3;
            const int c1 = (c + 1) % 3;
            const int c2 = (c + 2) % 3;
            OrbMesh::Face piece;
            piece.tag = face.tag;
            piece.corner[0] = face.corner[c];
            piece.corner[1] = split[c] >= 0 ? splitVertex(c) : face.corner[c1];
            if (split[c2] >= 0)
                piece.corner[2] = splitVertex(c2);
            else if (split[c] >= 0 && split[c1] >= 0)
                piece.corner[2] = splitVertex(c1);
            else
                piece.corner[2] = face.corner[c2];
            made.push_back(piece);
        }
        if (k == 3) {
            OrbMesh::Face middle;
            middle.tag = face.tag;
            for (int i = 0; i < 3; ++i)
                middle.corner[i] = splitVertex(i);
            made.push_back(middle);
        }
        mesh.MarkFaceDeleted(f);
    }

    const size_t start = mesh.Faces().size();
    mesh.AppendEmptyFaces(made.size());
    for (size_t i = 0; i < made.size(); ++i)
        mesh.SetFace(start + i, made[i]);
}
