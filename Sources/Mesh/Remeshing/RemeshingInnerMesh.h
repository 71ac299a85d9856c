#pragma once
// Vertex, face and edge store shared by the remeshing meshes, with the
// adjacency operations each mesh answers from its own tables.
#include <cstddef>
#include <utility>
#include <vector>

namespace remeshing_inner_mesh_property {

struct Edge {
    int first = -1;
    int second = -1;
};

// One face corner seen as the directed edge it starts: a = the face's vertex at
// the corner, b = its vertex at the next corner.
struct CornerRecord {
    int a = -1;
    int b = -1;
    int face = -1;
    int corner = -1;
};

} // namespace remeshing_inner_mesh_property

namespace fuhrmann_remeshing_property {

template <class VertexT, class FaceT, class EdgeT>
class RemeshingInnerMesh {
public:
    using CornerRecord = remeshing_inner_mesh_property::CornerRecord;

    RemeshingInnerMesh() = default;
    RemeshingInnerMesh(const RemeshingInnerMesh&) = default;
    RemeshingInnerMesh& operator=(const RemeshingInnerMesh&) = default;
    virtual ~RemeshingInnerMesh() = default;

    virtual void ClearTopology() { Edges.clear(); }
    virtual bool IsBoundaryEdge(int edge) const = 0;
    // Kept for the table layout; no mesh answers anything but false.
    virtual bool HasPendingTopology() const { return false; }
    virtual std::size_t VertexFaceCount(int vertex) const = 0;
    virtual int NeighbourFace(int face, int k) const = 0;
    virtual std::pair<int, int> NeighbourFaceAndEdge(int face, int k) const = 0;
    virtual void AllocateVertexTables() = 0;
    virtual void ResetFaceEdges() {}
    virtual void BuildVertexFaces(const std::vector<int>& counts) = 0;
    virtual void BuildVertexEdges() = 0;
    virtual void ResetEdgeFaces(int edgeCount) = 0;
    virtual bool SetEdgeFace(int edge, int side, const CornerRecord& record) = 0;
    virtual bool SetFaceEdge(int face, int k, int edge) = 0;
    virtual int VertexFace(int vertex, int i) const = 0;
    virtual int VertexFaceCorner(int vertex, int i) const = 0;
    virtual void ClearFaceEdges() {}

    std::vector<VertexT> Vertices;
    std::vector<FaceT> Faces;
    std::vector<EdgeT> Edges;
};

} // namespace fuhrmann_remeshing_property
