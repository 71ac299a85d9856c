#pragma once
// Patches of the remeshing input mesh are cut through this adapter: it answers
// the patch interface from the input mesh's own adjacency tables. For the
// patches' builds it also keeps those answers as flat tables (positions,
// corners, the face across each edge and the faces of each vertex), made once
// when it is made: the relaxation builds a patch for most of its moves, and
// each build asks thousands of questions. The input mesh's topology must be
// built and the mesh must outlive the adapter, unchanged; every answer is a
// read, safe from many threads.
#include "Sources/Mesh/MeshPatch/MeshPatch.h"

#include <cstdint>
#include <vector>

namespace fuhrmann_remeshing_property {

class RemeshingInputMesh;

class MeshPatchFuhrmannInputAdapter : public MeshPatch::MeshType {
public:
    explicit MeshPatchFuhrmannInputAdapter(const RemeshingInputMesh* mesh);
    // The tables point into the adapter's own arrays.
    MeshPatchFuhrmannInputAdapter(const MeshPatchFuhrmannInputAdapter&) = delete;
    MeshPatchFuhrmannInputAdapter& operator=(const MeshPatchFuhrmannInputAdapter&) = delete;

    const float* GetPosition(uint64_t vertex) const override;
    int32_t GetFaceVertex(uint64_t face, uint64_t corner) const override;
    const float* GetCornerPosition(uint64_t face, uint64_t corner) const override;
    uint64_t GetFaceCount() const override;
    uint64_t GetVertexCount() const override;
    // The face itself at a boundary edge.
    uint64_t GetNeighbourFace(uint64_t face, uint64_t edge) const override;
    // The edge itself at a boundary edge.
    uint64_t GetNeighbourEdge(uint64_t face, uint64_t edge) const override;
    // The input mesh is an oriented 2-manifold once its tables exist.
    bool IsEdgeLinked(uint64_t face, uint64_t edge) const override;
    // The input mesh keeps no deleted faces.
    bool IsFaceDeleted(uint64_t face) const override;
    bool IsBorderEdge(uint64_t face, uint64_t edge) const override;
    uint64_t GetVertexFaceCount(uint64_t vertex) const override;
    uint64_t GetVertexFace(uint64_t vertex, uint64_t k) const override;
    uint64_t GetVertexFaceCorner(uint64_t vertex, uint64_t k) const override;

    const RemeshingInputMesh* Mesh() const { return m_mesh; }

private:
    const RemeshingInputMesh* m_mesh;
    Tables m_flat{};
    std::vector<float> m_positions;
    std::vector<int32_t> m_faceVertices;
    std::vector<uint32_t> m_neighbourFaces;
    std::vector<uint8_t> m_neighbourEdges;
    std::vector<uint32_t> m_vertexFaceStart;
    std::vector<uint32_t> m_vertexFaces;
    std::vector<uint8_t> m_vertexFaceCorners;
};

} // namespace fuhrmann_remeshing_property
