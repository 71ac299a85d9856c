#pragma once

#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

namespace triangulator {

// Delaunay everywhere except across polygon sides: each side becomes a chain
// of edges through existing vertices only (the triangles it crosses are
// removed and both cavities refilled) and its edges are never flipped.
// Region marks then follow the loops' orientation without barrier edges.
class ConstrainedDelaunayTriangulator : public DelaunayTriangulator
{
public:
    ConstrainedDelaunayTriangulator() = default;
    explicit ConstrainedDelaunayTriangulator(std::vector<Vertex> vertices)
        : DelaunayTriangulator(std::move(vertices))
    {
    }

    void Reset() override;
    // False when a polygon names a vertex outside the store, is empty, or a
    // side cannot be walked (degenerate input); `loops` is then unchanged.
    bool InsertConstraintLoops(const std::vector<Polygon>& polygons, std::vector<Loop>& loops) override;
    int FindOrAddEdge(int a, int b) override;
    bool ShouldFlip(int e) const override;

    bool IsConstrained(int e) const { return e >= 0 && static_cast<size_t>(e) < m_constrained.size() && m_constrained[static_cast<size_t>(e)]; }

    // Makes a-b a chain of constrained edges and appends its vertices to
    // path, a first and b last. False when the walk cannot go on.
    bool InsertSegment(int a, int b, std::vector<int>& path);
    // The same per-pair rule as a polygon's sides for an open or closed polyline.
    bool InsertPolyline(const Polygon& polyline, bool closed, std::vector<int>& path);

protected:
    void OnEdgesAppended(int count) override { m_constrained.resize(m_constrained.size() + static_cast<size_t>(count), false); }

private:
    struct Crossing
    {
        std::vector<int> triangles;
        std::vector<int> left;  // from d back to a
        std::vector<int> right; // from a to d
        std::vector<int> leftReversed;
        int end = -1; // d
    };
    bool CollectCrossedTriangles(int a, int b, Crossing& crossing) const;
    void FillPseudoPolygon(const std::vector<int>& chain);
    // Cache hints only: the whole record of v; what v's record names.
    void PrefetchVertex(int v) const;
    void PrefetchAround(int v) const;
    bool MarkLoopRegion(const Loop& loop);

    std::vector<bool> m_constrained;
    // InsertSegment's and FillPseudoPolygon's working lists, reused.
    Crossing m_crossing;
    std::vector<int> m_fillPrev, m_fillNext, m_fillQueue;
};

} // namespace triangulator
