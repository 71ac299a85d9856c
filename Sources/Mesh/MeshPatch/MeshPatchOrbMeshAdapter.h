#pragma once

#include "Sources/Mesh/MeshPatch/MeshPatch.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

// Patches read an OrbMesh through this adapter. The mesh's topology
// (face-face table and position-face lists) must be current; the adapter
// keeps a pointer to the live mesh, never a copy, and never writes it.
// Vertices of the patch are the mesh's positions.
class MeshPatchOrbMeshAdapter : public MeshPatch::MeshType
{
public:
    explicit MeshPatchOrbMeshAdapter(const OrbMesh* mesh);

    const float* GetPosition(uint64_t vertex) const override;
    int32_t GetFaceVertex(uint64_t face, uint64_t corner) const override;
    const float* GetCornerPosition(uint64_t face, uint64_t corner) const override;
    uint64_t GetFaceCount() const override;
    uint64_t GetVertexCount() const override;
    uint64_t GetNeighbourFace(uint64_t face, uint64_t edge) const override;
    uint64_t GetNeighbourEdge(uint64_t face, uint64_t edge) const override;
    // True also while the face-face table was never built.
    bool IsEdgeLinked(uint64_t face, uint64_t edge) const override;
    bool IsFaceDeleted(uint64_t face) const override;
    // True also while the face-face table was never built.
    bool IsBorderEdge(uint64_t face, uint64_t edge) const override;
    uint64_t GetVertexFaceCount(uint64_t vertex) const override;
    uint64_t GetVertexFace(uint64_t vertex, uint64_t k) const override;
    uint64_t GetVertexFaceCorner(uint64_t vertex, uint64_t k) const override;

private:
    const OrbMesh* m_mesh;
};
