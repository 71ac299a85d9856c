// Boundary loops on a triangulated store: every polygon side becomes a chain
// of edges by splitting the edges it crosses (no flips afterwards), then the
// triangles are flood-filled with the loop's orientation as their mark.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

namespace triangulator {

bool DelaunayTriangulator::InsertConstraintLoops(const std::vector<Polygon>& polygons, std::vector<Loop>& loops)
{
    std::vector<Loop> work;
    work.reserve(polygons.size());
    for (const Polygon& polygon : polygons) {
        Loop loop;
        if (!InsertPolylineConforming(polygon, loop))
            return false;
        work.push_back(std::move(loop));
    }
    const std::vector<bool> barrier = MarkLoopEdges(work);
    for (const Loop& loop : work) {
        Polygon2D outline(static_cast<int>(loop.size()));
        for (size_t i = 0; i < loop.size(); ++i)
            outline.SetPoint(static_cast<int>(i), GetVertexPosition(loop[i]));
        const int flag = outline.IsClockwise() ? 0 : 1;
        if (!MarkRegion(loop, flag, &barrier))
            return false;
    }
    loops = std::move(work);
    return true;
}

bool DelaunayTriangulator::InsertPolylineConforming(const Polygon& polygon, Loop& loop)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = polygon[i];
        const int b = polygon[(i + 1) % n];
        if (!IsValidVertex(a) || !IsValidVertex(b))
            return false;
        std::vector<int> path;
        if (!InsertSegmentConforming(a, b, path))
            return false;
        loop.insert(loop.end(), path.begin(), path.end() - 1);
    }
    return true;
}

bool DelaunayTriangulator::InsertSegmentConforming(int a, int b, std::vector<int>& path)
{
    // Each step reaches a vertex farther along the segment: an existing one
    // or one made on a crossed edge. More steps than there are edges and
    // vertices means the walk is going round in circles.
    const size_t stepLimit = m_edges.size() + m_vertices.size() + 1;
    int cur = a;
    for (size_t step = 0; cur != b; ++step) {
        if (step > stepLimit)
            return false;
        path.push_back(cur);
        int crossed = -1, e1 = -1, e2 = -1;
        for (const TriangleCorner& corner : m_vertices[cur].fan) {
            const Triangle& triangle = m_triangles[corner.triangle];
            const int u = triangle.v[(corner.corner + 1) % 3];
            const int w = triangle.v[(corner.corner + 2) % 3];
            if (SegmentsCross(cur, b, u, w)) {
                crossed = corner.triangle;
                e1 = u;
                e2 = w;
                break;
            }
        }
        if (crossed < 0)
            return false; // stopped before the far end: the side would not be edges
        const int x = CrossingVertex(cur, b, e1, e2);
        if (x == cur)
            return false; // a zero-area triangle: no progress
        if (x != e1 && x != e2) {
            const int edge = GetEdge(e1, e2);
            if (edge < 0 || !SplitEdge(edge, x))
                return false;
        }
        cur = x;
    }
    path.push_back(cur);
    return true;
}

