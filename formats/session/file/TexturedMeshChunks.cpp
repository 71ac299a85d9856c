/*
 * Stores a textured mesh as a geometry chunk, a one-byte flag chunk and, when the flag is set, a
 * texture chunk: a 32-bit count, then a fixed-size record per texture with its pixel bytes right
 * behind it. The reader visits the chunks in the order the writer lays them down, so a change to
 * the record offsets must be made on both sides. The writer sends geometry and textures to the
 * device its caller picks, but the flag to the file itself.
 */
#include "formats/session/file/MeshSessionFile.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QByteArray>

#include <cstring>

using namespace sessionfile;

namespace {

constexpr const char* kLoading = "#OrbSessionLoadingProgress";
constexpr const char* kSaving = "#OrbSessionSavingProgress";

// Bytes go through unsigned char first, because a negative char would sign-extend and set the
// higher bits. Bytes 0x00 0x80 followed by six zeros give 32768.
int64_t Int64At(const char* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<int64_t>(value);
}

void PutInt64(char* out, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

} // namespace

// Any failed step returns null, and the partly filled mesh goes with its unique_ptr.
std::unique_ptr<OrbTexturedMesh> ImportedMeshSessionFile::ReadTexturedMesh(int meshChunk, int flagChunk,
                                                                           int textureChunk, float startProgress,
                                                                           float meshProgress, float endProgress)
{
    auto report = [this](float fraction) {
        // A negative fraction switches that progress step off.
        if (fraction < 0.0f)
            return;
        ReportProgress(fraction);
        LogHub::Progress(fraction, kLoading);
    };
    report(startProgress);
    auto mesh = std::make_unique<OrbTexturedMesh>();
    if (!SeekChunk(meshChunk) || !ReadMesh(IsChunkInSessionBuffer(meshChunk), *mesh))
        return nullptr;
    report(meshProgress);
    char flag = 0;
    // The flag always lives in the file.
    if (!SeekChunk(flagChunk) || IsChunkInSessionBuffer(flagChunk) || !ReadBytes(false, &flag, 1))
        return nullptr;
    if (flag != 0) {
        const bool inBuffer = IsChunkInSessionBuffer(textureChunk);
        int32_t count = 0;
        // The count is bounded by the records that could still fit before reserve runs, so a
        // damaged count cannot demand a huge allocation.
        if (!SeekChunk(textureChunk) || !ReadInt32(inBuffer, count) || count < 0
            || count > BytesLeft(inBuffer) / sessionchunks::kTextureRecordSize)
            return nullptr;
        std::vector<MeshTexture> textures;
        textures.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            char record[sessionchunks::kTextureRecordSize];
            if (!ReadBytes(inBuffer, record, sizeof record))
                return nullptr;
            const int64_t width = Int64At(record);
            const int64_t height = Int64At(record + 8);
            const int32_t textureFlag = DecodeInt32(record + 16);
            const int64_t size = Int64At(record + 32);
            if (size == 0) {
                // The built-in default texture owns no pixels.
                textures.push_back(MeshTexture::Default());
                continue;
            }
            // Dividing before multiplying keeps width * height * 4 from overflowing. For size 24
            // and width 3, height must be 24 / 4 / 3 = 2, and 3 * 2 * 4 gives 24 back; size 26
            // passes the divisions but fails that last product.
            if (size < 0 || size > BytesLeft(inBuffer) || width <= 0 || height <= 0
                || width > size / 4 || height != size / 4 / width || width * height * 4 != size)
                return nullptr;
            std::vector<uint8_t> pixels(static_cast<size_t>(size));
            if (!ReadBytes(inBuffer, pixels.data(), size))
                return nullptr;
            textures.push_back(MeshTexture::FromPixels(width, height, textureFlag, std::move(pixels)));
        }
        // The mesh receives its textures only once every record has been read.
        mesh->textures = std::move(textures);
    }
    report(endProgress);
    return mesh;
}

bool ImportedMeshSessionFile::WriteTexturedMesh(const OrbTexturedMesh& mesh, bool inBuffer, int meshChunk,
                                                int flagChunk, int textureChunk, float startProgress,
                                                float meshProgress, float endProgress)
{
    auto report = [this](float fraction) {
        if (fraction < 0.0f)
            return;
        ReportProgress(fraction);
        LogHub::Progress(fraction, kSaving);
    };
    report(startProgress);
    ChunkHeader header;
    int64_t at = 0;
    if (!BeginChunk(inBuffer, header, meshChunk, at) || !WriteMesh(inBuffer, mesh) || !EndChunk(inBuffer, header, at))
        return false;
    report(meshProgress);
    // Textures without texture coordinates are not stored: the flag stays 0 and the reader then
    // does not seek a texture chunk.
    const char flag = mesh.TextureCount() > 0 && !mesh.TexCoords().empty() ? 1 : 0;
    if (!BeginChunk(false, header, flagChunk, at) || !WriteBytes(false, &flag, 1) || !EndChunk(false, header, at))
        return false;
    if (flag == 1) {
        if (!BeginChunk(inBuffer, header, textureChunk, at)
            || !WriteInt32(inBuffer, static_cast<int32_t>(mesh.TextureCount())))
            return false;
        for (const MeshTexture& texture : mesh.textures) {
            // Field by field, little-endian; the pointer slot stays zero.
            char record[sessionchunks::kTextureRecordSize] = {};
            PutInt64(record, texture.width);
            PutInt64(record + 8, texture.height);
            const QByteArray flagBytes = EncodeInt32(texture.flag);
            std::memcpy(record + 16, flagBytes.constData(), 4);
            PutInt64(record + 32, texture.ByteCount());
            // A zero ByteCount writes the record alone, which the reader turns back into the
            // default texture.
            if (!WriteBytes(inBuffer, record, sizeof record)
                || (texture.ByteCount() > 0 && !WriteBytes(inBuffer, texture.Pixels(), texture.ByteCount())))
                return false;
        }
        if (!EndChunk(inBuffer, header, at))
            return false;
    }
    report(endProgress);
    return true;
}
