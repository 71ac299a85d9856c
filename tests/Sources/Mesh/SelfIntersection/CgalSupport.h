/*
 * Turns one triangle soup into a CGAL mesh and into the store, then brings the intersecting pairs
 * found by each into one common form for comparison. A soup is loaded from a file or generated,
 * may be perturbed, and goes through both conversions unchanged. Both add faces in soup order, so
 * a face number names the same triangle on either side; the pair sets can be compared only because
 * of that. When the two sets differ, a further check tells whether the geometry of that pair is
 * too close to call.
 */
#pragma once

// CGAL's side of the comparisons: meshes read by CGAL with coordinates
// rounded to float (so both sides test the same geometry), the store built
// from them, generated crossing spheres, and CGAL's reading of a written OBJ.
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>
#include <CGAL/IO/OBJ.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace selfxtest {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point3>;
using PairSet = std::set<std::pair<int32_t, int32_t>>;

// A triangle soup: points and corner triples.
struct Soup
{
    std::vector<Point3> points;
    // Zero-based indices into points; the corner order gives the orientation of the triangle.
    std::vector<std::array<int32_t, 3>> faces;
};

// Goes through float and back to double, so the value in CGAL's double kernel is exactly the float
// handed to the store: 0.1 becomes about 0.10000000149 on both sides.
inline Point3 Rounded(const Point3& p) { return Point3(float(p.x()), float(p.y()), float(p.z())); }

// Appends to the soup, numbering new points from its current size. An unreadable file gives false
// before the soup is touched.
inline bool LoadSoup(const std::string& path, Soup& soup)
{
    SurfaceMesh mesh;
    if (!CGAL::IO::read_polygon_mesh(path, mesh))
        return false;
    // Must come before the face loop, which has room for three corners per face; a quad becomes
    // two triangles here.
    PMP::triangulate_faces(mesh);
    // Numbers the vertices in visiting order, so the soup indices have no gaps whatever the mesh's
    // own indices are.
    std::map<SurfaceMesh::Vertex_index, int32_t> index;
    for (auto v : mesh.vertices()) {
        index[v] = static_cast<int32_t>(soup.points.size());
        soup.points.push_back(Rounded(mesh.point(v)));
    }
    for (auto f : mesh.faces()) {
        std::array<int32_t, 3> face{};
        int k = 0;
        for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
            face[static_cast<size_t>(k++)] = index[v];
        soup.faces.push_back(face);
    }
    return true;
}

// Points go in before the faces that name them. The casts lose nothing as long as the soup's
// points have been through Rounded.
inline SelfIntersectionRemover ToStore(const Soup& soup)
{
    SelfIntersectionRemover store;
    for (const Point3& p : soup.points)
        store.AddPoint(float(p.x()), float(p.y()), float(p.z()));
    for (const auto& f : soup.faces)
        store.AddFace(f[0], f[1], f[2]);
    return store;
}

// Face i of the soup is face i of the mesh (added in order).
inline bool ToMesh(const Soup& soup, SurfaceMesh& mesh)
{
    std::vector<std::vector<std::size_t>> polygons;
    for (const auto& f : soup.faces)
        polygons.push_back({std::size_t(f[0]), std::size_t(f[1]), std::size_t(f[2])});
    // The conversion below requires a soup that forms a valid mesh. Two faces running along a
    // shared edge in the same direction, for example, give false here.
    if (!PMP::is_polygon_soup_a_polygon_mesh(polygons))
        return false;
    PMP::polygon_soup_to_polygon_mesh(soup.points, polygons, mesh);
    return true;
}

inline PairSet CgalPairs(const SurfaceMesh& mesh)
{
    std::vector<std::pair<SurfaceMesh::Face_index, SurfaceMesh::Face_index>> pairs;
    PMP::self_intersections<CGAL::Sequential_tag>(mesh, std::back_inserter(pairs));
    PairSet set;
    // Puts the smaller face first, so (7,3) and (3,7) become one entry.
    for (const auto& [a, b] : pairs)
        set.insert({std::min<int32_t>(a.idx(), b.idx()), std::max<int32_t>(a.idx(), b.idx())});
    return set;
}

// Uses the same ordering as CgalPairs, so a pair that the store reports in either order, or twice,
// counts once.
inline PairSet OurPairs(const SelfIntersectionRemover& store)
{
    PairSet set;
    for (const auto& [a, b] : store.FindIntersectingPairs())
        set.insert({std::min(a, b), std::max(a, b)});
    return set;
}

