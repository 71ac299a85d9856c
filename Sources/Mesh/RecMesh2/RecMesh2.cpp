/*
 * Maintains a triangle mesh whose faces refer to points, normals and texture coordinates by index,
 * while each element lists the face corners that use it. Elements have to be added before the
 * faces that name them, because the corner setters, which all go through one shared routine,
 * refuse an index that does not exist yet. That routine changes the face's index and the element
 * lists together. The bounding box is a stored result that the getters refill when a half extent
 * is 0, not when points change.
 */
#include "Sources/Mesh/RecMesh2/RecMesh2.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>

namespace {

constexpr float kBoxStart = 1000000.0f;

// Also rejects the -1 of an unset corner, so callers need no separate test for it.
template <typename T>
bool InArray(const BiVector<T>& array, int32_t index)
{
    return index >= 0 && index < array.Count();
}

// Appends n default elements, each knowing its own position.
template <typename T>
void GrowIndexed(BiVector<T>& array, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t first = array.Count();
    // After a failed resize there are no new elements to number, and the caller is not told; it
    // can compare the counts.
    if (!array.Resize(first + n))
        return;
    // With 4 elements present and n = 3, the new ones get the indices 4, 5 and 6.
    for (int32_t i = first; i < array.Count(); ++i)
        array[i].index = i;
}

template <typename T>
T& PushIndexed(BiVector<T>& array, T element)
{
    // The count before the push is the slot the element will occupy, so index and position agree.
    element.index = array.Count();
    array.PushBack(element);
    return array[array.Count() - 1];
}

} // namespace

int32_t RecMesh2::VertexComponent::RemoveCorner(int32_t face, int32_t corner)
{
    // Corner 2 of face 5 becomes 2 * 2^32 + 5 = 8589934597, and one integer comparison then checks
    // face and corner together.
    const CornerRef ref = MakeCornerRef(face, corner);
    for (int32_t i = corners.Count() - 1; i >= 0; --i) {
        if (corners[i] != ref)
            continue;
        // The list is rebuilt without entry i, so each removal costs a pass over all corners of
        // the element.
        BiVector<CornerRef> kept;
        for (int32_t j = 0; j < corners.Count(); ++j) {
            if (j != i)
                kept.PushBack(corners[j]);
        }
        corners = std::move(kept);
        return i;
    }
    return -1;
}

RecMesh2::RecMesh2() = default;

RecMesh2::~RecMesh2() { Clear(); }

void RecMesh2::Clear()
{
    m_points.Clear();
    m_normals.Clear();
    m_texCoords.Clear();
    m_faces.Clear();
    m_pointAdjacency.Clear();
    m_faceAdjacency.Clear();
    m_edges.Clear();
    m_textureNames.Clear();
    m_center = {};
    m_halfExtents = {};
}

bool RecMesh2::IsFaceCorner(int32_t face, int32_t corner) const
{
    return InArray(m_faces, face) && corner >= 0 && corner < 3;
}

RecMesh2::Float3 RecMesh2::CornerPosition(int32_t face, int32_t corner) const
{
    if (!IsFaceCorner(face, corner))
        return {};
    // GetFace hands out writable faces, so this index may have been set without the setters' range
    // check; it is tested again before use.
    const int32_t point = m_faces[face].corners[corner].point;
    return InArray(m_points, point) ? m_points[point].position : Float3{};
}

RecMesh2::Float3 RecMesh2::CornerNormal(int32_t face, int32_t corner) const
{
    if (!IsFaceCorner(face, corner))
        return {};
    const int32_t normal = m_faces[face].corners[corner].normal;
    return InArray(m_normals, normal) ? m_normals[normal].normal : Float3{};
}

RecMesh2::Float2 RecMesh2::CornerTexCoord(int32_t face, int32_t corner) const
{
    if (!IsFaceCorner(face, corner))
        return {};
    const int32_t texCoord = m_faces[face].corners[corner].texCoord;
    if (!InArray(m_texCoords, texCoord))
        return {};
    return {m_texCoords[texCoord].u, m_texCoords[texCoord].v};
}

