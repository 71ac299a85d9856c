/*
 * Stores meshes and session settings in chunked session files, building on inherited chunk and
 * byte access. Scalars are stored lowest byte first, and the larger records are made of them. A
 * chunk reader calls SeekChunk, asks IsChunkInSessionBuffer which device holds the chunk and reads
 * from that one; a chunk writer encloses its values between BeginChunk and EndChunk. ReadMesh and
 * WriteMesh do neither, so they work at whatever position the device has. Readers and writers must
 * agree on field order, because no field is labelled.
 */
#include "formats/session/file/MeshSessionFile.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace sessionfile;

namespace {

constexpr const char* kInvalidMesh = "OrbSessionCantSaveVXMInvalidMesh";

// Dividing the bytes left avoids the overflow that count * bytesEach could have with a damaged
// count. With 100 bytes left and 12 each, 100 / 12 = 8 elements fit and 9 do not. bytesEach must
// not be zero.
bool FitsIn(uint64_t count, uint64_t bytesEach, int64_t bytesLeft)
{
    return bytesLeft >= 0 && count <= static_cast<uint64_t>(bytesLeft) / bytesEach;
}

// allowNone admits -1, the mark for an absent normal or texture coordinate; other negative indices
// fail before the unsigned cast could make them large.
bool InRange(int32_t index, uint64_t count, bool allowNone)
{
    return (allowNone && index == -1) || (index >= 0 && static_cast<uint64_t>(index) < count);
}

} // namespace

bool MeshSessionFile::ReadInt32(bool inBuffer, int32_t& value)
{
    char bytes[4];
    if (!ReadBytes(inBuffer, bytes, 4))
        return false;
    // The value is set only after all four bytes have arrived, so a caller's default survives a
    // failed read.
    value = DecodeInt32(bytes);
    return true;
}

bool MeshSessionFile::WriteInt32(bool inBuffer, int32_t value)
{
    const QByteArray bytes = EncodeInt32(value);
    return WriteBytes(inBuffer, bytes.constData(), 4);
}

bool MeshSessionFile::ReadUInt64(bool inBuffer, uint64_t& value)
{
    unsigned char bytes[8];
    if (!ReadBytes(inBuffer, bytes, 8))
        return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

bool MeshSessionFile::WriteUInt64(bool inBuffer, uint64_t value)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return WriteBytes(inBuffer, bytes, 8);
}

bool MeshSessionFile::ReadFloat(bool inBuffer, float& value)
{
    int32_t bits = 0;
    if (!ReadInt32(inBuffer, bits))
        return false;
    // The bits are copied, not converted, so a float comes back just as WriteFloat stored it: 1.0f
    // travels as 0x3F800000, in bytes 00 00 80 3F.
    std::memcpy(&value, &bits, 4);
    return true;
}

bool MeshSessionFile::WriteFloat(bool inBuffer, float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return WriteInt32(inBuffer, bits);
}

bool MeshSessionFile::ReadText(bool inBuffer, std::string& text)
{
    BiString stored;
    if (!ReadString(inBuffer, stored))
        return false;
    text = stored.CStr();
    return true;
}

bool MeshSessionFile::WriteText(bool inBuffer, const std::string& text)
{
    return WriteString(inBuffer, BiString(text.c_str()));
}

