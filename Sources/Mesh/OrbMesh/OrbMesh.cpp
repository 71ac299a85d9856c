/*
 * Builds, copies, edits and transforms a triangle mesh in which faces name vertex records and
 * records name entries of the shared attribute arrays. Deleting an element only sets a mark, so
 * indices stay put, and each mark array has to keep the length of the array it describes. The
 * adjacency tables and the box are caches: edits clear validity flags and leave the old contents
 * in place until a rebuild. The whole-mesh transforms carry the box along instead, and drop the
 * adjacency tables just where corners are renumbered.
 */
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

using vmesh::Float2;
using vmesh::Float3;

namespace {

// Compares with < alone, so 0 and -0 tie and the next coordinate decides: (0, 2, 0) comes before
// (-0, 3, 0).
bool LexicographicLess(const Float3& p, const Float3& q)
{
    if (p.x < q.x)
        return true;
    if (q.x < p.x)
        return false;
    if (p.y < q.y)
        return true;
    if (q.y < p.y)
        return false;
    return p.z < q.z;
}

// Testing x is enough, because the reset box has min.x 1 and max.x 0. A box around a single point
// has min equal to max and does not count as empty.
bool IsEmptyBox(const OrbMesh::Box& box)
{
    return box.min.x > box.max.x;
}

// Sets each flag whose mark is set, within both lengths; true when any was.
bool SetMarkedFlags(const std::vector<uint8_t>& marks, std::vector<bool>& flags)
{
    const size_t count = std::min(marks.size(), flags.size());
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        if (marks[i]) {
            flags[i] = true;
            any = true;
        }
    }
    return any;
}

} // namespace

// Both initialisers make the same comparison, so a and b never take the same argument. With p =
// (1, 0, 0) and q = (0, 5, 0) the test is false and a becomes q; with the arguments exchanged it
// is true and a is the same point again.
OrbMesh::Edge::Edge(const Float3& p, const Float3& q, int32_t faceIndex, int32_t edgeNumber)
    : a(LexicographicLess(p, q) ? p : q)
    , b(LexicographicLess(p, q) ? q : p)
    , face(faceIndex)
    , edge(edgeNumber)
{
}

OrbMesh::OrbMesh(const OrbMesh& other)
{
    CopyFrom(other);
}

OrbMesh& OrbMesh::operator=(const OrbMesh& other)
{
    CopyFrom(other);
    return *this;
}

// Counts the clear marks afresh on each call, so the cost grows with the number of faces; keep the
// result rather than calling this inside a loop.
size_t OrbMesh::LiveFaceCount() const
{
    return static_cast<size_t>(std::count(m_deletedFaces.begin(), m_deletedFaces.end(), false));
}

void OrbMesh::CopyFrom(const OrbMesh& other)
{
    if (&other == this)
        return;
    m_positions = other.m_positions;
    m_normals = other.m_normals;
    m_texCoords = other.m_texCoords;
    m_vertices = other.m_vertices;
    m_faces = other.m_faces;
    m_deletedVertices = other.m_deletedVertices;
    m_deletedFaces = other.m_deletedFaces;

    // The flags have to be copied before the tables: the lines below test this object's own flags,
    // which by then equal the source's.
    m_faceFaceValid = other.m_faceFaceValid;
    m_vertexFaceValid = other.m_vertexFaceValid;
    m_positionFaceValid = other.m_positionFaceValid;
    // A stale table is worthless to the copy; leave it empty.
    m_faceFace = m_faceFaceValid ? other.m_faceFace : std::vector<int32_t>();
    m_vertexFaces = m_vertexFaceValid ? other.m_vertexFaces : std::vector<AdjacencyEntry>();
    m_positionFaces = m_positionFaceValid ? other.m_positionFaces : std::vector<AdjacencyEntry>();

    m_boundingBoxValid = other.m_boundingBoxValid;
    m_boundingBox = m_boundingBoxValid ? other.m_boundingBox : Box();
}

// Assigning a default-constructed mesh lets the member initialisers in the header define the empty
// state, so nothing has to be reset by hand here.
void OrbMesh::Clear()
{
    *this = OrbMesh();
}