QString RecMesh2::TextureName(int32_t i) const
{
    return InArray(m_textureNames, i) ? m_textureNames[i] : QString();
}

RecMesh2::PointComponent& RecMesh2::AddPoint() { return PushIndexed(m_points, PointComponent()); }

RecMesh2::PointComponent& RecMesh2::AddPoint(const Float3& position)
{
    PointComponent point;
    point.position = position;
    return PushIndexed(m_points, point);
}

RecMesh2::NormalComponent& RecMesh2::AddNormal() { return PushIndexed(m_normals, NormalComponent()); }

RecMesh2::NormalComponent& RecMesh2::AddNormal(const Float3& normal)
{
    NormalComponent component;
    const float length = vmesh::Length(normal);
    // (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8). The comparison also keeps a zero or
    // NaN length out of the division.
    component.normal = length > 0.0f ? normal * (1.0f / length) : normal;
    return PushIndexed(m_normals, component);
}

RecMesh2::TexCoordComponent& RecMesh2::AddTexCoord() { return PushIndexed(m_texCoords, TexCoordComponent()); }

RecMesh2::TexCoordComponent& RecMesh2::AddTexCoord(const Float2& uv)
{
    TexCoordComponent texCoord;
    texCoord.u = uv.u;
    texCoord.v = uv.v;
    return PushIndexed(m_texCoords, texCoord);
}

void RecMesh2::AddPoints(int32_t n) { GrowIndexed(m_points, n); }
void RecMesh2::AddNormals(int32_t n) { GrowIndexed(m_normals, n); }
void RecMesh2::AddTexCoords(int32_t n) { GrowIndexed(m_texCoords, n); }
void RecMesh2::AddFaces(int32_t n) { GrowIndexed(m_faces, n); }

RecMesh2::Face& RecMesh2::AddFace() { return AddFace(-1); }

RecMesh2::Face& RecMesh2::AddFace(int32_t tag)
{
    Face face;
    face.tag = tag;
    return PushIndexed(m_faces, face);
}

RecMesh2::Face& RecMesh2::AddFace(int32_t pointA, int32_t normalA, int32_t texA, int32_t pointB, int32_t normalB,
                                  int32_t texB, int32_t pointC, int32_t normalC, int32_t texC, int32_t tag)
{
    // The face starts with every corner at -1. The setters' results are ignored below, so an index
    // they refuse simply leaves that corner slot at -1 and the face is still added.
    const int32_t face = AddFace(tag).index;
    const int32_t points[3] = {pointA, pointB, pointC};
    const int32_t normals[3] = {normalA, normalB, normalC};
    const int32_t texCoords[3] = {texA, texB, texC};
    for (int32_t corner = 0; corner < 3; ++corner) {
        if (HasPoints())
            SetCornerPoint(face, corner, points[corner]);
        if (HasNormals())
            SetCornerNormal(face, corner, normals[corner]);
        if (HasTexCoords())
            SetCornerTexCoord(face, corner, texCoords[corner]);
    }
    return m_faces[face];
}

// The elements array and the slot must be of the same kind, as in the three wrappers below; a
// mismatched pair would record corners on the wrong elements.
template <typename Component>
RecMesh2::CornerRef RecMesh2::SetCorner(BiVector<Component>& elements, int32_t Corner::*slot, int32_t face,
                                        int32_t corner, int32_t element)
{
    // Everything is checked before the first write, so a refused call leaves both the face and the
    // lists as they were.
    if (!IsFaceCorner(face, corner) || element >= elements.Count())
        return kNoCorner;
    // All negative values fold into -1, so a caller may pass -2 for "none" and the comparison with
    // the current value still works.
    if (element < 0)
        element = -1;
    int32_t& current = m_faces[face].corners[corner].*slot;
    // Without this exit the reference would be removed and appended again, which changes the order
    // of the list. The value returned here is the element index, not a packed corner reference.
    if (current == element)
        return static_cast<CornerRef>(static_cast<uint32_t>(element));
    // The old element may not list this corner, as with faces made by Append; RemoveCorner then
    // returns -1 and changes nothing.
    if (InArray(elements, current))
        elements[current].RemoveCorner(face, corner);
    current = element;
    if (element < 0)
        return kNoCorner;
    const CornerRef ref = MakeCornerRef(face, corner);
    elements[element].corners.PushBack(ref);
    return ref;
}

