#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"
#include "Sources/Mesh/Triangulator/LargePageReserve.h"
#include "Sources/Mesh/OrbMesh/RecordPrefetch.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <algorithm>
#include <cmath>

namespace triangulator {

namespace {

// The records land all over the store: asking for the one kAhead places on
// keeps many misses in flight instead of one at a time.
template <typename Record>
void PrefetchRecordAhead(Record* store, const std::vector<int>& vertexOf, size_t i, size_t end)
{
    constexpr size_t kAhead = 16;
    if (i + kAhead >= end)
        return;
    vmesh::PrefetchRecord<true>(store[static_cast<size_t>(vertexOf[i + kAhead])]);
}

} // namespace

void DelaunayTriangulator::EdgeMap::Insert(int neighbour, int edge)
{
    size_t position = 0;
    while (position < m_entries.size() && m_entries[position].first < neighbour)
        ++position;
    if (position < m_entries.size() && m_entries[position].first == neighbour)
        m_entries[position].second = edge;
    else
        m_entries.insert(position, Entry{neighbour, edge});
}

void DelaunayTriangulator::EdgeMap::Renumber(const std::vector<int>& vertexOf, int edgeOffset)
{
    Entry* entries = m_entries.begin();
    const size_t count = m_entries.size();
    // A dozen entries or so: insertion sort.
    for (size_t i = 0; i < count; ++i) {
        const Entry entry{vertexOf[static_cast<size_t>(entries[i].first)], entries[i].second + edgeOffset};
        size_t j = i;
        while (j > 0 && entries[j - 1].first > entry.first) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = entry;
    }
}

void DelaunayTriangulator::TakeRecords(DelaunayTriangulator& built, const std::vector<int>& vertexOf)
{
    m_triangles.swap(built.m_triangles);
    m_edges.swap(built.m_edges);
    for (Triangle& triangle : m_triangles) {
        for (int& v : triangle.v)
            v = vertexOf[static_cast<size_t>(v)];
    }
    for (Edge& edge : m_edges) {
        edge.start = vertexOf[static_cast<size_t>(edge.start)];
        edge.end = vertexOf[static_cast<size_t>(edge.end)];
    }
    const size_t vertexCount = vertexOf.size();
    for (size_t i = 0; i < vertexCount; ++i) {
        PrefetchRecordAhead(m_vertices.data(), vertexOf, i, vertexCount);
        Vertex& from = built.m_vertices[i];
        Vertex& to = m_vertices[static_cast<size_t>(vertexOf[i])];
        from.edges.Renumber(vertexOf, 0);
        to.edges = std::move(from.edges);
        to.fan = std::move(from.fan);
    }
    OnEdgesAppended(EdgeCount());
}

unsigned DelaunayTriangulator::ConstructionCores() const
{
    return m_constructionThreads > 0 ? m_constructionThreads : static_cast<unsigned>(vexathread::AllowedCores());
}

void DelaunayTriangulator::AbsorbPart(DelaunayTriangulator& part, const std::vector<int>& vertexOf)
{
    const int triangleOffset = TriangleCount();
    const int edgeOffset = EdgeCount();
    const auto shift = [triangleOffset](int& t) {
        if (t >= 0)
            t += triangleOffset;
    };
    const auto absorbVertices = [&part, &vertexOf, edgeOffset, &shift, this](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            PrefetchRecordAhead(m_vertices.data(), vertexOf, i, end);
            Vertex& from = part.m_vertices[i];
            Vertex& to = m_vertices[static_cast<size_t>(vertexOf[i])];
            for (TriangleCorner& corner : from.fan)
                shift(corner.triangle);
            from.edges.Renumber(vertexOf, edgeOffset);
            to.fan = std::move(from.fan);
            to.edges = std::move(from.edges);
        }
    };
    // The vertex records, two inline lists each, are most of a part's bytes,
    // and each is written by no one else: they move on helper threads while
    // this one appends the triangles and edges. The records are the same.
    const size_t vertexCount = part.m_vertices.size();
    constexpr size_t kVerticesPerHelper = 16384;
    const unsigned cores = ConstructionCores();
    const size_t helpers = std::min<size_t>({std::min(cores, 8u) - 1, vertexCount / kVerticesPerHelper});
    const auto appendRecords = [&] {
        ReserveOnLargePages(m_triangles, m_triangles.size() + part.m_triangles.size());
        for (Triangle triangle : part.m_triangles) {
            for (int k = 0; k < 3; ++k) {
                triangle.v[k] = vertexOf[static_cast<size_t>(triangle.v[k])];
                if (triangle.e[k] >= 0)
                    triangle.e[k] += edgeOffset;
            }
            m_triangles.push_back(triangle);
        }
        ReserveOnLargePages(m_edges, m_edges.size() + part.m_edges.size());
        for (Edge edge : part.m_edges) {
            edge.start = vertexOf[static_cast<size_t>(edge.start)];
            edge.end = vertexOf[static_cast<size_t>(edge.end)];
            shift(edge.firstTriangle);
            shift(edge.secondTriangle);
            m_edges.push_back(edge);
        }
    };
    if (helpers == 0) {
        appendRecords();
        absorbVertices(0, vertexCount);
    } else {
        // Part 0 appends, the others move their share of the vertex records.
        vexathread::MeshWorkers().ParallelFor(
            helpers + 1, 1,
            [&](size_t task, size_t) {
                if (task == 0)
                    appendRecords();
                else
                    absorbVertices(vertexCount * (task - 1) / helpers, vertexCount * task / helpers);
            },
            static_cast<int>(cores));
    }
    OnEdgesAppended(part.EdgeCount());
}

