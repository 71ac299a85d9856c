#include "Sources/Mesh/MeshFiles/StlWriter.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace vmesh {

namespace {

constexpr char kStlHeaderText[] = "Orbiquant STL Mesh";
constexpr size_t kStlHeaderSize = 80;

bool IsWritten(const OrbMesh& mesh, size_t face)
{
    if (mesh.IsFaceDeleted(face))
        return false;
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    for (int32_t v : mesh.Faces()[face].corner) {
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

void AppendFloat(std::string& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendUint32(out, bits);
}

void AppendFloat3(std::string& out, const Float3& value)
{
    AppendFloat(out, value.x);
    AppendFloat(out, value.y);
    AppendFloat(out, value.z);
}

} // namespace

bool SaveStlBinary(const OrbMesh& mesh, const QString& path)
{
    uint64_t count = 0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        count += IsWritten(mesh, f) ? 1 : 0;
    // The format's count field is 32 bits wide.
    if (count > std::numeric_limits<uint32_t>::max())
        return false;

    OutputFile file(path, "wb");
    if (!file.IsOpen())
        return false;
    std::string& out = file.Buffer();
    char header[kStlHeaderSize] = {};
    std::memcpy(header, kStlHeaderText, sizeof(kStlHeaderText) - 1);
    out.append(header, kStlHeaderSize);
    AppendUint32(out, static_cast<uint32_t>(count));

    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (!IsWritten(mesh, f))
            continue;
        AppendFloat3(out, mesh.FaceNormal(f, true));
        for (int32_t v : mesh.Faces()[f].corner)
            AppendFloat3(out, mesh.Positions()[vertices[v].position]);
        out.append(2, '\0');
        file.FlushIfLarge();
    }
    return file.Close();
}

} // namespace vmesh
