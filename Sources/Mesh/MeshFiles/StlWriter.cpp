/*
 * Saving makes two passes over the faces, because the face count stands in front of the facets in
 * the file. The first pass flags the faces that can be written and counts them per block in
 * parallel; the total then goes into the header. The second pass formats the same blocks from
 * those flags and counts. The mesh must not change in between, or the buffer sizes and the count
 * in the header would no longer match the facets.
 */
#include "Sources/Mesh/MeshFiles/StlWriter.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace vmesh {

namespace {

constexpr char kStlHeaderText[] = "Orbiquant STL Mesh";
constexpr size_t kStlHeaderSize = 80;
// Twelve 4-byte floats (normal and three corners) make 48 bytes, and the attribute word adds 2.
constexpr size_t kFacetBytes = 50;
// Faces formatted together on one core.
constexpr size_t kBlockFaces = 1 << 15;

bool IsWritten(const OrbMesh& mesh, size_t face)
{
    if (mesh.IsFaceDeleted(face))
        return false;
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    for (int32_t v : mesh.Faces()[face].corner) {
        // The range tests come first, so that neither the deleted flag nor the record is looked up
        // with a bad index.
        if (v < 0 || static_cast<size_t>(v) >= vertices.size() || mesh.IsVertexDeleted(v))
            return false;
        const int32_t position = vertices[v].position;
        if (position < 0 || static_cast<size_t>(position) >= mesh.Positions().size())
            return false;
    }
    return true;
}

void AppendUint32(std::string& out, uint32_t value)
{
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                           char((value >> 24) & 0xff)};
    out.append(bytes, 4);
}

// Little-endian, as the format asks, whatever the machine.
char* PutFloat3(char* at, const Float3& value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const float coordinates[3] = {value.x, value.y, value.z};
    std::memcpy(at, coordinates, sizeof(coordinates));
    return at + sizeof(coordinates);
#else
    for (float coordinate : {value.x, value.y, value.z}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &coordinate, sizeof(bits));
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<char>((bits >> shift) & 0xff);
    }
    return at;
#endif
}

} // namespace

bool SaveStlBinary(const OrbMesh& mesh, const QString& path)
{
    // Which faces are written, counted per block on all cores: the count
    // comes first in the file.
    const size_t faceCount = mesh.Faces().size();
    // Rounded up, so a partial last block counts too: 70,000 faces give 3 blocks, the last with
    // 4,464 faces. No faces give no blocks and a file with a count of 0.
    const size_t blocks = (faceCount + kBlockFaces - 1) / kBlockFaces;
    std::vector<uint64_t> blockCounts(blocks, 0);
    // One char per face rather than vector<bool>, whose packed bits would make threads at a block
    // border write to the same byte.
    std::vector<char> written(faceCount);
    RunTasks(blocks, WorkerCount(0, blocks), [&](unsigned, size_t b) {
        const size_t end = std::min(faceCount, (b + 1) * kBlockFaces);
        for (size_t f = b * kBlockFaces; f < end; ++f) {
            written[f] = IsWritten(mesh, f) ? 1 : 0;
            // Block b is handled by one task alone, so its counter needs no lock.
            blockCounts[b] += static_cast<uint64_t>(written[f]);
        }
    });
    const uint64_t count = std::accumulate(blockCounts.begin(), blockCounts.end(), uint64_t(0));
    // The format's count field is 32 bits wide.
    if (count > std::numeric_limits<uint32_t>::max())
        return false;

    OutputFile file(path, "wb");
    if (!file.IsOpen())
        return false;
    std::string& out = file.Buffer();
    char header[kStlHeaderSize] = {};
    // The terminating null is left out; the 18 characters are followed by 62 zero bytes.
    std::memcpy(header, kStlHeaderText, sizeof(kStlHeaderText) - 1);
    out.append(header, kStlHeaderSize);
    AppendUint32(out, static_cast<uint32_t>(count));

    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    const std::vector<Float3>& positions = mesh.Positions();
    const std::vector<OrbMesh::Face>& faces = mesh.Faces();
    WriteBlocksInOrder(file, faceCount, kBlockFaces, [&](BlockBuffer& text, size_t begin, size_t end) {
        // The block size must be the one of the counting pass, since begin / kBlockFaces picks
        // this block's count. With 3 written faces the block takes exactly 150 bytes, which the
        // loop below fills.
        const size_t length = kFacetBytes * blockCounts[begin / kBlockFaces];
        char* at = text.Reserve(length);
        for (size_t f = begin; f < end; ++f) {
            if (written[f] == 0)
                continue;
            // The face's unit normal as FaceNormal gives it; the corners
            // are known to be usable.
            const int32_t* corner = faces[f].corner;
            const Float3 p0 = positions[vertices[corner[0]].position];
            const Float3 p1 = positions[vertices[corner[1]].position];
            const Float3 p2 = positions[vertices[corner[2]].position];
            // The cross product follows the corner order, so the winding decides which way the
            // normal points.
            at = PutFloat3(at, NormalizedOrZero(Cross(p1 - p0, p2 - p0)));
            for (const Float3& p : {p0, p1, p2})
                at = PutFloat3(at, p);
            *at++ = '\0';
            *at++ = '\0';
        }
        return length;
    });
    return file.Close();
}

} // namespace vmesh
