#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/TextureAtlas/AtlasExportBuffers.h"
#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

#include <array>
#include <functional>
#include <memory>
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
    void LoadMesh(const OrbMesh& mesh);

    void SetProgressCallback(Progress progress) { progress_ = std::move(progress); }
    void DoubleDownscale() { textureScale *= 2; }

    // One combining run on the faces as they are now: a layout with
    // status Complete, whose pages hold every used chart and whose faces
    // now carry page indices and atlas coordinates, or NoPixels / NoSpace
    // with the faces untouched. Never empty.
    std::unique_ptr<TextureAtlasLayout> Combine(int32_t pageSize, bool multiplePages, int32_t cellSize);
    // Combines, halving downscalable textures until the charts fit, then
    // replaces pages by the atlas pages and rewrites mesh (whose faces are
    // the ones loaded, in order). False, with both untouched, when no texel
    // is used or no retry helps.
    bool BuildForMesh(OrbMesh& mesh, std::vector<TextureBitmap>& pages, int32_t pageSize, bool multiplePages,
                      int32_t cellSize);
    // Writes the combined coordinates and page indices into mesh.
    void ApplyToMesh(OrbMesh& mesh) const;

    // Steps of Combine.
    void MarkUsedCells(TextureAtlasLayout& layout);
    void MapFaceToAtlas(size_t face, const AtlasChart& chart, int32_t pageSize, int32_t width, int32_t height,
                        int32_t cellSize);
    void MergeTexCoords();

    // ---- Exports (after a complete Combine) ----
    bool CreateObjBuffers(TextureAtlasLayout* layout, ObjExportBuffers* buffers, const QString& resultPath);
    // False when a file could not be written (or the name is refused).
    bool CreateFiles(TextureAtlasLayout* layout, const QString& resultPath);
    bool WriteMtlBuffer(const TextureAtlasLayout& layout, QByteArray& mtl, const QString& mtlPath) const;
    bool WriteObjBuffer(const TextureAtlasLayout& layout, QByteArray& obj, const QString& mtlLib,
                        const QString& objPath);
    bool WriteMtlFile(const QString& mtlPath, const TextureAtlasLayout& layout) const;
    bool WriteObjFile(const QString& mtlLib, const QString& objPath, const TextureAtlasLayout& layout);
    bool CreateWrlBuffers(TextureAtlasLayout* layout, WrlExportBuffers* buffers, const QString& resultPath);
    bool WriteWrlBuffer(const TextureAtlasLayout& layout, QByteArray& wrl) const;
    bool WriteWrlFile(const QString& wrlPath, TextureAtlasLayout* layout);

    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<AtlasFace> faces;
    std::vector<std::pair<float, float>> texCoords;
    std::vector<std::pair<float, float>> atlasTexCoords{{-1.0f, -1.0f}};
    std::vector<TextureBitmap> textures;
    int32_t textureScale = 1;

private:
    Progress progress_;
};

// (int)(x + 0.5f): halves round up for positive x, toward zero below.
inline int RoundToInt(float x) { return static_cast<int>(x + 0.5f); }

// The fusion's decoded shots as texture records, in shot order.
std::vector<TextureBitmap> FusionShotTextures(const OrbFusion& fusion);
