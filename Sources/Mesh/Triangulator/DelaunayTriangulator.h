#pragma once

#include "Sources/Mesh/Triangulator/InlineList.h"
#include "Sources/Utils/Geometry/Polygon2D.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace triangulator {

class DelaunayConstruction;

using Point2 = vgeometry::Point2F;

// A planar triangulation of 2D float points with a caller tag on each vertex.
// Triangles are stored counter-clockwise (y up); removed triangles keep their
// slot (deleted = 1) and edges are never deleted, so indices stay valid until
// Reset. Every index is a 32-bit int, -1 meaning "none". Operations that meet
// an inconsistent store return false and the caller discards the result.
// Predicates are exact float sign tests without tolerance.
class DelaunayTriangulator
{
public:
    struct TriangleCorner
    {
        int triangle = -1;
        int corner = 0;
    };

    // Neighbour vertex -> edge index, iterated in increasing neighbour order.
    class EdgeMap
    {
    public:
        struct Entry
        {
            int first;  // neighbour
            int second; // edge
        };
        int Find(int neighbour) const
        {
            // A dozen entries or so: a forward scan beats halving them.
            for (const Entry& entry : m_entries) {
                if (entry.first >= neighbour)
                    return entry.first == neighbour ? entry.second : -1;
            }
            return -1;
        }
        void Insert(int neighbour, int edge);
        void Clear() { m_entries.clear(); }
        void Reserve(size_t count) { m_entries.reserve(count); }
        size_t Size() const { return m_entries.size(); }
        // Neighbour n becomes vertexOf[n] and every edge index grows by
        // edgeOffset; the entries are then put back in neighbour order.
        void Renumber(const std::vector<int>& vertexOf, int edgeOffset);
        const Entry* begin() const { return m_entries.begin(); }
        const Entry* end() const { return m_entries.end(); }

    private:
        // Twelve entries hold the map of four vertices in five after a
        // construction on random points, dead edges included.
        InlineList<Entry, 12> m_entries;
    };

    struct Vertex
    {
        float x = 0.0f;
        float y = 0.0f;
        int tag = -1; // the caller's, never interpreted here
        EdgeMap edges;
        // Unordered, one entry per live triangle; ten cover all but about one
        // vertex in a hundred.
        InlineList<TriangleCorner, 10> fan;
    };

    // Local edge k of a triangle is (v[k], v[(k+1) mod 3]).
    // Edges and triangles are read at random by the walks and fills; at 32
    // bytes a record never straddles two cache lines (at 24 and 28 a
    // quarter and nearly half of them did, each read costing two misses).
    struct alignas(32) Edge
    {
        int start = -1;
        int end = -1;
        int firstTriangle = -1;
        int firstSide = -1;
        int secondTriangle = -1;
        int secondSide = -1;
    };

    struct alignas(32) Triangle
    {
        uint8_t deleted = 0;
        uint8_t marked = 0; // region mark of the boundary loops
        int v[3] = {-1, -1, -1};
        // Edge of local edge k, filled as the triangle is linked: an edge's
        // index never changes until Reset, so this spares the map look-up.
        int e[3] = {-1, -1, -1};
    };

    using Polygon = std::vector<int>;
    using Loop = std::vector<int>;

    DelaunayTriangulator() = default;
    // The records are copied unchanged; callers pass empty maps and fans.
    explicit DelaunayTriangulator(std::vector<Vertex> vertices);
    // The "v X Y Z" lines of a text file (OBJ), projected to (X, Y) for
    // projection 0, (X, Z) for 1, (Y, Z) for 2; another projection reads
    // nothing. A file that cannot be opened leaves no vertex. Non-finite
    // coordinates skip their vertex.
    DelaunayTriangulator(const QString& path, int projection);
    // One vertex with tag -1 per point; the list is consumed.
    explicit DelaunayTriangulator(std::vector<Point2>&& points);
    virtual ~DelaunayTriangulator() = default;

    DelaunayTriangulator(const DelaunayTriangulator&) = default;
    DelaunayTriangulator& operator=(const DelaunayTriangulator&) = default;
    // Declared because the copies are: without them a move would copy every
    // record (a few hundred MiB for a million points).
    DelaunayTriangulator(DelaunayTriangulator&&) = default;
    DelaunayTriangulator& operator=(DelaunayTriangulator&&) = default;

    // Appends n default vertices that AddVertex then fills in order.
    void ReserveVertices(int n);
    // Fills vertex InputVertexCount(); false once every vertex is filled.
    bool AddVertex(const Point2& position, int tag);

    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    int InputVertexCount() const { return m_inputVertexCount; }
    Point2 GetVertexPosition(int i) const { return {m_vertices[i].x, m_vertices[i].y}; }
    int GetVertexTag(int i) const { return m_vertices[i].tag; }
    void SetVertexTag(int i, int tag) { m_vertices[i].tag = tag; }
    const Vertex& GetVertex(int i) const { return m_vertices[i]; }

    // Deleted records included.
    int TriangleCount() const { return static_cast<int>(m_triangles.size()); }
    const Triangle& GetTriangle(int t) const { return m_triangles[t]; }
    int GetTriangleVertex(int t, int k) const { return m_triangles[t].v[k]; }
    int GetTriangleVertexTag(int t, int k) const { return m_vertices[m_triangles[t].v[k]].tag; }
    Point2 GetTriangleVertexPosition(int t, int k) const { return GetVertexPosition(m_triangles[t].v[k]); }
    bool IsTriangleDeleted(int t) const { return m_triangles[t].deleted != 0; }

