/*
 * Turns a triangulation store into values that tests can compare: sets of live edges, counts, flat
 * records and a verdict on whether the triangles tile the convex hull. Deleted triangles keep
 * their slots in the store, so the readings of live triangles walk all slots and skip the deleted
 * ones. Edges are stored as index pairs with the smaller index first, which lets the store's edges
 * be compared directly with those CGAL finds for the same points.
 */
#pragma once

// Readings of a triangulation shared by the tests and the benchmarks: live
// edges as sorted index pairs, hull-tiling checks, and CGAL's answer for the
// same points.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/convex_hull_2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace trianglecheck {

using triangulator::DelaunayTriangulator;
using triangulator::Point2;
using EdgeSet = std::set<std::pair<int, int>>;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<VertexBase>>;

// Gives both directions of an edge the same key: (7, 3) and (3, 7) both become (3, 7).
inline std::pair<int, int> Sorted(int a, int b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Edges of the live triangles.
inline EdgeSet LiveEdges(const DelaunayTriangulator& store)
{
    // An inner edge is met once from each of its two triangles, and the set keeps it once.
    EdgeSet edges;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        for (int k = 0; k < 3; ++k)
            edges.insert(Sorted(store.GetTriangleVertex(t, k), store.GetTriangleVertex(t, (k + 1) % 3)));
    }
    return edges;
}

inline int LiveTriangleCount(const DelaunayTriangulator& store)
{
    // TriangleCount() includes the deleted slots, so it cannot be used as the number of live
    // triangles.
    int count = 0;
    for (int t = 0; t < store.TriangleCount(); ++t)
        count += store.IsTriangleDeleted(t) ? 0 : 1;
    return count;
}

// Cross product of ab and ac, positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1)
// gives 1. The float coordinates are widened first so that the differences are taken in double.
inline double TwiceArea(const Point2& a, const Point2& b, const Point2& c)
{
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Every live triangle is counter-clockwise, no edge has more than two of
// them, and together they cover exactly the area of the convex hull.
inline ::testing::AssertionResult TilesHull(const DelaunayTriangulator& store)
{
    // Counts the triangles on each undirected edge: one on the border, two inside.
    std::map<std::pair<int, int>, int> uses;
    double area = 0.0;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        const double twice = TwiceArea(store.GetTriangleVertexPosition(t, 0), store.GetTriangleVertexPosition(t, 1),
                                       store.GetTriangleVertexPosition(t, 2));
        // Written as a negation so that a NaN area fails too, along with flat and clockwise
        // triangles.
        if (!(twice > 0.0))
            return ::testing::AssertionFailure() << "triangle " << t << " is not counter-clockwise";
        area += twice / 2.0;
        for (int k = 0; k < 3; ++k) {
            if (++uses[Sorted(store.GetTriangleVertex(t, k), store.GetTriangleVertex(t, (k + 1) % 3))] > 2)
                return ::testing::AssertionFailure() << "an edge of triangle " << t << " has three triangles";
        }
    }
    std::vector<Kernel::Point_2> points, hull;
    for (int i = 0; i < store.VertexCount(); ++i)
        points.emplace_back(store.GetVertexPosition(i).x, store.GetVertexPosition(i).y);
    CGAL::convex_hull_2(points.begin(), points.end(), std::back_inserter(hull));
    // Shoelace sum over the hull, which CGAL returns counter-clockwise, so the area is positive.
    // The modulo closes the ring from the last corner to the first. A hull of one or two points
    // sums to 0, which agrees with a store that has no live triangles.
    double hullArea = 0.0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const auto& p = hull[i];
        const auto& q = hull[(i + 1) % hull.size()];
        hullArea += (p.x() * q.y() - q.x() * p.y()) / 2.0;
    }
    // A gap lowers the covered area and an overlap raises it. The tolerance is relative to the
    // hull but never below 1e-6, so tiny hulls are not held to less than rounding.
    if (std::abs(area - hullArea) > 1e-6 * std::max(1.0, std::abs(hullArea)))
        return ::testing::AssertionFailure() << "triangles cover " << area << ", the hull " << hullArea;
    return ::testing::AssertionSuccess();
}

// CGAL's Delaunay edges of the store's vertices, by vertex index.
inline EdgeSet CgalDelaunayEdges(const DelaunayTriangulator& store)
{
    // Each point carries its index, because CGAL may insert a range in another order than given.
    // Coincident points share one CGAL vertex, so only one of their indices can appear in the
    // edges.
    std::vector<std::pair<Kernel::Point_2, int>> points;
    for (int i = 0; i < store.VertexCount(); ++i)
        points.emplace_back(Kernel::Point_2(store.GetVertexPosition(i).x, store.GetVertexPosition(i).y), i);
    Delaunay delaunay(points.begin(), points.end());
    EdgeSet edges;
    for (auto it = delaunay.finite_edges_begin(); it != delaunay.finite_edges_end(); ++it) {
        // CGAL names an edge by a face and the index i of the corner opposite it, so the ends of
        // the edge are the other two corners, cw(i) and ccw(i).
        const auto face = it->first;
        const int i = it->second;
        edges.insert(Sorted(face->vertex(Delaunay::cw(i))->info(), face->vertex(Delaunay::ccw(i))->info()));
    }
    return edges;
}

inline std::vector<Point2> RandomPoints(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    std::set<std::pair<float, float>> seen;
    std::vector<Point2> points;
    // Draws until there are count distinct points; a repeated pair is dropped and drawn again. The
    // braces evaluate left to right, so x is drawn before y and a seed gives the same points each
    // time.
    while (points.size() < count) {
        const Point2 p{coordinate(random), coordinate(random)};
        if (seen.insert({p.x, p.y}).second)
            points.push_back(p);
    }
    return points;
}

// Every record of the store: triangles with their deleted slots, edges,
// each vertex's map and fan in stored order.
inline std::vector<int> StoreRecords(const DelaunayTriangulator& store)
{
    // Flattens the store into plain integers so that two stores can be compared with ==. The order
    // of slots and list entries counts, so stores with the same triangles in other slots compare
    // as different.
    std::vector<int> records;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        const DelaunayTriangulator::Triangle& triangle = store.GetTriangle(t);
        // Deleted slots are recorded as well, eight numbers per triangle: two flags, three
        // vertices and three edges.
        records.insert(records.end(), {triangle.deleted, triangle.marked, triangle.v[0], triangle.v[1], triangle.v[2]});
        for (int k = 0; k < 3; ++k)
            records.push_back(store.GetTriangleEdge(t, k));
    }
    for (int e = 0; e < store.EdgeCount(); ++e) {
        const DelaunayTriangulator::Edge& edge = store.GetEdgeRecord(e);
        records.insert(records.end(), {edge.start, edge.end, edge.firstTriangle, edge.firstSide, edge.secondTriangle,
                                       edge.secondSide});
    }
    for (int v = 0; v < store.VertexCount(); ++v) {
        const DelaunayTriangulator::Vertex& vertex = store.GetVertex(v);
        for (const auto& entry : vertex.edges)
            records.insert(records.end(), {entry.first, entry.second});
        // The markers -2 and -3 end a vertex's map and fan, so an entry that moves between lists
        // or vertices shows up. A map of (4, 9) and a fan of (2, 0) become 4 9 -2 2 0 -3.
        records.push_back(-2);
        for (const auto& corner : vertex.fan)
            records.insert(records.end(), {corner.triangle, corner.corner});
        records.push_back(-3);
    }
    return records;
}


} // namespace trianglecheck
