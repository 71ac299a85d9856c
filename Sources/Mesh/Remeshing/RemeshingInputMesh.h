#pragma once
// The triangle mesh the remeshing engine works from: vertices and faces plus
// flat adjacency tables (edges, faces and edges around each vertex, faces on
// each side of an edge, edges of each face). Building the tables also checks
// that the mesh is an oriented 2-manifold; a mesh that is not gets no tables.
#include "Sources/Mesh/Remeshing/RangeExpression.h"
#include "Sources/Mesh/Remeshing/RemeshingInnerMesh.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace remeshing_input_mesh_property {

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float density = -1.0f;
    bool boundary = false;
};

struct Face {
    int vertex[3] = {-1, -1, -1};
    int reserved[4] = {-1, -1, -1, -1};
};

inline Face MakeFace(int a, int b, int c)
{
    Face face;
    face.vertex[0] = a;
    face.vertex[1] = b;
    face.vertex[2] = c;
    return face;
}

} // namespace remeshing_input_mesh_property

namespace fuhrmann_remeshing_property {

class RemeshingInputMesh final
    : public RemeshingInnerMesh<remeshing_input_mesh_property::Vertex,
                                remeshing_input_mesh_property::Face,
                                remeshing_inner_mesh_property::Edge> {
public:
    struct Range64 {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
    };
    struct Range32 {
        int begin = 0;
        int end = 0;
    };
    using FacePredicate = std::function<bool(int)>;
    using Progress = std::function<void(float)>;

    // Replaces the mesh with the vertices and triangles of an OBJ file; false,
    // with an empty mesh and an error line for the user, when the file cannot
    // be opened or holds a face that is not a triangle of existing vertices.
    bool LoadObj(const QString& path);

    // Deletes the faces and vertices that keep the mesh from being an oriented
    // 2-manifold; never moves or adds anything. Expects no topology tables and
    // leaves none. Progress fractions (0..1) come on the caller's thread.
    void Clean(const Progress& progress);
    // Faces on an edge with three or more faces or two of the same direction.
    void RemoveNonManifoldEdgeFaces(const Progress& progress);
    // Vertices with more than one fan, and their faces; needs the face edges,
    // edge faces and edges of the current faces.
    void RemoveNonManifoldVertices(const Progress& progress);

    void ClearTopology() override;
    // The adjacency answers are defined below the class: the patch growth
    // of the relaxation asks them millions of times per run.
    bool IsBoundaryEdge(int edge) const override;
    std::size_t VertexFaceCount(int vertex) const override;
    int NeighbourFace(int face, int k) const override;
    std::pair<int, int> NeighbourFaceAndEdge(int face, int k) const override;
    void AllocateVertexTables() override;
    void ResetFaceEdges() override;
    void BuildVertexFaces(const std::vector<int>& counts) override;
    void BuildVertexEdges() override;
    void ResetEdgeFaces(int edgeCount) override;
    bool SetEdgeFace(int edge, int side, const CornerRecord& record) override;
    bool SetFaceEdge(int face, int k, int edge) override;
    int VertexFace(int vertex, int i) const override;
    int VertexFaceCorner(int vertex, int i) const override;
    void ClearFaceEdges() override;

    // Builds all tables; false (and no tables) when the mesh is not an oriented
    // 2-manifold. checkVertices adds the one-fan-per-vertex test.
    bool BuildTopology(bool checkVertices);

    // Faces in the fan around the vertex at (face, corner); a face for which
    // stop answers true ends the walk and is not counted.
    std::size_t FanFaceCount(int face, int corner, const FacePredicate& stop) const;
    bool HasNonManifoldVertex(const std::vector<int>* counts = nullptr) const;
    bool IsVertexManifold(int vertex, const FacePredicate& ignore) const;

    // The new face i is the old face order[i]; the tables become stale.
    void ReorderFaces(const std::vector<int>& order);
    // The new vertex i is the old vertex order[i]; faces are renumbered.
    void ReorderVertices(const std::vector<int>& order);
    // Compaction from the end; face order is not kept. Faces with a negative
    // vertex index are removed too.
    void RemoveMarkedFaces(const std::vector<bool>& marks);
    // Removed vertices leave -1 in the faces that used them.
    void RemoveMarkedVertices(const std::vector<bool>& marks);

    // Sorted corner records; empty when a face repeats a vertex or names one
    // the mesh lacks.
    std::vector<CornerRecord> MakeCornerRecords() const;
    bool BuildEdges(const std::vector<CornerRecord>& records);

    IntPairRange VertexFaceRange(int vertex) const;
    FirstOfPairRange VertexFaceIndices(int vertex) const;
    IntPairRange VertexEdgeRange(int vertex) const;
    IntRange FaceEdgeRange(int face) const;

    std::vector<Range64> VertexFaceRanges;
    std::vector<IntPair> VertexFaces;
    std::vector<std::array<int, 2>> EdgeFaces;
    std::vector<Range32> VertexEdgeRanges;
    std::vector<IntPair> VertexEdges;
    std::vector<std::array<int, 3>> FaceEdges;

private:
    std::vector<int> CornerCounts() const;
};

inline bool RemeshingInputMesh::IsBoundaryEdge(int edge) const
{
    const auto& sides = EdgeFaces[edge];
    return (sides[0] >= 0) != (sides[1] >= 0);
}

inline std::size_t RemeshingInputMesh::VertexFaceCount(int vertex) const
{
    const Range64& range = VertexFaceRanges[vertex];
    return static_cast<std::size_t>(range.end - range.begin);
}

inline int RemeshingInputMesh::NeighbourFace(int face, int k) const
{
    const auto& sides = EdgeFaces[FaceEdges[face][k]];
    return sides[0] == face ? sides[1] : sides[0];
}

inline std::pair<int, int> RemeshingInputMesh::NeighbourFaceAndEdge(int face, int k) const
{
    const int edge = FaceEdges[face][k];
    const int neighbour = NeighbourFace(face, k);
    if (neighbour < 0)
        return {-1, -1};
    for (int k2 = 0; k2 < 3; ++k2) {
        if (FaceEdges[neighbour][k2] == edge)
            return {neighbour, k2};
    }
    return {-1, -1};
}

inline int RemeshingInputMesh::VertexFace(int vertex, int i) const
{
    return VertexFaces[VertexFaceRanges[vertex].begin + static_cast<std::uint64_t>(i)].first;
}

inline int RemeshingInputMesh::VertexFaceCorner(int vertex, int i) const
{
    return VertexFaces[VertexFaceRanges[vertex].begin + static_cast<std::uint64_t>(i)].second;
}

} // namespace fuhrmann_remeshing_property
