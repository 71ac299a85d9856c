#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QImage>

#include <cstring>
#include <algorithm>
#include <map>

namespace {

// The texture's pixels as an image of its own (B, G, R, A bytes are
// QImage's 32-bit ARGB on a little-endian machine).
QImage CopyTexture(const TextureBitmap& texture)
{
    if (texture.pixels == nullptr || texture.width <= 0 || texture.height <= 0 || texture.width > 32768
        || texture.height > 32768 || texture.byteCount < texture.width * texture.height * 4)
        return QImage();
    const QImage view(texture.pixels, int(texture.width), int(texture.height), int(texture.width * 4),
                      QImage::Format_ARGB32);
    return view.copy();
}

// Rewrites every face tag through the table (tags not in it become -1),
// keeping every array, record and deleted mark.
void RetagFaces(OrbMesh& mesh, const std::map<int32_t, int32_t>& newTag)
{
    const OrbMesh source(mesh);
    mesh.Clear();
    for (const vmesh::Float3& p : source.Positions())
        mesh.AddPosition(p);
    for (const vmesh::Float3& n : source.Normals())
        mesh.AddNormal(n);
    for (const vmesh::Float2& t : source.TexCoords())
        mesh.AddTexCoord(t.u, t.v);
    for (size_t v = 0; v < source.Vertices().size(); ++v) {
        const OrbMesh::Vertex& record = source.Vertices()[v];
        mesh.AddVertexRecord(record.position, record.normal, record.texCoord, record.extra);
        if (source.IsVertexDeleted(v))
            mesh.MarkVertexDeleted(v);
    }
    for (size_t f = 0; f < source.Faces().size(); ++f) {
        const OrbMesh::Face& face = source.Faces()[f];
        const auto found = newTag.find(face.tag);
        mesh.AddFace(face.corner[0], face.corner[1], face.corner[2], found != newTag.end() ? found->second : -1);
        if (source.IsFaceDeleted(f))
            mesh.MarkFaceDeleted(f);
    }
}

} // namespace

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
    CopyMesh(mesh);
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
    CopyMesh(source.GetMesh());
    bool untextured = false;
    for (const AtlasFace& face : faces)
        untextured = untextured || face.textureIndex == 0;
    if (!untextured || textures.empty())
        return;
    untexturedIndex_ = static_cast<int32_t>(textures.size());
    textures.push_back(textures.front());
    const int32_t centre = static_cast<int32_t>(texCoords.size());
    texCoords.emplace_back(0.5f, 0.5f);
    for (AtlasFace& face : faces) {
        if (face.textureIndex != 0)
            continue;
        face.textureIndex = untexturedIndex_;
        for (int32_t& t : face.texCoords)
            t = centre;
    }
}

void TextureAtlas::CopyMesh(const OrbMesh& mesh)
{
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
        face.textureIndex = meshFace.tag + 1;
        faces.push_back(face);
    }
}

bool TextureAtlas::Build(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize, bool resize, int cellSize)
{
    (void)cellSize; // one texture per atlas needs no chart grid
    atlases.clear();
    if (atlasSize <= 0)
        return false;
    // Texture index t + 1 belongs to tag t; 0 and the appended texture-0
    // record stand for "no texture" in this form.
    std::map<int32_t, int32_t> pageOfTag;
    const size_t faceCount = std::min(target.Faces().size(), faces.size());
    for (size_t f = 0; f < faceCount; ++f) {
        const int32_t index = faces[f].textureIndex;
        if (target.IsFaceDeleted(f) || index <= 0 || index == untexturedIndex_
            || static_cast<size_t>(index) >= textures.size() || textures[static_cast<size_t>(index)].pixels == nullptr)
            continue;
        pageOfTag.emplace(index - 1, -1);
    }
    if (pageOfTag.empty()) {
        LogHub::Log("No pixels from shots are used. Export failed.", false);
        return false;
    }
    int done = 0;
    for (auto& entry : pageOfTag) {
        QImage image = CopyTexture(textures[static_cast<size_t>(entry.first + 1)]);
        if (image.isNull())
            continue;
        if (image.width() > atlasSize || image.height() > atlasSize) {
            LogHub::Log(resize ? "Impossible to create atlas without resizing. Resizing textures and trying again."
                               : "Lack of atlas space... Resizing textures and trying again.",
                        false);
            image = image.scaled(atlasSize, atlasSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        std::vector<uint8_t> pixels(static_cast<size_t>(image.width()) * image.height() * 4);
        for (int row = 0; row < image.height(); ++row)
            std::memcpy(pixels.data() + static_cast<size_t>(row) * image.width() * 4, image.constScanLine(row),
                        static_cast<size_t>(image.width()) * 4);
        MeshTexture atlas = MeshTexture::FromPixels(image.width(), image.height(), 1, std::move(pixels));
        if (!atlas.HasPixels())
            continue;
        entry.second = static_cast<int32_t>(atlases.size());
        atlases.push_back(std::move(atlas));
        if (progress_)
            progress_(float(++done) / float(pageOfTag.size()));
    }
    if (atlases.empty())
        return false;
    std::map<int32_t, int32_t> newTag;
    for (const auto& entry : pageOfTag) {
        if (entry.second >= 0)
            newTag.emplace(entry.first, entry.second);
    }
    RetagFaces(target, newTag);
    return true;
}
