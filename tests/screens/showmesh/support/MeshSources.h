#pragma once

// Result meshes for the mesh views: a textured box (green above red) and
// the generated body of the body measurements as an untextured result with
// its normals made.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"
#include "tests/render/support/BoxMesh.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"

namespace showmeshtest {

class PlainMesh : public TexturedMesh
{
public:
    explicit PlainMesh(OrbMesh mesh)
        : m_mesh(std::move(mesh))
    {
    }
    int GetTextureCount() const override { return 0; }
    const uint8_t* GetTextureData(int) const override { return nullptr; }
    int64_t GetTextureWidth(int) const override { return 0; }
    int64_t GetTextureHeight(int) const override { return 0; }
    const OrbMesh& GetMesh() const override { return m_mesh; }
    int64_t GetTextureParam(int) const override { return 0; }
    int32_t GetTextureKind(int) const override { return 0; }

private:
    OrbMesh m_mesh;
};

inline std::unique_ptr<PlainMesh> GeneratedBody()
{
    OrbMesh mesh = bodygen::Body().Make(1.0);
    mesh.ComputeVertexNormals();
    return std::make_unique<PlainMesh>(std::move(mesh));
}

// The box 0.1234 m long (x), 0.3 m high (y) and 0.2 m wide (z) about the
// origin.
inline std::unique_ptr<meshtest::BoxMesh> MeasuredBox()
{
    const QVector3D half(0.0617f, 0.15f, 0.1f);
    return std::make_unique<meshtest::BoxMesh>(-half, half);
}

} // namespace showmeshtest
