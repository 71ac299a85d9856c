/*
 * Keeps the store's faces and points consistent: faces are appended with their plane, checked
 * against the point count, and squeezed together once some are flagged deleted. The plane is
 * worked out from the points present at that moment, so points go in before the faces that name
 * them, or ComputeFacePlane is called again afterwards. Compaction renumbers faces first and
 * points second, and leaves the edge table alone.
 */
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <cmath>

void SelfIntersectionRemover::AddFace(int32_t a, int32_t b, int32_t c)
{
    Face face;
    face.v[0] = a;
    face.v[1] = b;
    face.v[2] = c;
    m_faces.push_back(face);
    ComputeFacePlane(FaceCount() - 1);
}

// Points (0,0,2), (1,0,2), (0,1,2) give the normal (0,0,1) and the offset -2. With an index out of
// range the old plane stays.
void SelfIntersectionRemover::ComputeFacePlane(int32_t index)
{
    Face& face = m_faces[static_cast<size_t>(index)];
    for (int32_t v : face.v)
        if (v < 0 || v >= PointCount())
            return; // a face still being built names no points yet
    const Point& p0 = GetPoint(face.v[0]);
    const Point& p1 = GetPoint(face.v[1]);
    const Point& p2 = GetPoint(face.v[2]);
    const float e1[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float e2[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // A degenerate face gets a non-finite normal; the tests then keep axis 0.
    const float scale = 1.0f / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) {
        n[k] *= scale;
        face.normal[k] = n[k];
    }
    face.offset = -(n[0] * p0.x + n[1] * p0.y + n[2] * p0.z);
}

bool SelfIntersectionRemover::FacesAreValid() const
{
    for (const Face& face : m_faces)
        if (face.deleted == 0)
            for (int32_t v : face.v)
                if (v < 0 || v >= PointCount())
                    return false;
    return true;
}

// The map holds -1 for an unused point, 0 for a used one, and then its new index: with points 0, 2
// and 4 in use, 2 becomes 1 and 4 becomes 2. A new index is never above the old one, so the points
// can move down in place.
void SelfIntersectionRemover::DropUnreferencedPoints()
{
    std::vector<int32_t> map(m_points.size(), -1);
    for (const Face& face : m_faces)
        if (face.deleted == 0)
            for (int32_t v : face.v)
                if (v >= 0 && v < PointCount())
                    map[static_cast<size_t>(v)] = 0;
    int32_t next = 0;
    for (size_t i = 0; i < m_points.size(); ++i)
        if (map[i] != -1) {
            map[i] = next;
            m_points[static_cast<size_t>(next++)] = m_points[i];
        }
    m_points.resize(static_cast<size_t>(next));
    for (Face& face : m_faces)
        if (face.deleted == 0)
            for (int32_t& v : face.v)
                if (v >= 0 && static_cast<size_t>(v) < map.size())
                    v = map[static_cast<size_t>(v)];
}

void SelfIntersectionRemover::CompactFaces()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].deleted == 0)
            m_faces[kept++] = m_faces[i];
    m_faces.resize(kept);
    DropUnreferencedPoints();
}

void SelfIntersectionRemover::ResetEdges() { m_edges.clear(); }

void SelfIntersectionRemover::Clear()
{
    ResetEdges();
    m_points.clear();
    m_faces.clear();
}