void OrbMesh::AddVertex(const Float3& position, const Float3& normal, const Float2& texCoord, int32_t extra)
{
    m_positions.push_back(position);
    m_normals.push_back(normal);
    m_texCoords.push_back(texCoord);
    Vertex vertex;
    // Each index comes from its own array's size, since the arrays may differ in length: with 5
    // positions and 3 normals already stored, the new record gets position 5 and normal 3.
    vertex.position = static_cast<int32_t>(m_positions.size() - 1);
    vertex.normal = static_cast<int32_t>(m_normals.size() - 1);
    vertex.texCoord = static_cast<int32_t>(m_texCoords.size() - 1);
    vertex.extra = extra;
    m_vertices.push_back(vertex);
    m_deletedVertices.push_back(false);
    m_vertexFaceValid = false;
    m_positionFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::AddVertices(size_t count, bool withTexCoords)
{
    m_positions.reserve(m_positions.size() + count);
    m_normals.reserve(m_normals.size() + count);
    m_vertices.reserve(m_vertices.size() + count);
    if (withTexCoords)
        m_texCoords.reserve(m_texCoords.size() + count);
    for (size_t i = 0; i < count; ++i) {
        m_positions.push_back(Float3());
        m_normals.push_back(Float3());
        if (withTexCoords)
            m_texCoords.push_back(Float2());
        Vertex vertex;
        vertex.position = static_cast<int32_t>(m_positions.size() - 1);
        vertex.normal = static_cast<int32_t>(m_normals.size() - 1);
        // Subtracts after the cast, so an empty array gives 0 - 1 = -1, the mark for no texture
        // coordinate.
        vertex.texCoord = static_cast<int32_t>(m_texCoords.size()) - 1;
        m_vertices.push_back(vertex);
    }
    m_deletedVertices.resize(m_vertices.size(), false);
    m_vertexFaceValid = false;
    // New positions also outgrow the position-face table.
    m_positionFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::AddVertexRecord(int32_t position, int32_t normal, int32_t texCoord, int32_t extra)
{
    vmesh::PushBackOnLargePages(m_vertices, Vertex{position, normal, texCoord, extra});
    m_deletedVertices.push_back(false);
    // No face uses the new record yet, so the position-face lists still hold; the vertex-face
    // table lacks an entry for it.
    m_vertexFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::AddFace(int32_t corner0, int32_t corner1, int32_t corner2, int32_t tag)
{
    Face face;
    face.corner[0] = corner0;
    face.corner[1] = corner1;
    face.corner[2] = corner2;
    face.tag = tag;
    m_faces.push_back(face);
    m_deletedFaces.push_back(false);
    m_faceFaceValid = false;
    m_vertexFaceValid = false;
    m_positionFaceValid = false;
}

void OrbMesh::AddPosition(const Float3& position)
{
    vmesh::PushBackOnLargePages(m_positions, position);
    m_positionFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::AddNormal(const Float3& normal)
{
    vmesh::PushBackOnLargePages(m_normals, normal);
}

void OrbMesh::AddTexCoord(float u, float v)
{
    vmesh::PushBackOnLargePages(m_texCoords, Float2{u, v});
}

void OrbMesh::ReserveNormals(size_t count)
{
    m_normals.reserve(count);
}

bool OrbMesh::ReserveArrays(size_t positions, size_t normals, size_t texCoords, size_t vertices, size_t faces)
{
    try {
        m_positions.reserve(positions);
        m_normals.reserve(normals);
        m_texCoords.reserve(texCoords);
        m_vertices.reserve(vertices);
        m_faces.reserve(faces);
        m_deletedVertices.reserve(vertices);
        m_deletedFaces.reserve(faces);
    } catch (const std::length_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Covers just the spare room between size and capacity, where later elements will go. The two
    // mark arrays are left out because std::vector<bool> has no data().
    const auto advise = [](auto& array) {
        vmesh::AdviseLargePages(array.data() + array.size(), (array.capacity() - array.size()) * sizeof(array[0]));
    };
    advise(m_positions);
    advise(m_normals);
    advise(m_texCoords);
    advise(m_vertices);
    advise(m_faces);
    return true;
}

bool OrbMesh::ResizeArrays(size_t positions, size_t normals, size_t texCoords, size_t vertices, size_t faces,
                           ArrayStorage* storage)
{
    // Reserving first is what makes this all or nothing: the resizes below stay within capacity,
    // so none of them allocates and fails with some arrays already changed.
    if (!ReserveArrays(positions, normals, texCoords, vertices, faces))
        return false;
    m_positions.resize(positions);
    m_normals.resize(normals);
    m_texCoords.resize(texCoords);
    m_vertices.resize(vertices);
    m_faces.resize(faces);
    m_deletedVertices.resize(vertices, false);
    m_deletedFaces.resize(faces, false);
    m_faceFaceValid = false;
    m_vertexFaceValid = false;
    m_positionFaceValid = false;
    m_boundingBoxValid = false;
    if (storage != nullptr) {
        // These pointers hold until an array next reallocates, so nothing may be appended beyond
        // capacity while they are in use.
        storage->positions = m_positions.data();
        storage->normals = m_normals.data();
        storage->texCoords = m_texCoords.data();
        storage->vertices = m_vertices.data();
        storage->faces = m_faces.data();
    }
    return true;
}

bool OrbMesh::ReservePositions(size_t count)
{
    try {
        m_positions.reserve(count);
    } catch (const std::length_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void OrbMesh::SetPosition(size_t index, const Float3& position)
{
    m_positions[index] = position;
    // The vertex-face table goes by record index, not by coordinates, so it stays current.
    m_faceFaceValid = false;
    m_positionFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::SetNormal(size_t index, const Float3& normal)
{
    m_normals[index] = normal;
}

void OrbMesh::ResizeNormals(size_t count)
{
    m_normals.resize(count);
}

void OrbMesh::SetTexCoord(size_t index, float u, float v)
{
    m_texCoords[index] = Float2{u, v};
}

void OrbMesh::MarkFaceDeleted(size_t face)
{
    m_deletedFaces[face] = true;
    // The vertex-face lists hold live faces only, so they go stale too.
    InvalidateAdjacency();
    m_boundingBoxValid = false;
}

void OrbMesh::MarkVertexDeleted(size_t vertex)
{
    m_deletedVertices[vertex] = true;
    m_vertexFaceValid = false;
    m_boundingBoxValid = false;
}

void OrbMesh::MarkFacesDeleted(const std::vector<uint8_t>& marks)
{
    // The flags are cleared once for the whole batch, and not at all when no entry is set. An
    // element that was already deleted still counts as set.
    if (SetMarkedFlags(marks, m_deletedFaces)) {
        InvalidateAdjacency();
        m_boundingBoxValid = false;
    }
}

void OrbMesh::MarkVerticesDeleted(const std::vector<uint8_t>& marks)
{
    if (SetMarkedFlags(marks, m_deletedVertices)) {
        m_vertexFaceValid = false;
        m_boundingBoxValid = false;
    }
}

void OrbMesh::InvalidateAdjacency()
{
    m_faceFaceValid = false;
    m_vertexFaceValid = false;
    m_positionFaceValid = false;
}

// The range tests have to come before the mark and the record are read. The normal and texture
// coordinate are not looked at, so a usable record may lack both.
bool OrbMesh::IsUsableVertex(int32_t vertex) const
{
    if (vertex < 0 || static_cast<size_t>(vertex) >= m_vertices.size() || m_deletedVertices[vertex])
        return false;
    const int32_t position = m_vertices[vertex].position;
    return position >= 0 && static_cast<size_t>(position) < m_positions.size();
}

// Follows corner to record to position without checks. FaceNormal tests each corner with
// IsUsableVertex first; GetEdge leaves that to its caller.
Float3 OrbMesh::CornerPosition(const Face& face, int corner) const
{
    return m_positions[m_vertices[face.corner[corner]].position];
}

OrbMesh::Edge OrbMesh::GetEdge(size_t face, int edge) const
{
    const Face& f = m_faces[face];
    // The remainder closes the triangle: edge 2 joins corner 2 to corner (2 + 1) % 3 = 0.
    return Edge(CornerPosition(f, edge), CornerPosition(f, (edge + 1) % 3), static_cast<int32_t>(face), edge);
}

// The record must name a normal: its index is used directly, and -1 means there is none.
Float3 OrbMesh::CornerNormal(size_t face, int corner) const
{
    return m_normals[m_vertices[m_faces[face].corner[corner]].normal];
}

Float3 OrbMesh::FaceNormal(size_t face, bool normalize) const
{
    if (m_deletedFaces[face])
        return Float3();
    const Face& f = m_faces[face];
    for (int k = 0; k < 3; ++k) {
        if (!IsUsableVertex(f.corner[k]))
            return Float3();
    }
    const Float3 p0 = CornerPosition(f, 0);
    // The length is twice the triangle's area, so the vector left unnormalised can serve as an
    // area weight. Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1).
    const Float3 normal = vmesh::Cross(CornerPosition(f, 1) - p0, CornerPosition(f, 2) - p0);
    return normalize ? vmesh::NormalizedOrZero(normal) : normal;
}

void OrbMesh::FlipYZ()
{
    for (Float3& p : m_positions) {
        p.y = -p.y;
        p.z = -p.z;
    }
    for (Float3& n : m_normals) {
        n.y = -n.y;
        n.z = -n.z;
    }
    if (!IsEmptyBox(m_boundingBox)) {
        for (int axis = 1; axis <= 2; ++axis) {
            // Negation swaps the roles of the bounds: a range of -2 to 5 becomes -5 to 2. The old
            // minimum is saved because the next line overwrites it.
            const float oldMin = m_boundingBox.min[axis];
            m_boundingBox.min[axis] = -m_boundingBox.max[axis];
            m_boundingBox.max[axis] = -oldMin;
        }
    }
}

void OrbMesh::MirrorAxis(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    for (Float3& p : m_positions)
        p[axis] = -p[axis];
    for (Float3& n : m_normals)
        n[axis] = -n[axis];
    // A mirror turns every triangle's winding round; exchanging two corners turns it back, so
    // computed face normals agree with the mirrored stored ones.
    for (Face& f : m_faces)
        std::swap(f.corner[0], f.corner[1]);
    if (!IsEmptyBox(m_boundingBox)) {
        const float oldMin = m_boundingBox.min[axis];
        m_boundingBox.min[axis] = -m_boundingBox.max[axis];
        m_boundingBox.max[axis] = -oldMin;
    }
    // Swapped corners renumber edges and corners in every table.
    InvalidateAdjacency();
}

void OrbMesh::RotateAxes(Float3& value, int axisA, int axisB)
{
    if (axisA < 0 || axisB < 0 || axisA > 2 || axisB > 2 || axisA == axisB)
        return;
    // Saved because axisA is overwritten before axisB needs it. With axes 0 and 1, (1, 2, 3)
    // becomes (-2, 1, 3).
    const float oldA = value[axisA];
    value[axisA] = -value[axisB];
    value[axisB] = oldA;
}

void OrbMesh::RotateAxes(int axisA, int axisB)
{
    if (axisA < 0 || axisB < 0 || axisA > 2 || axisB > 2 || axisA == axisB)
        return;
    for (Float3& p : m_positions)
        RotateAxes(p, axisA, axisB);
    for (Float3& n : m_normals)
        RotateAxes(n, axisA, axisB);
    if (!IsEmptyBox(m_boundingBox)) {
        // Both axes read the old box, hence the copy. The negated axis also swaps its bounds: with
        // axes 0 and 1, x in 1..2 and y in 3..5 become x in -5..-3 and y in 1..2.
        const Box old = m_boundingBox;
        m_boundingBox.min[axisA] = -old.max[axisB];
        m_boundingBox.max[axisA] = -old.min[axisB];
        m_boundingBox.min[axisB] = old.min[axisA];
        m_boundingBox.max[axisB] = old.max[axisA];
    }
}
