#pragma once
// Patches of the remeshing input mesh are cut through this adapter: it answers
// the patch interface from the input mesh's own adjacency tables, so no copy
// of the mesh is made. The input mesh's topology must be built and the mesh
// must outlive the adapter; every answer is a read, safe from many threads.
#include "Sources/Mesh/MeshPatch/MeshPatch.h"

namespace fuhrmann_remeshing_property {

class RemeshingInputMesh;

class MeshPatchFuhrmannInputAdapter : public MeshPatch::MeshType {
public:
    explicit MeshPatchFuhrmannInputAdapter(const RemeshingInputMesh* mesh);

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
};

} // namespace fuhrmann_remeshing_property