// The layout is five 64-bit counts, then positions, normals, vertex records, faces and texture
// coordinates without padding. Three positions, one normal, three vertices and one face take 36 +
// 12 + 36 + 16 = 100 bytes after the 40 bytes of counts. The caller's mesh changes only when
// everything has been read and checked.
bool MeshSessionFile::ReadMesh(bool inBuffer, OrbMesh& mesh)
{
    uint64_t positions = 0, normals = 0, vertices = 0, faces = 0, texCoords = 0;
    if (!ReadUInt64(inBuffer, positions) || !ReadUInt64(inBuffer, normals) || !ReadUInt64(inBuffer, vertices)
        || !ReadUInt64(inBuffer, faces) || !ReadUInt64(inBuffer, texCoords))
        return false;
    // Every element takes bytes: no count beyond the bytes left is real.
    const int64_t left = BytesLeft(inBuffer);
    // Each array is tested alone first, so a huge count is refused before its product could wrap
    // round to a small number; only then is the sum tested. This also bounds the allocation that
    // follows.
    if (!FitsIn(positions, 12, left) || !FitsIn(normals, 12, left) || !FitsIn(vertices, 12, left)
        || !FitsIn(faces, 16, left) || !FitsIn(texCoords, 8, left)
        || !FitsIn(positions * 12 + normals * 12 + vertices * 12 + faces * 16 + texCoords * 8, 1, left)) {
        LogHub::LogCString("OrbSessionCantReadVXM", false);
        return false;
    }
    std::vector<char> block(static_cast<size_t>(positions * 12 + normals * 12 + vertices * 12 + faces * 16
                                                + texCoords * 8));
    if (!ReadBytes(inBuffer, block.data(), static_cast<int64_t>(block.size())))
        return false;
    const char* at = block.data();
    auto nextFloat = [&at]() {
        float value;
        std::memcpy(&value, at, 4);
        at += 4;
        return value;
    };
    auto nextInt = [&at]() {
        const int32_t value = DecodeInt32(at);
        at += 4;
        return value;
    };
    OrbMesh read;
    if (!read.ReservePositions(static_cast<size_t>(positions)))
        return false;
    for (uint64_t i = 0; i < positions; ++i) {
        const float x = nextFloat(), y = nextFloat(), z = nextFloat();
        read.AddPosition({x, y, z});
    }
    read.ReserveNormals(static_cast<size_t>(normals));
    for (uint64_t i = 0; i < normals; ++i) {
        const float x = nextFloat(), y = nextFloat(), z = nextFloat();
        read.AddNormal({x, y, z});
    }
    for (uint64_t i = 0; i < vertices; ++i) {
        // A vertex needs a position but may lack a normal or texture coordinate. The texture
        // coordinates lie further on in the block, so the index is checked against their count.
        const int32_t position = nextInt(), normal = nextInt(), texCoord = nextInt();
        if (!InRange(position, positions, false) || !InRange(normal, normals, true)
            || !InRange(texCoord, texCoords, true))
            return false;
        read.AddVertexRecord(position, normal, texCoord, -1);
    }
    for (uint64_t i = 0; i < faces; ++i) {
        // Corners index vertex records, not positions. Separate declarators run in order, whereas
        // the same calls written as function arguments could take the integers in another
        // sequence.
        const int32_t a = nextInt(), b = nextInt(), c = nextInt(), tag = nextInt();
        if (!InRange(a, vertices, false) || !InRange(b, vertices, false) || !InRange(c, vertices, false)
            || tag < -1)
            return false;
        read.AddFace(a, b, c, tag);
    }
    for (uint64_t i = 0; i < texCoords; ++i) {
        const float u = nextFloat(), v = nextFloat();
        read.AddTexCoord(u, v);
    }
    mesh = std::move(read);
    return true;
}

