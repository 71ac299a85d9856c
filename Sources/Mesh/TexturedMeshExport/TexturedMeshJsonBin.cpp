/*
 * Turns a textured mesh into an in-memory package of binary geometry, JPEG atlases and a JSON
 * document. The atlas step gives a copy of the mesh whose face tags name atlas pages. GroupFaces
 * sorts the faces by that tag, and BuildChunk merges equal corners into shared vertices and writes
 * the bytes. Compression and image encoding go through replaceable codecs, and a failure in any of
 * these steps gives up the whole package. The two export functions at the end only wrap their
 * source in an adapter.
 */
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "Sources/Utils/Gzip/Gzip.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr uint32_t kFormatVersion = 2;
// This and the next value describe the index data to the reader, so they must agree with the
// 32-bit indices and three corners per face that BuildChunk writes.
constexpr uint32_t kBytesPerIndex = 4;
constexpr uint32_t kIndicesPerTriangle = 3;
constexpr uint32_t kSharedIndexLayout = 0;

using CornerKey = std::array<int32_t, 3>; // position, normal, texture coordinate

bool EncodeJpeg(const QImage& image, int quality, QByteArray& output)
{
    output.clear();
    QBuffer buffer(&output);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    const bool written = writer.write(image);
    buffer.close();
    // An empty result counts as a failure even if the writer reported success.
    return written && !output.isEmpty();
}

// Written in little-endian order on any machine: the value 1 becomes the bytes 01 00 00 00.
void AppendUInt32(QByteArray& out, uint32_t value)
{
    const uint32_t little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof(little));
}

void AppendFloat(QByteArray& out, float value)
{
    uint32_t bits = 0;
    // Copying the bits avoids reading a float through an integer pointer, which the language does
    // not allow. 1.0 has the bits 3F800000 and is written as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    AppendUInt32(out, bits);
}

// Faces of each group, as the corner keys of their three corners.
struct Grouping
{
    // The outer index is the face tag, or 0 for the single group of an untextured mesh.
    std::vector<std::vector<std::array<CornerKey, 3>>> groups;
};

// Untextured meshes succeed even without faces, giving one empty group. For textured ones the
// group count is the highest tag plus one: tags 0 and 2 give three groups with the middle one
// empty, so a group's index stays equal to its atlas index.
bool GroupFaces(const OrbMesh& mesh, bool textured, Grouping& grouping)
{
    int32_t groupCount = 1;
    if (textured) {
        int32_t highest = -1;
        for (const OrbMesh::Face& face : mesh.Faces())
            highest = std::max(highest, face.tag);
        if (highest < 0)
            return false; // no face, or none with an atlas
        groupCount = highest + 1;
    }
    grouping.groups.assign(static_cast<size_t>(groupCount), {});
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    for (const OrbMesh::Face& face : mesh.Faces()) {
        // A face without an atlas has no group to go to and is left out of the package.
        if (textured && face.tag < 0)
            continue;
        std::array<CornerKey, 3> keys;
        for (int c = 0; c < 3; ++c) {
            const int32_t record = face.corner[c];
            // A reference outside the vertex list becomes a key of -1s. BuildChunk finds none of
            // its parts in range, so such corners share one vertex with default values.
            if (record >= 0 && static_cast<size_t>(record) < vertices.size())
                keys[c] = {vertices[record].position, vertices[record].normal, vertices[record].texCoord};
            else
                keys[c] = {-1, -1, -1};
        }
        grouping.groups[textured ? static_cast<size_t>(face.tag) : 0].push_back(keys);
    }
    return true;
}