DelaunayTriangulator::DelaunayTriangulator(std::vector<Vertex> vertices)
    : m_vertices(std::move(vertices)), m_inputVertexCount(static_cast<int>(m_vertices.size()))
{
}

DelaunayTriangulator::DelaunayTriangulator(std::vector<Point2>&& points)
{
    m_vertices.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        m_vertices[i].x = points[i].x;
        m_vertices[i].y = points[i].y;
    }
    m_inputVertexCount = static_cast<int>(m_vertices.size());
    points.clear();
    points.shrink_to_fit();
}

void DelaunayTriangulator::ReserveVertices(int n)
{
    if (n > 0)
        m_vertices.resize(m_vertices.size() + static_cast<size_t>(n));
}

bool DelaunayTriangulator::AddVertex(const Point2& position, int tag)
{
    if (m_inputVertexCount >= VertexCount())
        return false;
    Vertex& vertex = m_vertices[m_inputVertexCount++];
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.tag = tag;
    return true;
}

int DelaunayTriangulator::AppendVertex(float x, float y)
{
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    m_vertices.push_back(std::move(vertex));
    return VertexCount() - 1;
}

int DelaunayTriangulator::GetTriangleEdge(int t, int k) const
{
    const Triangle& triangle = m_triangles[t];
    if (triangle.e[k] >= 0)
        return triangle.e[k];
    return GetEdge(triangle.v[k], triangle.v[(k + 1) % 3]);
}

int DelaunayTriangulator::GetEdge(int a, int b) const
{
    if (!IsValidVertex(a))
        return -1;
    return m_vertices[a].edges.Find(b);
}

std::pair<int, int> DelaunayTriangulator::AcrossEdge(int t, int k) const
{
    const int e = GetTriangleEdge(t, k);
    if (e < 0)
        return {-1, -1};
    const Edge& edge = m_edges[e];
    if (edge.firstTriangle == t && edge.firstSide == k) {
        if (edge.secondTriangle < 0)
            return {-1, -1};
        return {edge.secondTriangle, edge.secondSide};
    }
    if (edge.secondTriangle == t && edge.secondSide == k)
        return {edge.firstTriangle, edge.firstSide};
    return {-1, -1};
}

bool DelaunayTriangulator::IsDeadEdge(int e) const
{
    return m_edges[e].firstTriangle == -1 || m_edges[e].firstSide == -1;
}

void DelaunayTriangulator::InvertMarks()
{
    for (Triangle& triangle : m_triangles)
        triangle.marked = static_cast<uint8_t>(1 - triangle.marked);
}

void DelaunayTriangulator::Reset()
{
    m_triangles.clear();
    m_edges.clear();
    m_vertices.resize(static_cast<size_t>(m_inputVertexCount));
    for (Vertex& vertex : m_vertices) {
        vertex.edges.Clear();
        vertex.fan.clear();
    }
}

int DelaunayTriangulator::FindOrAddEdge(int a, int b)
{
    const int found = m_vertices[a].edges.Find(b);
    if (found >= 0)
        return found;
    // Filled in place, as AddTriangle fills its triangle.
    m_edges.emplace_back();
    m_edges.back().start = a;
    m_edges.back().end = b;
    const int e = EdgeCount() - 1;
    m_vertices[a].edges.Insert(b, e);
    m_vertices[b].edges.Insert(a, e);
    return e;
}