// Produces the layout ReadMesh expects. The counts go out before the elements are checked, so a
// false return can leave them on the device with no elements behind them.
bool MeshSessionFile::WriteMesh(bool inBuffer, const OrbMesh& mesh)
{
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& vertices = mesh.Vertices();
    const auto& faces = mesh.Faces();
    const auto& texCoords = mesh.TexCoords();
    if (!WriteUInt64(inBuffer, positions.size()) || !WriteUInt64(inBuffer, normals.size())
        || !WriteUInt64(inBuffer, vertices.size()) || !WriteUInt64(inBuffer, faces.size())
        || !WriteUInt64(inBuffer, texCoords.size()))
        return false;
    QByteArray block;
    auto putFloat = [&block](float value) {
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        block += EncodeInt32(bits);
    };
    for (const vmesh::Float3& p : positions) {
        putFloat(p.x), putFloat(p.y), putFloat(p.z);
    }
    for (const vmesh::Float3& n : normals) {
        putFloat(n.x), putFloat(n.y), putFloat(n.z);
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        // A deleted vertex cannot just be left out: it is included in the count already written,
        // and dropping it would shift the indices that faces use.
        if (mesh.IsVertexDeleted(i)) {
            LogHub::LogCString("Error: found deleted vertex in mesh", false);
            LogHub::LogCString(kInvalidMesh, false);
            return false;
        }
        block += EncodeInt32(vertices[i].position) + EncodeInt32(vertices[i].normal)
                 + EncodeInt32(vertices[i].texCoord);
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        if (mesh.IsFaceDeleted(i)) {
            LogHub::LogCString("Error: found deleted face in mesh", false);
            LogHub::LogCString(kInvalidMesh, false);
            return false;
        }
        for (int32_t corner : faces[i].corner)
            block += EncodeInt32(corner);
        block += EncodeInt32(faces[i].tag);
    }
    for (const vmesh::Float2& t : texCoords) {
        putFloat(t.u), putFloat(t.v);
    }
    return WriteBytes(inBuffer, block.constData(), block.size());
}

bool MeshSessionFile::ReadViewState(std::vector<int32_t>& values)
{
    if (!SeekChunk(sessionchunks::kViewState))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(sessionchunks::kViewState);
    int32_t count = 0;
    if (!ReadInt32(inBuffer, count))
        return false;
    // An empty list is a success that leaves values as the caller passed it.
    if (count <= 0)
        return true;
    // The count is tested before the vector is sized, so a damaged count cannot cause a huge
    // allocation; 3 values need 12 bytes after the count.
    if (!FitsIn(static_cast<uint64_t>(count), 4, BytesLeft(inBuffer))) {
        LogHub::LogCString("OrbSessionCantReadVXM", false);
        return false;
    }
    std::vector<int32_t> read(static_cast<size_t>(count));
    for (int32_t& value : read)
        if (!ReadInt32(inBuffer, value))
            return false;
    values = std::move(read);
    return true;
}

bool MeshSessionFile::WriteViewState(const std::vector<int32_t>& values, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    if (!BeginChunk(inBuffer, header, sessionchunks::kViewState, at)
        || !WriteInt32(inBuffer, static_cast<int32_t>(values.size())))
        return false;
    for (int32_t value : values)
        if (!WriteInt32(inBuffer, value))
            return false;
    return EndChunk(inBuffer, header, at);
}

ScannedMeshSessionFile::~ScannedMeshSessionFile()
{
    ScannedMeshSessionFile::Close();
}

bool ScannedMeshSessionFile::Close()
{
    // The base class closes first and its result is returned, but m_preset is dropped either way.
    const bool result = VexaSessionFile::Close();
    m_preset.reset();
    return result;
}

bool ScannedMeshSessionFile::ReadExportOptions(ExportOptions& options)
{
    using namespace sessionchunks;
    if (!SeekChunk(kExportOptions))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(kExportOptions);
    int32_t values[6];
    // All six integers are read before the first setter runs, so a short chunk leaves options
    // unchanged.
    for (int32_t& value : values)
        if (!ReadInt32(inBuffer, value))
            return false;
    options.SetFormat(values[0]);
    options.SetMeshDetail(values[1]);
    options.SetTextureSize(values[2]);
    options.SetTextureQuality(values[3]);
    options.SetPedestal(values[4] != 0);
    options.SetFitInTextureSize(values[5] != 0);
    int32_t budget = 0;
    // The budget and the last value have chunks of their own, and a file without them still reads,
    // with 0 in their place. The device is asked for again because the answer depends on the chunk
    // type.
    if (!SeekChunk(kExportVertexBudget) || !ReadInt32(IsChunkInSessionBuffer(kExportVertexBudget), budget))
        budget = 0;
    options.SetVertexBudget(budget);
    float last = 0.0f;
    if (!SeekChunk(kExportLastValue) || !ReadFloat(IsChunkInSessionBuffer(kExportLastValue), last))
        last = 0.0f;
    options.SetExtraValue(last);
    return true;
}

