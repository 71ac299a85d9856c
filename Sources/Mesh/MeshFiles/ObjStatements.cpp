/*
 * Turns single OBJ lines into a statement kind, plain numbers or the vertex records of a face,
 * keeping nothing between calls. A caller first reads the statement word, which moves its cursor
 * past it, then passes the rest of the line to the number or the face parser. Face indices stay as
 * written until they are resolved against the element counts reached at that line.
 */
#include "Sources/Mesh/MeshFiles/ObjStatements.h"

#include "Sources/Mesh/MeshFiles/NumberText.h"

#include <cstring>

namespace vmesh {

namespace {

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

// A failure can leave the cursor advanced and face partly filled, so a retry has to start from a
// saved cursor.
bool ReadCorner(const char*& cursor, const char* end, CornerForm form, ObjFaceCorners& face, int corner)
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

// Written index (1-based) to a 0-based index below count, or -1.
int32_t ToIndex(int32_t written, size_t count)
{
    // With count 8, a written 8 becomes 7, while 0, 9 and negative numbers give -1. Testing the
    // sign first keeps negative values out of the unsigned cast.
    if (written < 1 || static_cast<size_t>(written) > count)
        return -1;
    return written - 1;
}

// A carriage return ends a word, so a bare "f" on a CRLF line is still a face statement.
bool IsWordEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

ObjStatement ReadObjStatement(const char*& at, const char* lineEnd)
{
    SkipBlanks(at, lineEnd);
    const char* word = at;
    while (at < lineEnd && !IsWordEnd(*at))
        ++at;
    // Comments and statements other than these four are skipped whole, so
    // words inside them are never taken for statements.
    const size_t length = static_cast<size_t>(at - word);
    if (length == 1) {
        if (word[0] == 'v')
            return ObjStatement::Position;
        if (word[0] == 'f')
            return ObjStatement::Face;
    } else if (length == 2 && word[0] == 'v') {
        if (word[1] == 't')
            return ObjStatement::TexCoord;
        if (word[1] == 'n')
            return ObjStatement::Normal;
    }
    return ObjStatement::Other;
}

void ReadObjNumbers(const char* cursor, const char* end, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = 0.0f;
        if (!ParseFloat(cursor, end, values[i])) {
            // Set again, so the result does not rest on what a failed parse left here: "v 1 2"
            // gives 1, 2, 0.
            values[i] = 0.0f;
            for (int rest = i + 1; rest < count; ++rest)
                values[rest] = 0.0f;
            return;
        }
    }
}

bool ReadObjFace(const char* cursor, const char* end, ObjFaceCorners& face)
{
    static const CornerForm kForms[] = {CornerForm::PositionTexCoordNormal, CornerForm::PositionNormal,
                                        CornerForm::PositionTexCoord, CornerForm::Position};
    // All three corners must share one form, and nothing after the third is checked: "f 1 2 3/4"
    // fails the first three forms and reads as positions 1, 2, 3.
    for (CornerForm form : kForms) {
        const char* at = cursor;
        bool read = true;
        for (int corner = 0; corner < 3 && read; ++corner)
            read = ReadCorner(at, end, form, face, corner);
        if (read) {
            // Taken from the winning form, since a failed one may have left numbers in texCoord or
            // normal.
            face.hasTexCoord = form == CornerForm::PositionTexCoordNormal || form == CornerForm::PositionTexCoord;
            face.hasNormal = form == CornerForm::PositionTexCoordNormal || form == CornerForm::PositionNormal;
            return true;
        }
    }
    return false;
}

// The flags tell two meanings of -1 apart: a part the face does not have is accepted, an index out
// of range is refused. On false, records up to the failing corner are already overwritten.
bool ResolveObjFace(const ObjFaceCorners& face, size_t positions, size_t texCoords, size_t normals,
                    OrbMesh::Vertex records[3])
{
    for (int k = 0; k < 3; ++k) {
        records[k].position = ToIndex(face.position[k], positions);
        records[k].texCoord = face.hasTexCoord ? ToIndex(face.texCoord[k], texCoords) : -1;
        records[k].normal = face.hasNormal ? ToIndex(face.normal[k], normals) : -1;
        records[k].extra = -1;
        const bool valid = records[k].position >= 0 && (!face.hasTexCoord || records[k].texCoord >= 0) &&
                           (!face.hasNormal || records[k].normal >= 0);
        if (!valid)
            return false;
    }
    return true;
}

} // namespace vmesh