bool DelaunayTriangulator::AddTriangle(int a, int b, int c)
{
    // Filled in place: a record put together on the stack was copied in
    // with wide loads of its narrow stores, which cannot be forwarded and
    // stalled every added triangle.
    m_triangles.emplace_back();
    Triangle& added = m_triangles.back();
    added.v[0] = a;
    added.v[1] = b;
    added.v[2] = c;
    const int corners[3] = {a, b, c};
    const int t = TriangleCount() - 1;
    for (int k = 0; k < 3; ++k) {
        const int e = FindOrAddEdge(corners[k], corners[(k + 1) % 3]);
        m_triangles[t].e[k] = e;
        Edge& edge = m_edges[e];
        if (edge.firstTriangle == -1) {
            edge.firstTriangle = t;
            edge.firstSide = k;
        } else if (edge.secondTriangle == -1) {
            edge.secondTriangle = t;
            edge.secondSide = k;
        } else {
            return false;
        }
    }
    m_vertices[a].fan.push_back({t, 0});
    m_vertices[b].fan.push_back({t, 1});
    m_vertices[c].fan.push_back({t, 2});
    return true;
}

void DelaunayTriangulator::UnlinkTriangle(int e, int t)
{
    Edge& edge = m_edges[e];
    if (edge.firstTriangle == t) {
        edge.firstTriangle = edge.secondTriangle;
        edge.firstSide = edge.secondSide;
        edge.secondTriangle = -1;
        edge.secondSide = -1;
    } else if (edge.secondTriangle == t) {
        edge.secondTriangle = -1;
        edge.secondSide = -1;
    }
}

void DelaunayTriangulator::RemoveTriangle(int t)
{
    Triangle& triangle = m_triangles[t];
    if (triangle.deleted)
        return;
    for (int k = 0; k < 3; ++k) {
        auto& fan = m_vertices[triangle.v[k]].fan;
        for (size_t i = 0; i < fan.size(); ++i) {
            if (fan[i].triangle == t) {
                fan[i] = fan.back();
                fan.pop_back();
                break;
            }
        }
        const int e = GetTriangleEdge(t, k);
        if (e >= 0)
            UnlinkTriangle(e, t);
    }
    triangle.deleted = 1;
}

bool DelaunayTriangulator::SplitEdge(int e, int v)
{
    if (v == m_edges[e].start || v == m_edges[e].end)
        return false;
    for (int round = 0; round < 2; ++round) {
        const int t = m_edges[e].firstTriangle;
        const int s = m_edges[e].firstSide;
        if (t < 0)
            break;
        const Triangle old = m_triangles[t];
        RemoveTriangle(t);
        if (!AddTriangle(old.v[s], v, old.v[(s + 2) % 3]) || !AddTriangle(v, old.v[(s + 1) % 3], old.v[(s + 2) % 3]))
            return false;
    }
    return true;
}

bool DelaunayTriangulator::QuadOf(int e, Quad& quad) const
{
    const Edge& edge = m_edges[e];
    if (edge.firstTriangle < 0 || edge.secondTriangle < 0)
        return false;
    quad.t0 = edge.firstTriangle;
    quad.s0 = edge.firstSide;
    quad.t1 = edge.secondTriangle;
    quad.s1 = edge.secondSide;
    const Triangle& t0 = m_triangles[quad.t0];
    const Triangle& t1 = m_triangles[quad.t1];
    quad.p = t0.v[quad.s0];
    quad.q = t0.v[(quad.s0 + 1) % 3];
    quad.a0 = t0.v[(quad.s0 + 2) % 3];
    quad.a1 = t1.v[(quad.s1 + 2) % 3];
    return true;
}