// Corners with the same position, normal and texture coordinate references become one vertex. A
// position on a texture seam therefore appears once for each texture coordinate used there.
QByteArray BuildChunk(const OrbMesh& mesh, const Grouping& grouping, bool flipYZ)
{
    std::map<CornerKey, uint32_t> numberOf;
    std::vector<CornerKey> keys;
    std::vector<uint32_t> indices;
    for (const auto& group : grouping.groups) {
        for (const auto& face : group) {
            for (const CornerKey& key : face) {
                // emplace keeps an existing entry, so a key gets its number at first sight and
                // that number is its place in keys. Faces A B C and C B D give the indices 0 1 2 2
                // 1 3 and four vertices.
                const auto found = numberOf.emplace(key, static_cast<uint32_t>(keys.size()));
                if (found.second)
                    keys.push_back(key);
                indices.push_back(found.first->second);
            }
        }
    }
    const uint32_t vertexCount = static_cast<uint32_t>(keys.size());
    const uint32_t triangleCount = static_cast<uint32_t>(indices.size() / 3);
    const uint32_t groupCount = static_cast<uint32_t>(grouping.groups.size());

    const auto inRange = [](int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
    std::vector<vmesh::Float3> positions(vertexCount);
    std::vector<vmesh::Float3> normals(vertexCount);
    std::vector<vmesh::Float2> texCoords(vertexCount);
    for (uint32_t j = 0; j < vertexCount; ++j) {
        const CornerKey& key = keys[j];
        // A reference out of range leaves the default value in place, so the three arrays keep the
        // same length and one index serves them all.
        if (inRange(key[0], mesh.Positions().size()))
            positions[j] = mesh.Positions()[key[0]];
        if (inRange(key[1], mesh.Normals().size()))
            normals[j] = mesh.Normals()[key[1]];
        // Negating both y and z is a half turn about the x axis, not a mirroring, so the triangles
        // keep their winding. Normals turn with the positions to stay matched to the surface.
        if (flipYZ) {
            positions[j] = {positions[j].x, -positions[j].y, -positions[j].z};
            normals[j] = {normals[j].x, -normals[j].y, -normals[j].z};
        }
        if (inRange(key[2], mesh.TexCoords().size()))
            texCoords[j] = mesh.TexCoords()[key[2]];
    }

    QByteArray chunk;
    // The tag's 12 bytes and 13 header values of 4 bytes make 64. A group takes 8, a vertex 12 +
    // 12 + 8 = 32 and a triangle 12, so one group with 4 vertices and 2 triangles needs 64 + 8 +
    // 128 + 24 = 224 bytes.
    chunk.reserve(int(64 + 8 * groupCount + 32 * vertexCount + 12 * triangleCount));
    chunk.append("OrbiquantBIN", 12);
    const uint32_t header[] = {kFormatVersion, 0, vertexCount,         0, vertexCount,         0,
                               vertexCount,    triangleCount, kBytesPerIndex, kIndicesPerTriangle,
                               kSharedIndexLayout, 3 * triangleCount, groupCount};
    for (uint32_t value : header)
        AppendUInt32(chunk, value);
    // Group starts are counted in triangles, not indices: groups of 2 and 3 faces are written as
    // (0, 2) and (2, 3). This relies on the indices having been collected in the same group order.
    uint32_t first = 0;
    for (const auto& group : grouping.groups) {
        AppendUInt32(chunk, first);
        AppendUInt32(chunk, static_cast<uint32_t>(group.size()));
        first += static_cast<uint32_t>(group.size());
    }
    for (const vmesh::Float3& p : positions) {
        AppendFloat(chunk, p.x);
        AppendFloat(chunk, p.y);
        AppendFloat(chunk, p.z);
    }
    for (const vmesh::Float3& n : normals) {
        AppendFloat(chunk, n.x);
        AppendFloat(chunk, n.y);
        AppendFloat(chunk, n.z);
    }
    for (const vmesh::Float2& t : texCoords) {
        AppendFloat(chunk, t.u);
        AppendFloat(chunk, t.v);
    }
    for (uint32_t index : indices)
        AppendUInt32(chunk, index);
    return chunk;
}

} // namespace

TexturedMeshEncoders TexturedMeshEncoders::Standard()
{
    TexturedMeshEncoders encoders;
    encoders.compress = [](const QByteArray& input, QByteArray& output) { return Gzip::Compress(input, output); };
    encoders.encodeJpeg = EncodeJpeg;
    return encoders;
}

std::unique_ptr<TexturedMeshJsonBin> WriteTexturedMeshJsonBin(const TexturedMesh& mesh, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress)
{
    return WriteTexturedMeshJsonBin(mesh, path, gzip, atlasSize, atlasOption, meshHash, jpegQuality, flipYZ,
                                    std::move(progress), TexturedMeshEncoders::Standard());
}

