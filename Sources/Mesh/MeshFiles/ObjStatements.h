#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstddef>
#include <cstdint>

// The statements of one OBJ line as the mesh readers understand them,
// shared by the one-thread reader and the chunked parallel one so that both
// read every line alike.
namespace vmesh {

// Bytes read at a time by the one-thread reader; the line-length bound is
// checked at the end of each such read, so the parallel reader needs it to
// refuse exactly the same lines.
constexpr size_t kObjReadChunkBytes = size_t(1) << 20;
constexpr size_t kObjMaxLineBytes = size_t(8) << 20;

enum class ObjStatement
{
    Other, // comments, empty lines and every statement not listed here
    Position,
    TexCoord,
    Normal,
    Face,
};

// The three corners of one face statement; indices as written (1-based).
struct ObjFaceCorners
{
    int32_t position[3] = {0, 0, 0};
    int32_t texCoord[3] = {0, 0, 0};
    int32_t normal[3] = {0, 0, 0};
    bool hasTexCoord = false;
    bool hasNormal = false;
};

// The statement word at the start of [at, lineEnd) after blanks; at moves
// past the word.
ObjStatement ReadObjStatement(const char*& at, const char* lineEnd);

// Up to count numbers; those that cannot be read, and all after them, are 0.
void ReadObjNumbers(const char* cursor, const char* end, float* values, int count);

// A face in the forms v/vt/vn, v//vn, v/vt or v (tried in that order, the
// first that reads three corners wins; further corners are ignored).
bool ReadObjFace(const char* cursor, const char* end, ObjFaceCorners& face);

// The face's three vertex records (0-based indices, -1 for none, extra -1)
// against arrays of the given sizes; false when a corner names an element
// the file has not defined before the face.
bool ResolveObjFace(const ObjFaceCorners& face, size_t positions, size_t texCoords, size_t normals,
                    OrbMesh::Vertex records[3]);

// Whether the line [lineStart, lineEnd) of a file (lineEnd at its line feed
// or at the end of the file) is refused as too long: the one-thread reader
// refuses a line when, at the end of one of its reads, the part of the line
// read so far exceeds kObjMaxLineBytes.
inline bool IsObjLineTooLong(size_t lineStart, size_t lineEnd)
{
    const size_t lastReadEnd = lineEnd / kObjReadChunkBytes * kObjReadChunkBytes;
    return lastReadEnd > lineStart + kObjMaxLineBytes;
}

} // namespace vmesh
