/*
 * Judges a triangle mesh against the mesh it was made from, with lengths taken relative to a
 * target edge length or to the input's size so that results of different scale can be compared.
 * Soup is the common form: ToSoup brings a CGAL mesh into it, and Measure takes its counts, angles
 * and edge lengths directly from the indexed triangles. Only the Hausdorff distance needs CGAL, so
 * Measure converts both soups with ToSurfaceMesh for that last step. The functions keep no state
 * between calls.
 */
#pragma once
// Quality figures of a triangle mesh, computed by the same code for our
// remesh and CGAL's: vertex count, edge lengths against the target, angles,
// and the two-sided Hausdorff distance to the input.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace remeshbench {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point3>;

// Faces index into points. Points that no face uses are allowed; Measure does not count them, but
// BoxDiagonal does.
struct Soup {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> faces;
};

inline SurfaceMesh ToSurfaceMesh(const Soup& soup)
{
    std::vector<Point3> points;
    for (const auto& p : soup.points)
        points.emplace_back(p[0], p[1], p[2]);
    std::vector<std::vector<std::size_t>> polygons;
    for (const auto& f : soup.faces)
        polygons.push_back({std::size_t(f[0]), std::size_t(f[1]), std::size_t(f[2])});
    SurfaceMesh mesh;
    // CGAL requires the faces to form a manifold surface with consistent orientation; the soup is
    // passed on without a check or repair.
    PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
    return mesh;
}

inline Soup ToSoup(const SurfaceMesh& mesh)
{
    Soup soup;
    // Removed vertices keep their index until garbage is collected, so live indices can exceed the
    // live count. With 5 live and 2 removed vertices the indices reach 6, and the table needs 7
    // entries.
    std::vector<int> index(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), -1);
    for (auto v : mesh.vertices()) {
        index[v.idx()] = static_cast<int>(soup.points.size());
        const Point3& p = mesh.point(v);
        soup.points.push_back({p.x(), p.y(), p.z()});
    }
    for (auto f : mesh.faces()) {
        std::array<int, 3> t{};
        int k = 0;
        // Only the first three corners are kept, so a quad would lose half its area; meshes must
        // be triangulated beforehand.
        for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
            if (k < 3)
                t[k++] = index[v.idx()];
        if (k == 3)
            soup.faces.push_back(t);
    }
    return soup;
}

inline double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The starting bounds are swapped so that the first point replaces them. An empty soup keeps them,
// and the squared difference overflows to infinity.
inline double BoxDiagonal(const Soup& soup)
{
    std::array<double, 3> lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const auto& p : soup.points)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    return Distance(lo, hi);
}

inline double Area(const Soup& soup)
{
    double area = 0.0;
    for (const auto& f : soup.faces) {
        const auto &a = soup.points[f[0]], &b = soup.points[f[1]], &c = soup.points[f[2]];
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product's length is twice the area: legs of 3 and 4 at a right angle give (0,
        // 0, 12) and an area of 6.
        const std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    return area;
}

inline double MeanEdgeLength(const Soup& soup)
{
    std::set<std::pair<int, int>> edges;
    for (const auto& f : soup.faces)
        for (int k = 0; k < 3; ++k)
            edges.insert({std::min(f[k], f[(k + 1) % 3]), std::max(f[k], f[(k + 1) % 3])});
    double sum = 0.0;
    for (const auto& e : edges)
        sum += Distance(soup.points[e.first], soup.points[e.second]);
    return edges.empty() ? 0.0 : sum / edges.size();
}

// A mean edge over target of 1 is on target. The max over min ratio is 0 when the shortest edge
// has no length, and the Hausdorff figure is a share of the input's bounding diagonal.
struct Quality {
    double vertices = 0;
    double meanEdgeOverTarget = 0;
    double minAngle = 0;        // degrees
    double shareUnder30 = 0;    // of all face angles
    double lengthSigmaOverMu = 0;
    double lengthMaxOverMin = 0;
    double hausdorffOverDiagonal = 0;
};

// The target must not be zero and the input must have some extent, since both are divided by.
inline Quality Measure(const Soup& result, const Soup& input, double target)
{
    Quality q;
    std::set<int> used;
    for (const auto& f : result.faces)
        used.insert(f.begin(), f.end());
    q.vertices = static_cast<double>(used.size());
    std::set<std::pair<int, int>> edges;
    double minAngle = 180.0;
    std::size_t angles = 0, under30 = 0;
    for (const auto& f : result.faces)
        for (int k = 0; k < 3; ++k) {
            // Each turn takes the angle at o and the edge from o to a, so three turns cover a
            // face's three angles and three edges.
            const int o = f[k], a = f[(k + 1) % 3], b = f[(k + 2) % 3];
            edges.insert({std::min(o, a), std::max(o, a)});
            const auto &po = result.points[o], &pa = result.points[a], &pb = result.points[b];
            const double lu = Distance(po, pa), lv = Distance(po, pb);
            double c = ((pa[0] - po[0]) * (pb[0] - po[0]) + (pa[1] - po[1]) * (pb[1] - po[1])
                        + (pa[2] - po[2]) * (pb[2] - po[2])) / (lu * lv);
            // Rounding can push the cosine just past 1, where acos has no value. A side of no
            // length gives 0 / 0; the comparison with NaN is false, so std::min returns 1.0 and
            // the angle becomes 0.
            c = std::max(-1.0, std::min(1.0, c));
            const double angle = std::isfinite(c) ? std::acos(c) * 180.0 / M_PI : 0.0;
            minAngle = std::min(minAngle, angle);
            ++angles;
            under30 += angle < 30.0 ? 1 : 0;
        }
    double sum = 0.0, squares = 0.0, lo = 1e300, hi = 0.0;
    for (const auto& e : edges) {
        const double l = Distance(result.points[e.first], result.points[e.second]);
        sum += l;
        squares += l * l;
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    const double n = static_cast<double>(edges.size());
    const double mean = n > 0 ? sum / n : 0.0;
    q.meanEdgeOverTarget = mean / target;
    q.minAngle = minAngle;
    q.shareUnder30 = angles ? double(under30) / double(angles) : 0.0;
    // Variance as mean square less squared mean: lengths 1 and 3 give 5 - 4 = 1, so sigma over mu
    // is 0.5. Nearly equal lengths can round to a tiny negative, which the max keeps out of the
    // root.
    q.lengthSigmaOverMu = mean > 0 ? std::sqrt(std::max(0.0, squares / n - mean * mean)) / mean : 0.0;
    q.lengthMaxOverMin = lo > 0 ? hi / lo : 0.0;
    const double diagonal = BoxDiagonal(input);
    const SurfaceMesh a = ToSurfaceMesh(result), b = ToSurfaceMesh(input);
    // The distances are found to within this bound, so the reported share carries an error of up
    // to about 0.0001.
    const double bound = 1e-4 * diagonal;
    const double there = PMP::bounded_error_Hausdorff_distance<CGAL::Sequential_tag>(a, b, bound);
    // The way back catches input regions the result does not cover, which the first distance
    // cannot see.
    const double back = PMP::bounded_error_Hausdorff_distance<CGAL::Sequential_tag>(b, a, bound);
    q.hausdorffOverDiagonal = std::max(there, back) / diagonal;
    return q;
}

} // namespace remeshbench