int DelaunayTriangulator::CrossingVertex(int c, int t, int e1, int e2)
{
    const Vertex& vc = m_vertices[c];
    const Vertex& vt = m_vertices[t];
    const Vertex& v1 = m_vertices[e1];
    const Vertex& v2 = m_vertices[e2];
    if (IsCollinear(c, t, e1) && (vt.x - v1.x) * (vc.x - v1.x) <= 0.0f && (vt.y - v1.y) * (vc.y - v1.y) <= 0.0f)
        return e1;
    if (IsOnSegment(c, t, e2))
        return e2;
    if (IsOnSegment(e1, e2, c))
        return c;
    if (IsOnSegment(e1, e2, t))
        return t;

    const float u = (v2.y - v1.y) * (vt.x - vc.x) - (v2.x - v1.x) * (vt.y - vc.y);
    if (u == 0.0f) {
        if (IsBetween(c, e1, t))
            return e1;
        if (IsBetween(c, e2, t))
            return e2;
        if (IsBetween(e1, c, e2))
            return c;
        return t;
    }
    const float s = ((vc.y - v1.y) * (vt.x - vc.x) - (vc.x - v1.x) * (vt.y - vc.y)) / u;
    const float xi = v1.x + s * (v2.x - v1.x);
    const float yi = v1.y + s * (v2.y - v1.y);
    const float x1 = v1.x, y1 = v1.y, x2 = v2.x, y2 = v2.y;

    // Rounding may put I on or beyond an end of the edge: that end is the crossing.
    bool atFirst;
    if (x1 != xi)
        atFirst = x2 == x1 || (xi < x1 && x1 < x2) || (x2 < x1 && x1 < xi);
    else
        atFirst = y2 == y1 || yi == y1 || (yi < y1 && y1 < y2) || (y2 < y1 && y1 < yi);
    if (atFirst)
        return e1;
    bool atSecond;
    if (x2 != x1)
        atSecond = xi == x2 || (x1 < x2 && x2 < xi) || (xi < x2 && x2 < x1);
    else
        atSecond = y2 == y1 || yi == y2 || (y1 < y2 && y2 < yi) || (yi < y2 && y2 < y1);
    if (atSecond)
        return e2;
    return AppendVertex(xi, yi);
}

std::vector<bool> DelaunayTriangulator::MarkLoopEdges(const std::vector<Loop>& loops) const
{
    std::vector<bool> bits(m_edges.size(), false);
    for (const Loop& loop : loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const int e = GetEdge(loop[i], loop[(i + 1) % loop.size()]);
            if (e >= 0)
                bits[static_cast<size_t>(e)] = true;
        }
    }
    return bits;
}

bool DelaunayTriangulator::MarkRegion(const Loop& loop, int flag, const std::vector<bool>* barrier)
{
    const size_t n = loop.size();
    std::vector<uint8_t> visited(m_edges.size(), 0);
    std::vector<int> queue;
    queue.reserve(m_edges.size());
    auto blocked = [barrier](int e) {
        return barrier && static_cast<size_t>(e) < barrier->size() && (*barrier)[static_cast<size_t>(e)];
    };
    auto queueUnlessBlocked = [&](int e) {
        if (e >= 0 && !blocked(e))
            queue.push_back(e);
    };
    for (size_t i = 0; i < n; ++i) {
        const int a = loop[i];
        const int b = loop[(i + 1) % n];
        if (!IsValidVertex(a) || !IsValidVertex(b))
            return false;
        if (a == b)
            continue; // a repeated vertex: no side to seed from
        const int e = GetEdge(a, b);
        if (e < 0)
            return false; // the pair is not joined by an edge: the loop is open
        const Edge edge = m_edges[static_cast<size_t>(e)];
        const int sides[2][2] = {{edge.firstTriangle, edge.firstSide}, {edge.secondTriangle, edge.secondSide}};
        for (const auto& side : sides) {
            const int t = side[0], s = side[1];
            if (t < 0)
                break;
            Triangle& triangle = m_triangles[static_cast<size_t>(t)];
            if (triangle.v[s] != (flag == 1 ? a : b))
                continue;
            const int t1 = GetTriangleEdge(t, (s + 1) % 3);
            const int t2 = GetTriangleEdge(t, (s + 2) % 3);
            queueUnlessBlocked(t1);
            queueUnlessBlocked(t2);
            if (t1 >= 0 && t2 >= 0 && visited[static_cast<size_t>(t1)] && visited[static_cast<size_t>(t2)])
                triangle.marked = static_cast<uint8_t>(flag);
        }
        visited[static_cast<size_t>(e)] = 1;
    }
    // An edge enters the queue once: in a spreading front both triangles of
    // an edge are often marked before it comes up, and a second entry would
    // cost its prefetches and a look-up for nothing. Which triangles end up
    // marked does not depend on the order or the repeats, only on what can
    // be reached without crossing the loop, a barrier or a marked triangle.
    size_t kept = 0;
    for (const int e : queue) {
        if (!visited[static_cast<size_t>(e)]) {
            visited[static_cast<size_t>(e)] = 1;
            queue[kept++] = e;
        }
    }
    queue.resize(kept);
    FillRegion(queue, visited, flag, barrier);
    return true;
}

} // namespace triangulator