namespace {

// The numerator of SinAt(i, j, k), rounded as SinAt rounds it. Dividing it
// by the two lengths keeps its sign unless the quotient overflows, underflows
// or is NaN, all of which need it negative to matter; so a value that is not
// negative settles "SinAt < 0" as false without the square roots.
inline float SinNumerator(const DelaunayTriangulator::Vertex& a, const DelaunayTriangulator::Vertex& b,
                          const DelaunayTriangulator::Vertex& c)
{
    const float ux = a.x - b.x, uy = a.y - b.y;
    const float vx = c.x - b.x, vy = c.y - b.y;
    return uy * vx - vy * ux;
}

inline bool SaneFloatLength(float x, float y)
{
    // Squares far from float's limits: the normalisations in SinAt and CosAt
    // then neither overflow nor lose the vector to underflow.
    const float squared = x * x + y * y;
    return squared > 1e-30f && squared < 1e30f;
}

// The sign of sin(alpha1 + alpha0), the sum of the two angles opposite the
// edge P-Q (alpha1 at A1, alpha0 at A0), when it is far enough from zero
// that the float formula of ShouldFlip cannot give the other sign: +1 or -1,
// and 0 when it is too close to tell. In double and without square roots:
// sin(alpha1 + alpha0) times the four side lengths is
// dot1 * cross0 + cross1 * dot0. The float formula errs by a few dozen float
// epsilons (6e-8 each) at most, the rounding of the coordinate differences
// included; the margin 1e-4 leaves room for thirty times that.
inline int OppositeAnglesSign(const DelaunayTriangulator::Vertex& p, const DelaunayTriangulator::Vertex& q,
                              const DelaunayTriangulator::Vertex& a0, const DelaunayTriangulator::Vertex& a1)
{
    if (!SaneFloatLength(p.x - a1.x, p.y - a1.y) || !SaneFloatLength(q.x - a1.x, q.y - a1.y)
        || !SaneFloatLength(q.x - a0.x, q.y - a0.y) || !SaneFloatLength(p.x - a0.x, p.y - a0.y))
        return 0;
    const double u1x = double(p.x) - a1.x, u1y = double(p.y) - a1.y; // A1 -> P
    const double v1x = double(q.x) - a1.x, v1y = double(q.y) - a1.y; // A1 -> Q
    const double u0x = double(q.x) - a0.x, u0y = double(q.y) - a0.y; // A0 -> Q
    const double v0x = double(p.x) - a0.x, v0y = double(p.y) - a0.y; // A0 -> P
    const double dot1 = u1x * v1x + u1y * v1y;
    const double cross1 = u1y * v1x - v1y * u1x;
    const double dot0 = u0x * v0x + u0y * v0y;
    const double cross0 = u0y * v0x - v0y * u0x;
    const double scaled = dot1 * cross0 + cross1 * dot0;
    const double lengths = (u1x * u1x + u1y * u1y) * (v1x * v1x + v1y * v1y) * (u0x * u0x + u0y * u0y)
                           * (v0x * v0x + v0y * v0y);
    constexpr double kMargin = 1e-4;
    if (scaled * scaled > kMargin * kMargin * lengths)
        return scaled > 0.0 ? 1 : -1;
    return 0;
}

} // namespace

bool DelaunayTriangulator::ShouldFlip(int e) const
{
    Quad quad;
    if (!QuadOf(e, quad))
        return false;
    const Vertex& p = m_vertices[static_cast<size_t>(quad.p)];
    const Vertex& q = m_vertices[static_cast<size_t>(quad.q)];
    const Vertex& a0 = m_vertices[static_cast<size_t>(quad.a0)];
    const Vertex& a1 = m_vertices[static_cast<size_t>(quad.a1)];
    // A reflex corner at P or Q: the flip would fold the quadrilateral.
    if (SinNumerator(a0, p, a1) < 0.0f && SinAt(quad.a0, quad.p, quad.a1) < 0.0f)
        return false;
    if (SinNumerator(a1, q, a0) < 0.0f && SinAt(quad.a1, quad.q, quad.a0) < 0.0f)
        return false;
    const int sign = OppositeAnglesSign(p, q, a0, a1);
    if (sign != 0)
        return sign < 0;
    // sin(alpha1 + alpha0) < 0: the opposite angles exceed 180 degrees.
    const float sum = CosAt(quad.p, quad.a1, quad.q) * SinAt(quad.q, quad.a0, quad.p)
                      + SinAt(quad.p, quad.a1, quad.q) * CosAt(quad.q, quad.a0, quad.p);
    return sum < 0.0f;
}

bool DelaunayTriangulator::FlipEdges(std::vector<int>& queue)
{
    for (size_t head = 0; head < queue.size(); ++head) {
        const int e = queue[head];
        if (e < 0 || e >= EdgeCount() || !ShouldFlip(e))
            continue;
        Quad quad;
        QuadOf(e, quad);
        RemoveTriangle(quad.t0);
        RemoveTriangle(quad.t1);
        if (!AddTriangle(quad.a0, quad.p, quad.a1) || !AddTriangle(quad.a1, quad.q, quad.a0)) {
            queue.clear();
            return false;
        }
        // (a0, p), (p, a1) and (a1, q), (q, a0): the first two sides of the two new triangles.
        const Triangle& first = m_triangles[m_triangles.size() - 2];
        const Triangle& second = m_triangles[m_triangles.size() - 1];
        queue.push_back(first.e[0]);
        queue.push_back(first.e[1]);
        queue.push_back(second.e[0]);
        queue.push_back(second.e[1]);
        // Keep the queue from holding the processed prefix of a long cascade.
        if (head > 4096 && head * 2 > queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head + 1));
            head = static_cast<size_t>(-1);
        }
    }
    queue.clear();
    return true;
}

} // namespace triangulator