std::unique_ptr<TexturedMeshJsonBin> WriteTexturedMeshJsonBin(const TexturedMesh& mesh, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress,
                                                              const TexturedMeshEncoders& encoders)
{
    auto package = std::make_unique<TexturedMeshJsonBin>();
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    // Only the last suffix is dropped: "scan.v2.bin" gives the base name "scan.v2", hence
    // "scan.v2.json" and "scan.v2_tex_0.jpg", while the binary keeps the full file name.
    const QString baseName = info.completeBaseName();

    OrbMesh atlasMesh;
    std::vector<MeshTexture> atlases;
    if (!mesh.BuildAtlasMesh(atlasMesh, atlases, atlasSize, atlasOption, progress))
        return nullptr;
    // Grouping must come after this step, as it copies the references it finds in the mesh. The
    // caller's progress covers the atlas step only, so an empty callback is passed here.
    atlasMesh.Cleanup([](float) {});

    // Asked of the source mesh, not the atlas copy. A source with textures but no texture
    // coordinates counts as untextured, and its faces go into one group whatever their tags.
    const bool textured = mesh.IsValid();
    Grouping grouping;
    if (!GroupFaces(atlasMesh, textured, grouping))
        return nullptr;
    const QByteArray chunk = BuildChunk(atlasMesh, grouping, flipYZ);
    package->binSize = chunk.size();
    if (gzip) {
        // A missing codec or an empty result is treated like a failed compression.
        if (!encoders.compress || !encoders.compress(chunk, package->binData) || package->binData.isEmpty())
            return nullptr;
        package->binName = fileName + ".gz";
    } else {
        package->binData = chunk;
        package->binName = fileName;
    }
    if (meshHash != nullptr && !meshHash->isEmpty())
        package->meshHash = *meshHash;

    for (size_t k = 0; k < atlases.size(); ++k) {
        const MeshTexture& atlas = atlases[k];
        package->textureNames.append(baseName + QString("_tex_%1.jpg").arg(k));
        // JPEG stores width and height in 16 bits, so 65535 is the largest side it can hold. The
        // limit also keeps the casts to int below from overflowing.
        if (!atlas.HasPixels() || atlas.width > 65535 || atlas.height > 65535)
            return nullptr;
        QImage image(int(atlas.width), int(atlas.height), QImage::Format_RGBA8888);
        if (image.isNull())
            return nullptr;
        // Kept as size_t so that the row offset below is not computed in int, which a large atlas
        // would overflow.
        const size_t rowBytes = static_cast<size_t>(atlas.width) * 4;
        for (int row = 0; row < image.height(); ++row)
            std::memcpy(image.scanLine(row), atlas.Pixels() + rowBytes * row, rowBytes);
        QByteArray jpeg;
        // The rows were copied blue first into an image declared as red first, so red and blue are
        // swapped before encoding.
        if (!encoders.encodeJpeg || !encoders.encodeJpeg(image.rgbSwapped(), jpegQuality, jpeg))
            return nullptr;
        package->textureData.append(jpeg);
    }

    // Materials follow the order of the atlases, so material k names the texture for the faces of
    // group k in a textured mesh.
    QJsonArray materials;
    for (const QString& name : package->textureNames)
        materials.append(QJsonObject{{"texture", name}});
    QJsonObject document;
    // QJsonObject keeps its keys sorted, so the order of these inserts does not affect the text.
    document.insert("materials", materials);
    document.insert("name", baseName);
    document.insert("file", package->binName);
    // The cast picks QJsonValue's 64-bit constructor; on platforms where int64_t is another type
    // than qint64 the call would be ambiguous.
    document.insert("size", QJsonValue(static_cast<qint64>(package->binSize)));
    package->jsonData = QJsonDocument(document).toJson(QJsonDocument::Indented);
    package->jsonName = baseName + ".json";
    return package;
}

std::unique_ptr<TexturedMeshJsonBin> ExportFusionTexturedMesh(const OrbFusion& fusion, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress)
{
    // The adapter only refers to the fusion and lives for this call, which is enough because the
    // package holds its own data.
    const OrbFusionAsTexturedMesh adapter(fusion);
    return WriteTexturedMeshJsonBin(adapter, path, gzip, atlasSize, atlasOption, meshHash, jpegQuality, flipYZ,
                                    std::move(progress));
}

std::unique_ptr<TexturedMeshJsonBin> ExportTexturedMesh(const OrbTexturedMesh& mesh, const QString& path, bool gzip,
                                                        int atlasSize, bool atlasOption, const QByteArray* meshHash,
                                                        int jpegQuality, bool flipYZ, TexturedMeshProgress progress)
{
    const OrbTexturedMeshAsTexturedMesh adapter(mesh);
    return WriteTexturedMeshJsonBin(adapter, path, gzip, atlasSize, atlasOption, meshHash, jpegQuality, flipYZ,
                                    std::move(progress));
}
