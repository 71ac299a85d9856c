/*
 * Converts meshes between their file bytes and memory, and builds a drawable geometry from a file.
 * Parse checks the header, fills the arrays in file order and refuses indices that point past the
 * positions. ReadBinaryMesh loads a file, runs Parse, has InterleavedVertices merge the separate
 * arrays into one vertex buffer and hands that with the indices to Geometry. Serialize goes the
 * other way and must keep the same header offsets and array order as Parse, or written files can't
 * be read back.
 */
#include "render/binarymesh/BinaryMesh.h"

#include "render/geometry/Geometry.h"

#include <QFile>

#include <cstring>

namespace VexaRender {

namespace {

const char Tag[] = "OrbiquantBIN";
constexpr int TagSize = 12;
constexpr int FileVersion = 2;

// Byte offsets of 32-bit fields; the last one ends at 64, which is HeaderSize. The words at 16, 24
// and 32 have no name here: Serialize leaves them zero and Parse does not look at them.
enum HeaderOffset
{
    VersionAt = 12,
    PositionCountAt = 20,
    NormalCountAt = 28,
    TexCoordCountAt = 36,
    FaceCountAt = 40,
    BytesPerIndexAt = 44,
    IndicesPerFaceAt = 48,
    IndexLayoutAt = 52,
    IndexCountAt = 56,
    GroupCountAt = 60,
};

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. Going through unsigned char stops bytes above 0x7f from being sign-extended. Bytes 2C
// 01 00 00 give 300.
uint32_t ReadU32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// Copies the bit pattern, so FF FF FF FF becomes -1, which Parse then treats as an absent array.
int32_t ReadI32(const char* p)
{
    const uint32_t u = ReadU32(p);
    int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Overwrites four existing bytes; the array must already reach at + 4, which is why AppendU32
// resizes first.
void WriteU32(QByteArray& out, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xff);
}

void AppendU32(QByteArray& out, uint32_t v)
{
    const int at = out.size();
    out.resize(at + 4);
    WriteU32(out, at, v);
}

// Stores each float's bits unchanged: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
void AppendFloats(QByteArray& out, const std::vector<float>& values)
{
    for (float f : values) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        AppendU32(out, u);
    }
}

// Reads `count` 32-bit words from the cursor when that many remain; the
// count is checked against the bytes left before anything is allocated.
template <typename T>
bool ReadArray(const QByteArray& bytes, int& cursor, int64_t count, std::vector<T>& out)
{
    static_assert(sizeof(T) == 4, "32-bit elements only");
    out.clear();
    if (count <= 0)
        return true;
    const int64_t left = bytes.size() - cursor;
    // Dividing the bytes left avoids multiplying an unchecked count. With 10 bytes left, 2 words
    // fit and a count of 3 fails, with the cursor unmoved.
    if (count > left / 4)
        return false;
    out.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t u = ReadU32(bytes.constData() + cursor + 4 * i);
        std::memcpy(&out[static_cast<size_t>(i)], &u, 4);
    }
    cursor += static_cast<int>(count * 4);
    return true;
}

// Returns false in every case, so a caller can set the reason and leave in one statement.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// Starts from an empty mesh and empties it again on later failures, so a false return never leaves
// half-read arrays. The size check has to come first, as the tag and field reads rely on a full
// header.
bool BinaryMesh::Parse(const QByteArray& bytes, QString* error)
{
    *this = BinaryMesh();
    if (bytes.size() < HeaderSize)
        return Fail(error, QStringLiteral("short header"));
    const char* h = bytes.constData();
    if (std::memcmp(h, Tag, TagSize) != 0)
        return Fail(error, QStringLiteral("not a binary mesh"));
    if (ReadI32(h + IndicesPerFaceAt) != 3 || ReadI32(h + IndexLayoutAt) != 0)
        return Fail(error, QStringLiteral("unsupported face layout"));

    // Held in 64 bits because they are multiplied below: 1,000,000,000 positions mean
    // 3,000,000,000 floats, too many for an int32.
    const int64_t positionCount = ReadI32(h + PositionCountAt);
    const int64_t normalCount = ReadI32(h + NormalCountAt);
    const int64_t texCoordCount = ReadI32(h + TexCoordCountAt);
    const int64_t indexCount = ReadI32(h + IndexCountAt);
    const int64_t groupCount = ReadI32(h + GroupCountAt);

    int cursor = HeaderSize;
    std::vector<float> floats;
    // The calls share one cursor, so their order is the file's array order. The first failure
    // stops the chain.
    if (!ReadArray(bytes, cursor, groupCount > 0 ? groupCount * 2 : 0, groups)
        || !ReadArray(bytes, cursor, positionCount > 0 ? positionCount * 3 : 0, positions)
        || !ReadArray(bytes, cursor, normalCount > 0 ? normalCount * 3 : 0, normals)
        || !ReadArray(bytes, cursor, texCoordCount > 0 ? texCoordCount * 2 : 0, texCoords)
        || !ReadArray(bytes, cursor, indexCount, indices)) {
        *this = BinaryMesh();
        return Fail(error, QStringLiteral("truncated arrays"));
    }
    // An index past the positions would make the GPU read outside the
    // vertex buffer.
    const auto limit = static_cast<uint32_t>(PositionCount());
    // With 4 positions, indices 0 to 3 pass. Without positions the limit is 0 and any index fails.
    for (uint32_t index : indices) {
        if (index >= limit) {
            *this = BinaryMesh();
            return Fail(error, QStringLiteral("index out of range"));
        }
    }
    return true;
}

