#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"
#include "Sources/Mesh/OrbMesh/RecordPrefetch.h"

#include <algorithm>
#include <tuple>

namespace triangulator {

void ConstrainedDelaunayTriangulator::Reset()
{
    DelaunayTriangulator::Reset();
    m_constrained.clear();
}

int ConstrainedDelaunayTriangulator::FindOrAddEdge(int a, int b)
{
    const int before = EdgeCount();
    const int e = DelaunayTriangulator::FindOrAddEdge(a, b);
    if (e >= before)
        m_constrained.push_back(false);
    return e;
}

bool ConstrainedDelaunayTriangulator::ShouldFlip(int e) const
{
    return !IsConstrained(e) && DelaunayTriangulator::ShouldFlip(e);
}

bool ConstrainedDelaunayTriangulator::InsertPolyline(const Polygon& polyline, bool closed, std::vector<int>& path)
{
    const size_t n = polyline.size();
    if (n == 0)
        return false;
    for (int v : polyline) {
        if (!IsValidVertex(v))
            return false;
    }
    for (size_t i = 1; i < n; ++i) {
        // Each side's records are cold, and its walk, refill and flips read
        // them one after another. The vertex two sides ahead is fetched now
        // and, one side later, the triangles, edges and neighbours it names,
        // so that the side ending there finds most of them at hand.
        PrefetchVertex(polyline[(i + 1) % n]);
        PrefetchAround(polyline[i]);
        if (polyline[i - 1] == polyline[i])
            continue;
        if (!InsertSegment(polyline[i - 1], polyline[i], path))
            return false;
        path.pop_back();
    }
    if (closed && polyline[n - 1] != polyline[0]) {
        if (!InsertSegment(polyline[n - 1], polyline[0], path))
            return false;
        path.pop_back();
    } else if (!closed || polyline[n - 1] == polyline[0]) {
        path.push_back(polyline[n - 1]);
    }
    return true;
}

void ConstrainedDelaunayTriangulator::PrefetchVertex(int v) const
{
    vmesh::PrefetchRecord(m_vertices[static_cast<size_t>(v)]);
}

void ConstrainedDelaunayTriangulator::PrefetchAround(int v) const
{
    const Vertex& vertex = m_vertices[static_cast<size_t>(v)];
    for (const auto& entry : vertex.edges) {
        __builtin_prefetch(&m_vertices[static_cast<size_t>(entry.first)]);
        __builtin_prefetch(&m_edges[static_cast<size_t>(entry.second)], 1);
    }
    for (const TriangleCorner& corner : vertex.fan)
        __builtin_prefetch(&m_triangles[static_cast<size_t>(corner.triangle)], 1);
}

bool ConstrainedDelaunayTriangulator::InsertConstraintLoops(const std::vector<Polygon>& polygons,
                                                            std::vector<Loop>& loops)
{
    std::vector<Loop> work;
    work.reserve(polygons.size());
    for (const Polygon& polygon : polygons) {
        Loop loop;
        if (!InsertPolyline(polygon, true, loop))
            return false;
        work.push_back(std::move(loop));
    }
    for (const Loop& loop : work) {
        if (!MarkLoopRegion(loop))
            return false;
    }
    loops = std::move(work);
    return true;
}

bool ConstrainedDelaunayTriangulator::MarkLoopRegion(const Loop& loop)
{
    for (int v : loop) {
        if (!IsValidVertex(v))
            return false;
    }
    Polygon2D outline(static_cast<int>(loop.size()));
    for (size_t i = 0; i < loop.size(); ++i)
        outline.SetPoint(static_cast<int>(i), GetVertexPosition(loop[i]));
    return MarkRegion(loop, outline.IsClockwise() ? 0 : 1, nullptr);
}

bool ConstrainedDelaunayTriangulator::InsertSegment(int a, int b, std::vector<int>& path)
{
    // Every round ends at a vertex farther along the segment; more rounds
    // than edges means the walk is circling (coincident vertices).
    const size_t roundLimit = static_cast<size_t>(EdgeCount()) + 1;
    // The store's lists, kept from side to side: a side crosses a handful
    // of triangles, and fresh lists cost about as much as the walk.
    Crossing& crossing = m_crossing;
    for (size_t round = 0;; ++round) {
        if (round > roundLimit)
            return false;
        path.push_back(a);
        // An existing edge along the segment: b itself or a vertex on the way.
        // The geometry comes first: the neighbours' positions are read again
        // by the walk below, while an edge record read here for a neighbour
        // off the segment is a cache miss spent on nothing.
        int next = -1, along = -1;
        for (const auto& entry : m_vertices[static_cast<size_t>(a)].edges) {
            const int c = entry.first;
            if ((c == b || (IsCollinear(a, c, b) && IsBetween(a, c, b))) && !IsDeadEdge(entry.second)) {
                next = c;
                along = entry.second;
                break;
            }
        }
        if (next >= 0) {
            m_constrained[static_cast<size_t>(along)] = true;
            a = next;
            if (a == b) {
                path.push_back(b);
                return true;
            }
            continue;
        }

        crossing.triangles.clear();
        crossing.end = -1;
        if (!CollectCrossedTriangles(a, b, crossing))
            return false;
        for (int t : crossing.triangles)
            RemoveTriangle(t);
        FillPseudoPolygon(crossing.left);
        const int side = GetEdge(a, crossing.end);
        if (side < 0 || IsDeadEdge(side))
            return false; // the refill did not close the cavity with a-d
        m_constrained[static_cast<size_t>(side)] = true;
        FillPseudoPolygon(crossing.right);
        if (crossing.end == b) {
            path.push_back(b);
            return true;
        }
        a = crossing.end; // d lies on the segment: go on from there
    }
}

bool ConstrainedDelaunayTriangulator::CollectCrossedTriangles(int a, int b, Crossing& crossing) const
{
    std::vector<int>& leftReversed = crossing.leftReversed; // built back to front
    leftReversed.assign(1, a);
    std::vector<int>& right = crossing.right;
    right.assign(1, a);

    int t = -1, s = -1;
    for (const TriangleCorner& corner : m_vertices[static_cast<size_t>(a)].fan) {
        const Triangle& triangle = m_triangles[static_cast<size_t>(corner.triangle)];
        if (SegmentsCross(a, b, triangle.v[(corner.corner + 1) % 3], triangle.v[(corner.corner + 2) % 3])) {
            t = corner.triangle;
            s = (corner.corner + 1) % 3;
            break;
        }
    }
    if (t < 0)
        return false;
    crossing.triangles.push_back(t);
    leftReversed.push_back(m_triangles[static_cast<size_t>(t)].v[(s + 1) % 3]);
    right.push_back(m_triangles[static_cast<size_t>(t)].v[s]);
    // Every vertex of a crossed triangle has its fan scanned by the removal
    // and its map by the refill right after this walk; the side's earlier
    // hints brought in only the lines with their positions.
    PrefetchVertex(leftReversed.back());
    PrefetchVertex(right.back());

    const size_t stepLimit = m_triangles.size() + 1;
    for (size_t step = 0;; ++step) {
        if (step > stepLimit)
            return false;
        std::tie(t, s) = AcrossEdge(t, s);
        if (t < 0)
            return false; // walked out of the triangulation
        const Triangle& triangle = m_triangles[static_cast<size_t>(t)];
        const int apex = triangle.v[(s + 2) % 3];
        PrefetchVertex(apex);
        if (apex == b || IsCollinear(a, b, apex)) {
            crossing.triangles.push_back(t);
            right.push_back(apex);
            leftReversed.push_back(apex);
            crossing.end = apex;
            break;
        }
        int next = -1;
        for (int i = 1; i <= 2; ++i) {
            const int candidate = (s + i) % 3;
            if (SegmentsCross(a, b, triangle.v[candidate], triangle.v[(candidate + 1) % 3])) {
                next = candidate;
                break;
            }
        }
        if (next < 0)
            return false; // no way on: a point on the segment the test missed
        crossing.triangles.push_back(t);
        const int leftEnd = triangle.v[(next + 1) % 3];
        const int rightEnd = triangle.v[next];
        if (leftReversed.back() != leftEnd)
            leftReversed.push_back(leftEnd);
        if (right.back() != rightEnd)
            right.push_back(rightEnd);
        s = next;
    }
    crossing.left.assign(leftReversed.rbegin(), leftReversed.rend());
    return true;
}

void ConstrainedDelaunayTriangulator::FillPseudoPolygon(const std::vector<int>& chain)
{
    const int n = static_cast<int>(chain.size());
    if (n < 3)
        return;
    // The chain as a linked list of positions; -1 / n mark its ends. The
    // lists are the store's, kept from side to side: each side fills two
    // small cavities, and fresh lists cost more than the fill.
    std::vector<int>& prev = m_fillPrev;
    std::vector<int>& next = m_fillNext;
    prev.resize(static_cast<size_t>(n));
    next.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        prev[static_cast<size_t>(i)] = i - 1;
        next[static_cast<size_t>(i)] = i + 1;
    }
    std::vector<int>& queue = m_fillQueue;
    queue.clear();
    int p = 0, q = 1, r = 2;
    while (r < n) {
        const int vp = chain[static_cast<size_t>(p)], vq = chain[static_cast<size_t>(q)],
                  vr = chain[static_cast<size_t>(r)];
        if (IsLeftTurn(vp, vq, vr)) {
            // A refused triangle leaves a gap; the side check catches it.
            if (AddTriangle(vp, vq, vr)) {
                // Its edges were just linked in this order: no map look-ups.
                const Triangle& added = m_triangles.back();
                queue.insert(queue.end(), added.e, added.e + 3);
            } else {
                for (const auto& pair : {std::make_pair(vp, vq), std::make_pair(vq, vr), std::make_pair(vr, vp)}) {
                    const int e = GetEdge(pair.first, pair.second);
                    if (e >= 0)
                        queue.push_back(e);
                }
            }
            next[static_cast<size_t>(p)] = r;
            prev[static_cast<size_t>(r)] = p;
            if (p != 0) {
                q = p;
                p = prev[static_cast<size_t>(p)];
            } else {
                q = r;
                r = next[static_cast<size_t>(r)];
            }
        } else {
            p = q;
            q = r;
            r = next[static_cast<size_t>(r)];
        }
    }
    FlipEdges(queue);
}

} // namespace triangulator