    int EdgeCount() const { return static_cast<int>(m_edges.size()); }
    const Edge& GetEdgeRecord(int e) const { return m_edges[e]; }
    // The edge of local edge k of t; -1 when it is missing (an inconsistent store).
    int GetTriangleEdge(int t, int k) const;
    // The edge a-b, or -1.
    int GetEdge(int a, int b) const;
    // The other triangle across local edge k of t and that edge's local index
    // there; (-1, -1) across a boundary.
    std::pair<int, int> AcrossEdge(int t, int k) const;
    bool IsDeadEdge(int e) const;
    // Flips every mark, deleted triangles included.
    void InvertMarks();

    // Back to the constructed state: no triangles or edges, crossing vertices dropped.
    virtual void Reset();
    // Makes every polygon side a chain of edges and marks the triangles
    // inside counter-clockwise loops 1, inside clockwise loops 0. `loops`
    // receives the closed vertex paths only on success.
    virtual bool InsertConstraintLoops(const std::vector<Polygon>& polygons, std::vector<Loop>& loops);
    virtual int FindOrAddEdge(int a, int b);
    // True when the edge's two opposite angles add up to more than 180 degrees
    // and its quadrilateral is convex.
    virtual bool ShouldFlip(int e) const;

    // Appends a counter-clockwise triangle and links its edges and fans.
    // False when one of its edges already has two triangles; the half-linked
    // record then stays (the store is inconsistent).
    bool AddTriangle(int a, int b, int c);
    void RemoveTriangle(int t);
    // Splits the one or two triangles on e through vertex v; e becomes dead.
    bool SplitEdge(int e, int v);
    // Flips queued edges until the queue is empty; false when an add fails.
    bool FlipEdges(std::vector<int>& queue);

    // The Delaunay triangulation of all vertices (divide and conquer). False
    // for coincident or non-finite input that the merge cannot handle; the
    // store is then partly built and must not be used.
    bool Run();
    // Threads Run and the region marks may use, at most 8 (parts of 8192
    // points or more, fills of more than 8192 edges); 0, the default, is as
    // many as the process may use. The result is the same for any.
    void SetConstructionThreads(unsigned threads) { m_constructionThreads = threads; }
    // The threads set, or else the cores the process may use.
    unsigned ConstructionCores() const;

    // Predicates on vertex indices.
    bool IsLeftTurn(int i, int j, int k) const;
    bool IsCollinear(int i, int j, int k) const;
    bool IsOnSegment(int i, int j, int k) const;
    bool IsBetween(int a, int m, int b) const;
    bool SegmentsCross(int a, int b, int c, int d) const;
    bool ContainsPoint(int a, int b, int c, int p) const;
    bool ContainsPoint(const Triangle& triangle, int p) const { return ContainsPoint(triangle.v[0], triangle.v[1], triangle.v[2], p); }
    float CosAt(int i, int j, int k) const;
    float SinAt(int i, int j, int k) const;
    float MaxCosine(int i, int j, int k) const;
    bool LessXY(int a, int b) const;
    bool LessYX(int a, int b) const;

    // Applies the plain flip test (constrained edges not exempt) to every
    // edge; on the first failure dumps the two triangles into the
    // "TempMeshes" folder as "criterion_not_satisfied.obj" and returns false.
    bool CheckDelaunay() const;
    // Vertices, then the live unmarked triangles (1-based), with "#" count lines.
    bool SaveObj(const QString& path, int projection) const;
    bool SaveVertices(const QString& path, int projection) const;

protected:
    // Boundary loops: conforming insertion and region marks.
    bool InsertPolylineConforming(const Polygon& polygon, Loop& loop);
    bool InsertSegmentConforming(int a, int b, std::vector<int>& path);
    int CrossingVertex(int c, int t, int e1, int e2);
    std::vector<bool> MarkLoopEdges(const std::vector<Loop>& loops) const;
    // barrier: one bit per edge that the fill never crosses; null for none.
    bool MarkRegion(const Loop& loop, int flag, const std::vector<bool>* barrier);
    // Marks flag on every triangle reached from the queued edges (each of
    // them visited) without crossing a visited, barrier or marked one; large
    // regions on up to SetConstructionThreads threads, with the same marks.
    void FillRegion(std::vector<int>& queue, std::vector<uint8_t>& visited, int flag, const std::vector<bool>* barrier);
    bool IsValidVertex(int v) const { return v >= 0 && v < VertexCount(); }
    // Edges appended without FindOrAddEdge (a part built on its own).
    virtual void OnEdgesAppended(int count) { (void)count; }
    int AppendVertex(float x, float y);

    std::vector<Vertex> m_vertices;
    std::vector<Triangle> m_triangles;
    std::vector<Edge> m_edges;
    int m_inputVertexCount = 0;
    unsigned m_constructionThreads = 0;

private:
    friend class DelaunayConstruction;
    // Appends the triangles and edges of a part triangulated in a store of
    // its own, whose vertex i is this store's vertexOf[i], and
    // hands it those vertices' fans and maps: the records this store would
    // hold had it built the part itself at this point.
    void AbsorbPart(DelaunayTriangulator& part, const std::vector<int>& vertexOf);
    // Takes every record of a store built on this store's vertices under
    // another numbering (its vertex i is this store's vertexOf[i]); this
    // store holds no triangles or edges yet.
    void TakeRecords(DelaunayTriangulator& built, const std::vector<int>& vertexOf);

    // Corners of the two triangles of a flippable edge.
    struct Quad
    {
        int t0, s0, t1, s1, p, q, a0, a1;
    };
    bool QuadOf(int e, Quad& quad) const;
    // Indices in (x, y) order, or (y, x) order when yFirst.
    void SortByCoordinates(std::vector<int>& list, bool yFirst) const;
    void UnlinkTriangle(int e, int t);
};

} // namespace triangulator

#include "Sources/Mesh/Triangulator/DelaunayPredicates.h"