// Flags are stored as 1 or 0, and a vertex budget of 3000000000 goes out as 2147483647.
bool ScannedMeshSessionFile::WriteExportOptions(const ExportOptions& options, bool inBuffer)
{
    using namespace sessionchunks;
    ChunkHeader header;
    int64_t at = 0;
    const int32_t values[6] = {options.GetFormat(), options.GetMeshDetail(), options.GetTextureSize(),
                               options.GetTextureQuality(), options.GetPedestal() ? 1 : 0,
                               options.GetFitInTextureSize() ? 1 : 0};
    // The chunk holds 32 bits; a larger budget is stored as the largest one
    // it can hold rather than wrapped round to a different count.
    const int32_t budget = static_cast<int32_t>(std::max<int64_t>(
        std::numeric_limits<int32_t>::min(),
        std::min<int64_t>(options.GetVertexBudget(), std::numeric_limits<int32_t>::max())));
    if (!BeginChunk(inBuffer, header, kExportOptions, at))
        return false;
    for (int32_t value : values)
        if (!WriteInt32(inBuffer, value))
            return false;
    // The three chunks reuse the same header and position variables one after another. The chain
    // stops at the first failure, so earlier chunks may already be written when this returns
    // false.
    return EndChunk(inBuffer, header, at) && BeginChunk(inBuffer, header, kExportVertexBudget, at)
           && WriteInt32(inBuffer, budget) && EndChunk(inBuffer, header, at)
           && BeginChunk(inBuffer, header, kExportLastValue, at) && WriteFloat(inBuffer, options.GetExtraValue())
           && EndChunk(inBuffer, header, at);
}

bool ScannedMeshSessionFile::ReadDeviceInfo(DeviceInfo& info)
{
    using namespace sessionchunks;
    if (!SeekChunk(kDeviceInfo))
        return false;
    const bool inBuffer = IsChunkInSessionBuffer(kDeviceInfo);
    std::string depth, color;
    // The depth name comes first, then the color name, as WriteDeviceInfo stores them; info is set
    // only once both were read.
    if (!ReadText(inBuffer, depth) || !ReadText(inBuffer, color))
        return false;
    info.depthDeviceName = depth;
    info.colorDeviceName = color;
    return true;
}

bool ScannedMeshSessionFile::WriteDeviceInfo(const DeviceInfo& info, bool inBuffer)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(inBuffer, header, sessionchunks::kDeviceInfo, at) && WriteText(inBuffer, info.depthDeviceName)
           && WriteText(inBuffer, info.colorDeviceName) && EndChunk(inBuffer, header, at);
}

uint64_t ImportedMeshSessionFile::ReadVertexBudget()
{
    uint64_t budget = 0;
    // This budget counts only when its chunk is in the file itself, where WriteVertexBudget puts
    // it. Absent, buffered and short chunks all give 0, so a caller cannot tell a stored 0 from a
    // missing value.
    if (!SeekChunk(sessionchunks::kVertexBudget) || IsChunkInSessionBuffer(sessionchunks::kVertexBudget)
        || !ReadUInt64(false, budget))
        return 0;
    return budget;
}

bool ImportedMeshSessionFile::WriteVertexBudget(uint64_t budget)
{
    ChunkHeader header;
    int64_t at = 0;
    return BeginChunk(false, header, sessionchunks::kVertexBudget, at) && WriteUInt64(false, budget)
           && EndChunk(false, header, at);
}
