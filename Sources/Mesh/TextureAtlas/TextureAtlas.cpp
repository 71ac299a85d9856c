#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QImage>

#include <cstring>
#include <map>

namespace {

// The texture's pixels as an image of its own (B, G, R, A bytes are
// QImage's 32-bit ARGB on a little-endian machine).
QImage CopyTexture(const TexturedMesh& source, int index)
{
    const uint8_t* data = source.GetTextureData(index);
    const int64_t width = source.GetTextureWidth(index);
    const int64_t height = source.GetTextureHeight(index);
    if (data == nullptr || width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return QImage();
    const QImage view(data, int(width), int(height), int(width * 4), QImage::Format_ARGB32);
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

TextureAtlas::TextureAtlas(const TexturedMesh& source)
    : m_source(source)
{}

bool TextureAtlas::Build(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize, bool resize, int cellSize)
{
    (void)cellSize; // one texture per atlas needs no chart grid
    atlases.clear();
    if (atlasSize <= 0)
        return false;
    // Face tag t uses texture t + 1; texture 0 is the untextured default.
    std::map<int32_t, int32_t> pageOfTag;
    for (size_t f = 0; f < target.Faces().size(); ++f) {
        const int32_t tag = target.Faces()[f].tag;
        if (target.IsFaceDeleted(f) || tag < 0 || tag + 1 >= m_source.GetTextureCount())
            continue;
        if (m_source.GetTextureData(tag + 1) == nullptr)
            continue;
        pageOfTag.emplace(tag, -1);
    }
    if (pageOfTag.empty()) {
        LogHub::Log("No pixels from shots are used. Export failed.", false);
        return false;
    }
    int done = 0;
    for (auto& entry : pageOfTag) {
        QImage image = CopyTexture(m_source, entry.first + 1);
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
        if (m_progress)
            m_progress(float(++done) / float(pageOfTag.size()));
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
