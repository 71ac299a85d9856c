// Writing the component mesh as PLY (ASCII or binary little-endian) with one
// vertex per face corner.

#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Mesh/RecMesh2/SiblingFiles.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"

#include <cstring>
#include <vector>

namespace {

// Writes a RecMesh2 as PLY, unrolled so that each face owns three vertices and corners can differ
// in normal even where they share a point. SavePly first gathers vertices and faces into plain
// records, since the header has to state both counts, then writes header, vertices and faces in
// that order. A mesh without faces is written as its bare points. The header's property lines and
// the body's record layout describe each other, so a change to one needs the same change to the
// other.
struct PlyVertex
{
    float values[6] = {0, 0, 0, 0, 0, 0}; // x, y, z, nx, ny, nz
};

// uv holds u, v pairs in the order of vertices. The arrays are written out whole, so their order
// here is the order in the file.
struct PlyFace
{
    int32_t vertices[3] = {0, 0, 0};
    float uv[6] = {0, 0, 0, 0, 0, 0};
};

void AppendLittleEndian(std::string& out, const void* value, size_t size)
{
    // The build targets little-endian machines only; the bytes go as they are.
    out.append(static_cast<const char*>(value), size);
}

void AppendAsciiNumbers(std::string& out, const float* values, int count)
{
    // A space follows each number, the last included, so a caller can go on with more numbers on
    // the same line.
    for (int i = 0; i < count; ++i) {
        vmesh::AppendFixed(out, values[i], 8);
        out.push_back(' ');
    }
}

} // namespace

bool RecMesh2::SavePly(const QString& path, bool ascii)
{
    if (path.isEmpty()) {
        vmesh::LogMeshError("Can't save Ply File with null path");
        return false;
    }
    // The binary format needs "wb": text mode on Windows would turn a 0x0A byte inside a number
    // into two bytes and shift all that follows.
    vmesh::OutputFile file(path, ascii ? "w" : "wb");
    if (!file.IsOpen()) {
        vmesh::LogMeshErrorWithArg("Can't save Ply File: %s", path.toStdString());
        return false;
    }

    std::vector<PlyVertex> vertices;
    std::vector<PlyFace> faces;
    if (HasFaces()) {
        vertices.resize(static_cast<size_t>(FaceCount()) * 3);
        faces.resize(static_cast<size_t>(FaceCount()));
        for (int32_t f = 0; f < FaceCount(); ++f) {
            for (int32_t c = 0; c < 3; ++c) {
                // Corner c of face f is vertex f * 3 + c, and the index stored below uses the same
                // rule. Corner 1 of face 2 is vertex 7, and its u and v go to slots 2 and 3 of
                // that face.
                PlyVertex& vertex = vertices[static_cast<size_t>(f) * 3 + c];
                const Float3 position = CornerPosition(f, c);
                const Float3 normal = CornerNormal(f, c);
                const Float2 uv = CornerTexCoord(f, c);
                const float values[6] = {position.x, position.y, position.z, normal.x, normal.y, normal.z};
                std::memcpy(vertex.values, values, sizeof(values));
                faces[f].vertices[c] = f * 3 + c;
                faces[f].uv[c * 2] = uv.u;
                faces[f].uv[c * 2 + 1] = uv.v;
            }
        }
    } else {
        vertices.resize(static_cast<size_t>(PointCount()));
        for (int32_t i = 0; i < PointCount(); ++i) {
            const Float3 position = m_points[i].position;
            // Without corners to link them, normals are matched to points by index; a point past
            // the end of the normals gets a zero vector.
            const Float3 normal = i < NormalCount() ? m_normals[i].normal : Float3{};
            const float values[6] = {position.x, position.y, position.z, normal.x, normal.y, normal.z};
            std::memcpy(vertices[i].values, values, sizeof(values));
        }
    }

    std::string& out = file.Buffer();
    out.append("ply\n");
    out.append(ascii ? "format ascii 1.0\n" : "format binary_little_endian 1.0\n");
    if (!m_texturePath.isEmpty()) {
        // The copy goes beside the PLY, while the comment line below keeps the texture path as the
        // mesh holds it.
        recmesh::CopyBesideIfMissing(m_texturePath, recmesh::FolderOf(path));
        out.append("comment TextureFile ").append(m_texturePath.toLocal8Bit().constData()).append("\n");
    }
    out.append("element vertex ");
    // Counts the gathered records, not the mesh points: a mesh with 10 faces states 30 vertices.
    vmesh::AppendInteger(out, static_cast<int64_t>(vertices.size()));
    out.append("\nproperty float x\nproperty float y\nproperty float z\n"
               "property float nx\nproperty float ny\nproperty float nz\n");
    out.append("element face ");
    vmesh::AppendInteger(out, static_cast<int64_t>(faces.size()));
    out.append("\nproperty list uchar int vertex_indices\n");
    // The face loop below tests the same condition. If the two disagreed, a reader would take the
    // texture values for the next face, or the next face for texture values.
    if (HasTexCoords())
        out.append("property list uchar float texcoord\n");
    out.append("end_header\n");

    for (const PlyVertex& vertex : vertices) {
        if (ascii) {
            AppendAsciiNumbers(out, vertex.values, 6);
            out.push_back('\n');
        } else {
            // One binary vertex is six floats, 24 bytes, with no separator.
            AppendLittleEndian(out, vertex.values, sizeof(vertex.values));
        }
        file.FlushIfLarge();
    }
    for (const PlyFace& face : faces) {
        if (ascii) {
            out.append("3 ");
            for (int32_t index : face.vertices) {
                vmesh::AppendInteger(out, index);
                out.push_back(' ');
            }
            if (HasTexCoords()) {
                out.append("6 ");
                AppendAsciiNumbers(out, face.uv, 6);
            }
            out.push_back('\n');
        } else {
            // The list length is one byte, as "uchar" in the header says. A binary face takes 1 +
            // 12 bytes, and 1 + 24 more with texture coordinates, 38 in all.
            out.push_back(char(3));
            AppendLittleEndian(out, face.vertices, sizeof(face.vertices));
            if (HasTexCoords()) {
                out.push_back(char(6));
                AppendLittleEndian(out, face.uv, sizeof(face.uv));
            }
        }
        file.FlushIfLarge();
    }
    // Only text gets the closing blank line; in the binary form it would be a stray byte after the
    // last record.
    if (ascii)
        out.push_back('\n');
    if (!file.Close()) {
        vmesh::LogMeshErrorWithArg("Can't save Ply File: %s", path.toStdString());
        return false;
    }
    return true;
}
