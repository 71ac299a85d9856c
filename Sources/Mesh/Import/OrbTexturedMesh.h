#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <vector>

// A mesh with its texture images; a face's tag selects its texture. Meshes
// read from OBJ put the default texture first and give a textured face the
// tag t whose image is entry t + 1 (tag -1 uses entry 0). Copies are deep.
class OrbTexturedMesh : public OrbMesh
{
public:
    OrbTexturedMesh() = default;
    OrbTexturedMesh(const OrbTexturedMesh& other);
    OrbTexturedMesh& operator=(const OrbTexturedMesh& other);
    OrbTexturedMesh(OrbTexturedMesh&&) = default;
    OrbTexturedMesh& operator=(OrbTexturedMesh&&) = default;
    ~OrbTexturedMesh() = default;

    // The mesh part as OrbMesh::CopyFrom, then every texture with its own
    // copy of the pixels.
    void CopyFrom(const OrbTexturedMesh& other);
    // Copies only the mesh part; the textures stay.
    using OrbMesh::CopyFrom;

    // No range check; callers stay below TextureCount().
    MeshTexture& Texture(size_t index) { return textures[index]; }
    const MeshTexture& Texture(size_t index) const { return textures[index]; }
    size_t TextureCount() const { return textures.size(); }

    std::vector<MeshTexture> textures;
};
