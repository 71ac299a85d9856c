#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

class OrbFusion;
class OrbMesh;

// One atlas job: a private copy of the mesh (positions, normals, faces and
// texture coordinates), the source textures and the atlas texture
// coordinates the combine step produces. Source pixels are not copied:
// shots and imported textures must outlive the job.
class TextureAtlas
{
public:
    using Progress = std::function<void(float)>;

    // A fused mesh and its shots (shot 0 the untextured placeholder, so a
    // face with tag v uses shot v + 1 and tag -1 texture 0).
    TextureAtlas(const OrbMesh& mesh, const std::vector<TextureBitmap>& shots);
    // A textured mesh. When some face has no texture, texture 0's record
    // is appended once more with the coordinate (0.5, 0.5), and those faces
    // take that texture and coordinate at all three corners.
    explicit TextureAtlas(const TexturedMesh& source);

    // Replaces the mesh copy: every face takes its vertex records' indices
    // and texture index = tag + 1.
    void CopyMesh(const OrbMesh& mesh);

    void SetProgress(Progress progress) { progress_ = std::move(progress); }

    // Present form of the combine step: each texture that a live face uses
    // (tag t, texture t + 1) becomes one atlas, scaled down to at most
    // atlasSize a side when larger. target is the mesh copy to rewrite:
    // tags become atlas numbers; faces without a texture, and those that
    // took the appended texture-0 record, keep -1; coordinates keep their
    // values. resize: scale textures that do not fit without asking.
    // cellSize is the chart grid of the packing combine step. False when
    // no texture pixel is used.
    bool Build(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize, bool resize, int cellSize);

    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<AtlasFace> faces;
    std::vector<std::pair<float, float>> texCoords;
    std::vector<std::pair<float, float>> atlasTexCoords{{-1.0f, -1.0f}};
    std::vector<TextureBitmap> textures;
    int32_t textureScale = 1;

private:
    Progress progress_;
    // The texture appended for untextured faces, or -1.
    int32_t untexturedIndex_ = -1;
};

// The fusion's decoded shots as texture records, in shot order.
std::vector<TextureBitmap> FusionShotTextures(const OrbFusion& fusion);
