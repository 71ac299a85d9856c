#pragma once

#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

class OrbFusion;
class OrbTexturedMesh;

// An imported model: its texture records are the textures and the mesh is
// the model itself.
class OrbTexturedMeshAsTexturedMesh : public TexturedMesh
{
public:
    explicit OrbTexturedMeshAsTexturedMesh(const OrbTexturedMesh& mesh)
        : m_mesh(mesh)
    {}

    int GetTextureCount() const override;
    const uint8_t* GetTextureData(int i) const override;
    int64_t GetTextureWidth(int i) const override;
    int64_t GetTextureHeight(int i) const override;
    const OrbMesh& GetMesh() const override;
    int64_t GetTextureParam(int i) const override;
    int32_t GetTextureKind(int i) const override;

private:
    const OrbTexturedMesh& m_mesh;
};

// A fused scan: its decoded colour shots are the textures and its mesh is
// the mesh.
class OrbFusionAsTexturedMesh : public TexturedMesh
{
public:
    explicit OrbFusionAsTexturedMesh(const OrbFusion& fusion)
        : m_fusion(fusion)
    {}

    int GetTextureCount() const override;
    const uint8_t* GetTextureData(int i) const override;
    int64_t GetTextureWidth(int i) const override;
    int64_t GetTextureHeight(int i) const override;
    const OrbMesh& GetMesh() const override;
    int64_t GetTextureParam(int i) const override;
    int32_t GetTextureKind(int i) const override;

private:
    const OrbFusion& m_fusion;
};