RecMesh2::CornerRef RecMesh2::SetCornerPoint(int32_t face, int32_t corner, int32_t point)
{
    return SetCorner(m_points, &Corner::point, face, corner, point);
}

RecMesh2::CornerRef RecMesh2::SetCornerNormal(int32_t face, int32_t corner, int32_t normal)
{
    return SetCorner(m_normals, &Corner::normal, face, corner, normal);
}

RecMesh2::CornerRef RecMesh2::SetCornerTexCoord(int32_t face, int32_t corner, int32_t texCoord)
{
    return SetCorner(m_texCoords, &Corner::texCoord, face, corner, texCoord);
}

void RecMesh2::UpdateBoundingBox()
{
    Float3 low{kBoxStart, kBoxStart, kBoxStart};
    Float3 high{-kBoxStart, -kBoxStart, -kBoxStart};
    for (const PointComponent& point : m_points) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point.position[axis]);
            high[axis] = std::max(high[axis], point.position[axis]);
        }
    }
    // Points reaching from -1 to 3 on an axis give centre 1 and half extent 2.
    for (int axis = 0; axis < 3; ++axis) {
        m_center[axis] = (high[axis] + low[axis]) / 2.0f;
        m_halfExtents[axis] = (high[axis] - low[axis]) / 2.0f;
    }
}

RecMesh2::Float3 RecMesh2::BoundingBoxCenter()
{
    // A mesh that is flat along an axis always has a zero here and is measured again on each call.
    // Otherwise the stored box is returned, even if points were added or moved since;
    // UpdateBoundingBox or ResetBoundingBox makes it current.
    if (m_halfExtents.x == 0.0f || m_halfExtents.y == 0.0f || m_halfExtents.z == 0.0f) {
        if (!HasPoints())
            return {};
        UpdateBoundingBox();
    }
    return m_center;
}

RecMesh2::Float3 RecMesh2::BoundingBoxHalfExtents()
{
    if (m_halfExtents.x == 0.0f || m_halfExtents.y == 0.0f || m_halfExtents.z == 0.0f) {
        // This has to come before the update: with no points the search limits stay at their start
        // values and the half extents would come out as -1000000.
        if (!HasPoints()) {
            LogHub::LogCString("No Points", false);
            return {};
        }
        UpdateBoundingBox();
    }
    return m_halfExtents;
}

void RecMesh2::ResetBoundingBox()
{
    // Zero half extents are what makes the next getter call measure the points again.
    m_center = {};
    m_halfExtents = {};
}

void RecMesh2::Append(const RecMesh2& other)
{
    // The loops below would otherwise read from the same arrays they are growing. The copy is a
    // different object, so the recursion goes one level deep.
    if (&other == this) {
        const RecMesh2 copy(*this);
        Append(copy);
        return;
    }
    // The bases must be taken before anything is added, since they are the offsets of the other
    // mesh's elements in this one.
    const int32_t pointBase = PointCount();
    const int32_t normalBase = NormalCount();
    const int32_t texBase = TexCoordCount();
    for (const PointComponent& point : other.m_points)
        AddPoint(point.position);
    for (const NormalComponent& normal : other.m_normals)
        AddNormal(normal.normal);
    for (const TexCoordComponent& texCoord : other.m_texCoords)
        AddTexCoord({texCoord.u, texCoord.v});
    // With a base of 10, index 3 becomes 13, while -1 stays "none".
    const auto shift = [](int32_t index, int32_t base) { return index < 0 ? index : index + base; };
    for (const Face& source : other.m_faces) {
        Face& face = AddFace(-1);
        for (int corner = 0; corner < 3; ++corner) {
            const Corner& from = source.corners[corner];
            Corner& to = face.corners[corner];
            // The fields are written directly rather than through the setters, so the indices are
            // copied without a range check.
            to.point = shift(from.point, pointBase);
            to.normal = shift(from.normal, normalBase);
            to.texCoord = shift(from.texCoord, texBase);
            to.unused = from.unused;
        }
    }
}