std::vector<float> BinaryMesh::InterleavedVertices() const
{
    const size_t count = positions.size() / 3;
    const size_t normalCount = normals.size() / 3;
    const size_t texCount = texCoords.size() / 2;
    // Zero filling supplies the normal's fourth float, v[7], and whatever normals or texture
    // coordinates are missing. Vertex 2 starts at float 20.
    std::vector<float> out(count * FloatsPerVertex, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float* v = &out[i * FloatsPerVertex];
        v[0] = positions[3 * i];
        v[1] = positions[3 * i + 1];
        v[2] = positions[3 * i + 2];
        v[3] = 1.0f;
        if (i < normalCount) {
            v[4] = normals[3 * i];
            v[5] = normals[3 * i + 1];
            v[6] = normals[3 * i + 2];
        }
        if (i < texCount) {
            v[8] = texCoords[2 * i];
            v[9] = texCoords[2 * i + 1];
        }
    }
    return out;
}

QByteArray BinaryMesh::Serialize() const
{
    QByteArray out(HeaderSize, '\0');
    std::memcpy(out.data(), Tag, TagSize);
    const auto faces = static_cast<uint32_t>(indices.size() / 3);
    // Works on a copy because the method is const. A mesh of 12 indices without groups gets {0,
    // 4}: first face 0, four faces.
    std::vector<int32_t> groupList = groups;
    if (groupList.empty() && faces > 0)
        groupList = {0, static_cast<int32_t>(faces)};
    WriteU32(out, VersionAt, FileVersion);
    WriteU32(out, PositionCountAt, static_cast<uint32_t>(positions.size() / 3));
    WriteU32(out, NormalCountAt, static_cast<uint32_t>(normals.size() / 3));
    WriteU32(out, TexCoordCountAt, static_cast<uint32_t>(texCoords.size() / 2));
    WriteU32(out, FaceCountAt, faces);
    WriteU32(out, BytesPerIndexAt, 4);
    WriteU32(out, IndicesPerFaceAt, 3);
    WriteU32(out, IndexLayoutAt, 0);
    WriteU32(out, IndexCountAt, static_cast<uint32_t>(indices.size()));
    // Counts pairs, not numbers, matching Parse, which reads two words per group.
    WriteU32(out, GroupCountAt, static_cast<uint32_t>(groupList.size() / 2));
    for (int32_t g : groupList)
        AppendU32(out, static_cast<uint32_t>(g));
    AppendFloats(out, positions);
    AppendFloats(out, normals);
    AppendFloats(out, texCoords);
    for (uint32_t i : indices)
        AppendU32(out, i);
    return out;
}

std::shared_ptr<IGeometry> ReadBinaryMesh(IRenderManager* manager, const QString& path)
{
    QFile file(path);
    if (!manager || !file.open(QIODevice::ReadOnly))
        return {};
    // Bounded by the file's own size: the counts are checked against it.
    const QByteArray bytes = file.readAll();
    file.close();
    BinaryMesh mesh;
    // No error string is passed, so a caller can't tell a bad file from a missing one; both give
    // an empty pointer.
    if (!mesh.Parse(bytes) || mesh.PositionCount() == 0)
        return {};
    const std::vector<float> vertices = mesh.InterleavedVertices();
    auto geometry = std::make_shared<Geometry>(manager);
    const int glUnsignedInt = 0x1405;
    // The index type passed here must match the uint32_t elements of `indices`. A mesh without
    // indices passes a count of 0 and a null pointer.
    if (!geometry->Build(BinaryMesh::GeometryFlags, mesh.PositionCount(), vertices.data(),
                         static_cast<int>(mesh.indices.size()), glUnsignedInt,
                         mesh.indices.empty() ? nullptr : mesh.indices.data()))
        return {};
    return geometry;
}

} // namespace VexaRender
