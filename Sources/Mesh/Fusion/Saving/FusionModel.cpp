/*
 * Writes a textured model to disk, as VRML 2.0 with the code here or as OBJ through the shared
 * writer. SaveWrl sorts the usable faces by tag, writes one shape per tag with its own points, and
 * writes the atlas JPEGs only once the text file is complete. The atlas index ties together a
 * face's tag, the image name in its shape and the file on disk. A failed write returns false at
 * once and leaves on disk what was written before it.
 */
#include "Sources/Mesh/Fusion/Saving/FusionModel.h"

#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTextStream>

#include <map>

// Only 4096 to 8191 reaches the last return: 5000 gives 4096, while 4095, zero and negative sizes
// give 2048.
int ClampAtlasSize(int textureSize)
{
    if (textureSize >= 8192)
        return 8192;
    if (textureSize < 4096)
        return 2048;
    return 4096;
}

namespace {

// The name has no folder, so the model's link is relative and SaveWrl adds the folder for the file
// itself. Only the last suffix goes: "a.b.wrl" with atlas 0 gives "a.b_atlas_0.jpg".
QString AtlasImageName(const QString& path, int atlas)
{
    return QFileInfo(path).completeBaseName() + QStringLiteral("_atlas_%1.jpg").arg(atlas);
}

// Nine significant digits let a float read back as the same value.
QString Number(float value) { return QString::number(static_cast<double>(value), 'g', 9); }

} // namespace

bool SaveWrl(const OrbMesh& mesh, const std::vector<MeshTexture>& atlases, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "#VRML V2.0 utf8\n";
    // One shape per tag, in ascending order; live faces with usable corners.
    std::map<int32_t, std::vector<size_t>> facesOfTag;
    const auto& vertices = mesh.Vertices();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        bool usable = true;
        for (int c = 0; c < 3; ++c) {
            const int32_t v = face.corner[c];
            // Corner leads to vertex and vertex to position; both indices are checked here because
            // the loops below follow them unchecked.
            usable = usable && v >= 0 && static_cast<size_t>(v) < vertices.size()
                  && vertices[static_cast<size_t>(v)].position >= 0
                  && static_cast<size_t>(vertices[static_cast<size_t>(v)].position) < mesh.Positions().size();
        }
        if (usable)
            facesOfTag[face.tag].push_back(f);
    }
    for (const auto& entry : facesOfTag) {
        const int32_t tag = entry.first;
        const bool textured = tag >= 0 && static_cast<size_t>(tag) < atlases.size();
        out << "Shape {\n  appearance Appearance {\n";
        if (textured)
            out << "    texture ImageTexture { url \"" << AtlasImageName(path, tag) << "\" }\n";
        else
            out << "    material Material { diffuseColor 0.8 0.8 0.8 }\n";
        out << "  }\n  geometry IndexedFaceSet {\n    solid FALSE\n    coord Coordinate { point [\n";
        // Each corner gets its own point, even where faces share a vertex, so that texture
        // coordinates can follow in the same order and one index list serves both. The second face
        // of a shape is 3, 4, 5, -1.
        for (size_t f : entry.second)
            for (int c = 0; c < 3; ++c) {
                const vmesh::Float3& p = mesh.Positions()[static_cast<size_t>(
                    vertices[static_cast<size_t>(mesh.Faces()[f].corner[c])].position)];
                out << "      " << Number(p.x) << ' ' << Number(p.y) << ' ' << Number(p.z) << ",\n";
            }
        out << "    ] }\n    coordIndex [\n";
        for (size_t i = 0; i < entry.second.size(); ++i)
            out << "      " << 3 * i << ", " << 3 * i + 1 << ", " << 3 * i + 2 << ", -1,\n";
        out << "    ]\n";
        if (textured) {
            out << "    texCoord TextureCoordinate { point [\n";
            for (size_t f : entry.second)
                for (int c = 0; c < 3; ++c) {
                    // A corner without a valid coordinate still writes an entry; otherwise the
                    // later ones would shift to the wrong corners.
                    const int32_t t = vertices[static_cast<size_t>(mesh.Faces()[f].corner[c])].texCoord;
                    const vmesh::Float2 uv = t >= 0 && static_cast<size_t>(t) < mesh.TexCoords().size()
                                                 ? mesh.TexCoords()[static_cast<size_t>(t)]
                                                 : vmesh::Float2{};
                    out << "      " << Number(uv.u) << ' ' << Number(uv.v) << ",\n";
                }
            out << "    ] }\n";
        }
        out << "  }\n}\n";
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        return false;
    file.close();
    for (size_t a = 0; a < atlases.size(); ++a) {
        if (!atlases[a].HasPixels())
            continue;
        const vmesh::ShotImage image{atlases[a].Pixels(), atlases[a].width, atlases[a].height};
        const QString imagePath = QFileInfo(path).dir().filePath(AtlasImageName(path, static_cast<int>(a)));
        if (!vmesh::SaveJpegImage(image, imagePath))
            return false;
    }
    return true;
}

bool FusionModel::Save(const QString& path) const
{
    if (format == kWrl)
        return SaveWrl(mesh, atlases, path);
    // The OBJ writer gives tag t texture t + 1; entry 0 is the untextured
    // default.
    std::vector<MeshTexture> textures;
    textures.reserve(atlases.size() + 1);
    textures.push_back(MeshTexture::Default());
    textures.insert(textures.end(), atlases.begin(), atlases.end());
    // The OBJ writer turns y and z over; the model is already as the file
    // should hold it.
    OrbMesh unflipped(mesh);
    unflipped.FlipYZ();
    return vmesh::SaveObjWithTextures(unflipped, path, textures);
}