// A pair the filtered predicates cannot decide: some corner of one face is
// undecided against the other's plane.
inline bool NearDegenerate(const SelfIntersectionRemover& store, int32_t a, int32_t b)
{
    // Takes each face in turn as the plane f, with the corners of the other face g tested against
    // it.
    for (const auto& [f, g] : {std::make_pair(a, b), std::make_pair(b, a)})
        for (int k = 0; k < 3; ++k) {
            // A shared corner lies in the plane of f by construction and would answer 0, which
            // would make every pair of neighbours look near-degenerate. Sharing goes by point
            // number, not by position.
            bool shared = false;
            for (int j = 0; j < 3; ++j)
                shared = shared || store.FacePoint(g, k) == store.FacePoint(f, j);
            if (!shared
                && SelfIntersectionRemover::Orient3D(store.CornerPoint(f, 0), store.CornerPoint(f, 1),
                                                     store.CornerPoint(f, 2), store.CornerPoint(g, k))
                       == 0)
                return true;
        }
    return false;
}

// An icosphere: the icosahedron split `levels` times, pushed onto the sphere.
inline void AddIcosphere(Soup& soup, double cx, double cy, double cz, double radius, int levels)
{
    // The golden ratio, about 1.618. The twelve corners are the arrangements of 0, ±1 and ±t, all
    // at the same distance from the origin; their length is brought to the radius at the end.
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<std::array<double, 3>> v = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each level turns one triangle into four: 20, 80, 320, then 1280 faces at level 3, with 642
    // points.
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<int, int>, int> middle;
        auto mid = [&](int a, int b) {
            // The two triangles on an edge run along it in opposite directions. The ordered key
            // lets the second one find the first one's midpoint; otherwise the points would be
            // doubled and the surface would come apart.
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            const auto found = middle.find(key);
            if (found != middle.end())
                return found->second;
            v.push_back({(v[a][0] + v[b][0]) / 2, (v[a][1] + v[b][1]) / 2, (v[a][2] + v[b][2]) / 2});
            return middle[key] = int(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& tri : f) {
            const int ab = mid(tri[0], tri[1]), bc = mid(tri[1], tri[2]), ca = mid(tri[2], tri[0]);
            // Three corner triangles and the middle one, each keeping the winding of its parent.
            next.insert(next.end(), {{tri[0], ab, ca}, {tri[1], bc, ab}, {tri[2], ca, bc}, {ab, bc, ca}});
        }
        f = std::move(next);
    }
    // Offset for the new faces, so several spheres can share one soup.
    const int32_t base = static_cast<int32_t>(soup.points.size());
    for (const auto& p : v) {
        // Midpoints lie inside the sphere until this division by their length; it is done once,
        // after all levels.
        const double n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        soup.points.push_back(Rounded(Point3(cx + radius * p[0] / n, cy + radius * p[1] / n, cz + radius * p[2] / n)));
    }
    for (const auto& tri : f)
        soup.faces.push_back({base + tri[0], base + tri[1], base + tri[2]});
}

// Every point moved by up to `amplitude` on each axis (fixed seed).
inline void Perturb(Soup& soup, double amplitude, unsigned seed)
{
    // The same seed repeats the same shifts with a given standard library, but the standard does
    // not fix the exact output of the distribution.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> shift(-amplitude, amplitude);
    // Only positions change, so the faces keep their connectivity and ToMesh still accepts a soup
    // it accepted before.
    for (Point3& p : soup.points)
        p = Rounded(Point3(p.x() + shift(random), p.y() + shift(random), p.z() + shift(random)));
}

// Measures just the edge from corner 0 to corner 1 of each face, which is enough to scale a
// perturbation. A soup without faces gives 0 instead of a division by zero.
inline double MeanEdgeLength(const Soup& soup)
{
    double sum = 0.0;
    for (const auto& f : soup.faces)
        sum += std::sqrt(CGAL::squared_distance(soup.points[size_t(f[0])], soup.points[size_t(f[1])]));
    return soup.faces.empty() ? 0.0 : sum / double(soup.faces.size());
}

// CGAL's reading of an OBJ written by the store.
inline bool ReadObjSoup(const std::string& path, Soup& soup)
{
    std::vector<Point3> points;
    std::vector<std::vector<std::size_t>> polygons;
    if (!CGAL::IO::read_OBJ(path, points, polygons))
        return false;
    // Points are replaced while faces are appended, so the caller should pass an empty soup. They
    // are kept as CGAL read them, without rounding.
    soup.points = points;
    for (const auto& polygon : polygons) {
        // A polygon with another corner count fails the read, with the points and the earlier
        // faces already in the soup.
        if (polygon.size() != 3)
            return false;
        soup.faces.push_back({int32_t(polygon[0]), int32_t(polygon[1]), int32_t(polygon[2])});
    }
    return true;
}

} // namespace selfxtest
