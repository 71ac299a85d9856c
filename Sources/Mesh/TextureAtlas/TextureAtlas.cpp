/*
 * Gathers the input of an atlas job: texture records and flat copies of a mesh's positions,
 * normals, coordinates and faces. Both constructors fill the textures and then call LoadMesh,
 * which turns a face's tag into a texture index. The records built here hold plain pointers to
 * pixels of the fusion or the source mesh, so those must stay alive while the records are in use.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"


std::vector<TextureBitmap> FusionShotTextures(const OrbFusion& fusion)
{
    std::vector<TextureBitmap> shots;
    for (int i = 0; i < fusion.GetShotCount(); ++i) {
        const vmesh::ShotImage* shot = fusion.GetShot(i);
        TextureBitmap texture;
        texture.width = shot->width;
        texture.height = shot->height;
        texture.kind = fusion.GetShotKind(i);
        texture.pixels = shot->pixels;
        texture.byteCount = fusion.GetShotByteCount(i);
        shots.push_back(texture);
    }
    return shots;
}

TextureAtlas::TextureAtlas(const OrbMesh& mesh, const std::vector<TextureBitmap>& shots)
    : textures(shots)
{
    LoadMesh(mesh);
}

TextureAtlas::TextureAtlas(const TexturedMesh& source)
{
    for (int i = 0; i < source.GetTextureCount(); ++i) {
        TextureBitmap texture;
        texture.width = source.GetTextureWidth(i);
        texture.height = source.GetTextureHeight(i);
        texture.kind = source.GetTextureKind(i);
        texture.pixels = source.GetTextureData(i);
        texture.byteCount = source.GetTextureParam(i);
        textures.push_back(texture);
    }
    LoadMesh(source.GetMesh());
    // This pass has to follow LoadMesh, which clears and refills the faces and texCoords it
    // changes.
    bool untextured = false;
    for (const AtlasFace& face : faces)
        untextured = untextured || face.textureIndex == 0;
    if (!untextured || textures.empty())
        return;
    // Both indices are read before their append, so they name the new entries: with 3 textures,
    // copy is 3. The appended record shares the pixel pointer of texture 0.
    const int32_t copy = static_cast<int32_t>(textures.size());
    textures.push_back(textures.front());
    const int32_t centre = static_cast<int32_t>(texCoords.size());
    texCoords.emplace_back(0.5f, 0.5f);
    for (AtlasFace& face : faces) {
        if (face.textureIndex != 0)
            continue;
        face.textureIndex = copy;
        for (int32_t& t : face.texCoords)
            t = centre;
    }
}

void TextureAtlas::LoadMesh(const OrbMesh& mesh)
{
    // Only the mesh arrays are replaced; textures and atlasTexCoords stay. Faces are appended in
    // mesh order, so face i here is face i of the mesh.
    positions.clear();
    normals.clear();
    texCoords.clear();
    faces.clear();
    for (const vmesh::Float3& p : mesh.Positions())
        positions.push_back({p.x, p.y, p.z});
    for (const vmesh::Float3& n : mesh.Normals())
        normals.push_back({n.x, n.y, n.z});
    for (const vmesh::Float2& t : mesh.TexCoords())
        texCoords.emplace_back(t.u, t.v);
    const auto& records = mesh.Vertices();
    faces.reserve(mesh.Faces().size());
    for (const OrbMesh::Face& meshFace : mesh.Faces()) {
        AtlasFace face;
        for (int k = 0; k < 3; ++k) {
            const int32_t v = meshFace.corner[k];
            if (v < 0 || static_cast<size_t>(v) >= records.size())
                continue; // a broken corner keeps -1 everywhere
            face.positions[k] = records[static_cast<size_t>(v)].position;
            face.texCoords[k] = records[static_cast<size_t>(v)].texCoord;
            face.normals[k] = records[static_cast<size_t>(v)].normal;
        }
        // Tag -1 becomes 0, no texture; tag 2 becomes 3.
        face.textureIndex = meshFace.tag + 1;
        faces.push_back(face);
    }
}
