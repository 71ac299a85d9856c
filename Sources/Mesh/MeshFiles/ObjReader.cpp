/*
 * Loads an OBJ file into an OrbMesh on the calling thread. LoadObjSerial cuts the byte stream into
 * lines, and ReadLine turns each one into positions, texture coordinates, normals or a triangle,
 * skipping other statements. Lines must be taken in file order, since a face is resolved against
 * the mesh as filled so far. The first bad line ends the load with false, and what earlier lines
 * added stays in the mesh.
 */
#include "Sources/Mesh/MeshFiles/ObjReader.h"

#include "Sources/Mesh/MeshFiles/ObjStatements.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace vmesh {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose, while
// every return after a successful open closes the file.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

enum class LineResult
{
    Read,
    BadFace,
    MissingVertexData,
};

LineResult ReadLine(OrbMesh& mesh, const char* at, const char* lineEnd)
{
    switch (ReadObjStatement(at, lineEnd)) {
    case ObjStatement::Position: {
        float xyz[3];
        ReadObjNumbers(at, lineEnd, xyz, 3);
        mesh.AddPosition(Float3{xyz[0], xyz[1], xyz[2]});
        break;
    }
    case ObjStatement::TexCoord: {
        float uvw[3];
        ReadObjNumbers(at, lineEnd, uvw, 3);
        mesh.AddTexCoord(uvw[0], uvw[1]);
        break;
    }
    case ObjStatement::Normal: {
        float xyz[3];
        ReadObjNumbers(at, lineEnd, xyz, 3);
        mesh.AddNormal(Float3{xyz[0], xyz[1], xyz[2]});
        break;
    }
    case ObjStatement::Face: {
        ObjFaceCorners face;
        if (!ReadObjFace(at, lineEnd, face))
            return LineResult::BadFace;
        OrbMesh::Vertex records[3];
        // The sizes are those at this line, so data further down the file does not count for this
        // face.
        if (!ResolveObjFace(face, mesh.Positions().size(), mesh.TexCoords().size(), mesh.Normals().size(), records))
            return LineResult::MissingVertexData;
        for (const OrbMesh::Vertex& record : records)
            mesh.AddVertexRecord(record.position, record.normal, record.texCoord, -1);
        // The three records just added are the last ones: with 6 records before this face, n is 9
        // and the corners are 6, 7 and 8.
        const int32_t n = static_cast<int32_t>(mesh.Vertices().size());
        mesh.AddFace(n - 3, n - 2, n - 1, -1);
        break;
    }
    case ObjStatement::Other:
        break;
    }
    return LineResult::Read;
}

} // namespace

bool LoadObjSerial(OrbMesh& mesh, const std::string& path)
{
    mesh.Clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        LogMeshErrorWithArg("Error. Couldn't load from %s", path);
        return false;
    }

    // The file is read in chunks and parsed line by line, so memory grows
    // with the longest line rather than with the file; a line longer than
    // any real statement (a file without line feeds) is refused.
    constexpr size_t kChunk = kObjReadChunkBytes;
    constexpr size_t kMaxLineBytes = kObjMaxLineBytes;
    std::string buffer;
    bool atEnd = false;
    while (!atEnd) {
        const size_t kept = buffer.size();
        buffer.resize(kept + kChunk);
        const size_t got = std::fread(&buffer[kept], 1, kChunk, file.get());
        buffer.resize(kept + got);
        // A short read means the end or an error, which ferror tells apart. A file of exactly one
        // chunk needs a second read of 0 bytes to get here.
        if (got < kChunk) {
            if (std::ferror(file.get()) != 0) {
                LogMeshErrorWithArg("Error. Couldn't load from %s", path);
                return false;
            }
            atEnd = true;
        }

        // Taken afresh on each pass, because the resize above may move the buffer.
        const char* cursor = buffer.data();
        const char* const end = buffer.data() + buffer.size();
        while (cursor < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', end - cursor));
            if (lineEnd == nullptr) {
                if (!atEnd)
                    break; // the rest of this line comes with the next chunk
                lineEnd = end;
            }
            const LineResult result = ReadLine(mesh, cursor, lineEnd);
            if (result == LineResult::BadFace) {
                LogMeshError("Error. Couldn't load face with more than 3 vertices.");
                return false;
            }
            if (result == LineResult::MissingVertexData) {
                LogMeshErrorWithArg("Error. Face refers to a vertex that is not defined in %s", path);
                return false;
            }
            cursor = lineEnd < end ? lineEnd + 1 : end;
        }
        // Moves the unfinished line to the front, so the next chunk lands right behind it.
        buffer.erase(0, static_cast<size_t>(cursor - buffer.data()));
        if (buffer.size() > kMaxLineBytes) {
            LogMeshErrorWithArg("Error. A line is too long in %s", path);
            return false;
        }
    }
    return true;
}

} // namespace vmesh
