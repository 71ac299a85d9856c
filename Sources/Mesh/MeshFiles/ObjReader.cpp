#include "Sources/Mesh/MeshFiles/ObjReader.h"

#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace vmesh {

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The three corners of one face statement; indices as written (1-based).
struct FaceCorners
{
    int32_t position[3] = {0, 0, 0};
    int32_t texCoord[3] = {0, 0, 0};
    int32_t normal[3] = {0, 0, 0};
    bool hasTexCoord = false;
    bool hasNormal = false;
};

enum class CornerForm
{
    PositionTexCoordNormal, // v/vt/vn
    PositionNormal,         // v//vn
    PositionTexCoord,       // v/vt
    Position,               // v
};

bool Expect(const char*& cursor, const char* end, char c)
{
    if (cursor < end && *cursor == c) {
        ++cursor;
        return true;
    }
    return false;
}

bool ReadCorner(const char*& cursor, const char* end, CornerForm form, FaceCorners& face, int corner)
{
    if (!ParseInteger(cursor, end, face.position[corner]))
        return false;
    switch (form) {
    case CornerForm::PositionTexCoordNormal:
        return Expect(cursor, end, '/') && ParseInteger(cursor, end, face.texCoord[corner]) &&
               Expect(cursor, end, '/') && ParseInteger(cursor, end, face.normal[corner]);
    case CornerForm::PositionNormal:
        return Expect(cursor, end, '/') && Expect(cursor, end, '/') && ParseInteger(cursor, end, face.normal[corner]);
    case CornerForm::PositionTexCoord:
        return Expect(cursor, end, '/') && ParseInteger(cursor, end, face.texCoord[corner]);
    case CornerForm::Position:
        return true;
    }
    return false;
}

// Tries the forms in order; the first that reads three corners wins.
// Whatever follows the third corner (further corners) is ignored.
bool ReadFace(const char* cursor, const char* end, FaceCorners& face)
{
    static const CornerForm kForms[] = {CornerForm::PositionTexCoordNormal, CornerForm::PositionNormal,
                                        CornerForm::PositionTexCoord, CornerForm::Position};
    for (CornerForm form : kForms) {
        const char* at = cursor;
        bool read = true;
        for (int corner = 0; corner < 3 && read; ++corner)
            read = ReadCorner(at, end, form, face, corner);
        if (read) {
            face.hasTexCoord = form == CornerForm::PositionTexCoordNormal || form == CornerForm::PositionTexCoord;
            face.hasNormal = form == CornerForm::PositionTexCoordNormal || form == CornerForm::PositionNormal;
            return true;
        }
    }
    return false;
}

// Up to count numbers; those that cannot be read stay 0.
void ReadNumbers(const char* cursor, const char* end, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = 0.0f;
        if (!ParseFloat(cursor, end, values[i])) {
            values[i] = 0.0f;
            for (int rest = i + 1; rest < count; ++rest)
                values[rest] = 0.0f;
            return;
        }
    }
}

// Written index (1-based) to a 0-based index below count, or -1.
int32_t ToIndex(int32_t written, size_t count)
{
    if (written < 1 || static_cast<size_t>(written) > count)
        return -1;
    return written - 1;
}

bool StatementIs(const char* word, size_t length, const char* keyword)
{
    return std::strlen(keyword) == length && std::memcmp(word, keyword, length) == 0;
}

enum class LineResult
{
    Read,
    BadFace,
    MissingVertexData,
};

LineResult ReadLine(OrbMesh& mesh, const char* at, const char* lineEnd)
{
    SkipBlanks(at, lineEnd);
    const char* word = at;
    while (at < lineEnd && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\v' && *at != '\f')
        ++at;
    const size_t wordLength = static_cast<size_t>(at - word);
    // Comments and statements other than these four are skipped whole, so
    // words inside them are never taken for statements.
    if (StatementIs(word, wordLength, "v")) {
        float xyz[3];
        ReadNumbers(at, lineEnd, xyz, 3);
        mesh.AddPosition(Float3{xyz[0], xyz[1], xyz[2]});
    } else if (StatementIs(word, wordLength, "vt")) {
        float uvw[3];
        ReadNumbers(at, lineEnd, uvw, 3);
        mesh.AddTexCoord(uvw[0], uvw[1]);
    } else if (StatementIs(word, wordLength, "vn")) {
        float xyz[3];
        ReadNumbers(at, lineEnd, xyz, 3);
        mesh.AddNormal(Float3{xyz[0], xyz[1], xyz[2]});
    } else if (StatementIs(word, wordLength, "f")) {
        FaceCorners face;
        if (!ReadFace(at, lineEnd, face))
            return LineResult::BadFace;
        OrbMesh::Vertex records[3];
        for (int k = 0; k < 3; ++k) {
            records[k].position = ToIndex(face.position[k], mesh.Positions().size());
            records[k].texCoord = face.hasTexCoord ? ToIndex(face.texCoord[k], mesh.TexCoords().size()) : -1;
            records[k].normal = face.hasNormal ? ToIndex(face.normal[k], mesh.Normals().size()) : -1;
            const bool valid = records[k].position >= 0 && (!face.hasTexCoord || records[k].texCoord >= 0) &&
                               (!face.hasNormal || records[k].normal >= 0);
            if (!valid)
                return LineResult::MissingVertexData;
        }
        for (const OrbMesh::Vertex& record : records)
            mesh.AddVertexRecord(record.position, record.normal, record.texCoord, -1);
        const int32_t n = static_cast<int32_t>(mesh.Vertices().size());
        mesh.AddFace(n - 3, n - 2, n - 1, -1);
    }
    return LineResult::Read;
}

} // namespace

bool LoadObj(OrbMesh& mesh, const std::string& path)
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
    constexpr size_t kChunk = 1 << 20;
    constexpr size_t kMaxLineBytes = size_t(8) << 20;
    std::string buffer;
    bool atEnd = false;
    while (!atEnd) {
        const size_t kept = buffer.size();
        buffer.resize(kept + kChunk);
        const size_t got = std::fread(&buffer[kept], 1, kChunk, file.get());
        buffer.resize(kept + got);
        if (got < kChunk) {
            if (std::ferror(file.get()) != 0) {
                LogMeshErrorWithArg("Error. Couldn't load from %s", path);
                return false;
            }
            atEnd = true;
        }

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
        buffer.erase(0, static_cast<size_t>(cursor - buffer.data()));
        if (buffer.size() > kMaxLineBytes) {
            LogMeshErrorWithArg("Error. A line is too long in %s", path);
            return false;
        }
    }
    return true;
}

} // namespace vmesh
