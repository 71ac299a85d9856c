#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdint>
#include <functional>
#include <vector>

// A textured mesh as the exporters and the atlas builder read it: a mesh
// whose face tag t takes texture t + 1, and the texture images (4 bytes per
// pixel, B, G, R, A, rows from the top). Adapters present a fusion or an
// imported model through it without copying; they must not outlive what
// they adapt.
class TexturedMesh
{
public:
    using Progress = std::function<void(float)>;

    virtual ~TexturedMesh() = default;
    virtual int GetTextureCount() const = 0;
    virtual const uint8_t* GetTextureData(int i) const = 0;
    virtual int64_t GetTextureWidth(int i) const = 0;
    virtual int64_t GetTextureHeight(int i) const = 0;
    virtual const OrbMesh& GetMesh() const = 0;
    virtual const OrbMesh& GetMeshForRender() const { return GetMesh(); }
    // At least one texture and at least one texture coordinate.
    virtual bool IsValid() const;
    // The byte count of texture i's pixel buffer.
    virtual int64_t GetTextureParam(int i) const = 0;
    virtual int32_t GetTextureKind(int i) const = 0;

    // Copies the mesh into target; when there are textures, packs the used
    // texels into square atlas pages of atlasSize pixels (one page only when
    // atlasOption is set), rewriting the target's texture coordinates and
    // tags (tag = page) and filling atlases. False when the atlas builder
    // fails.
    bool BuildAtlasMesh(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize, bool atlasOption,
                        const Progress& progress) const;
};
