/*
 * Turns a remeshing result into numbers that a test can compare with its input. A working mesh is
 * first stripped to a plain triangle soup, and the checks then work on soups alone, so a mesh read
 * from disk and one built in memory pass through the same code. Topology is counted from the face
 * indices, while the distance and size checks look at positions. The functions share no state and
 * can be called in any order.
 */
#pragma once
// Checks on a remeshed working mesh: topology counts and distance to the input.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace remeshing_test {

// Deleted vertices are copied along with the live ones, because the faces keep their old indices
// and dropping a vertex would shift them. Checks that go by faces do not see the extra points.
inline TriangleSoup SoupOf(const fuhrmann_remeshing_property::RemeshingWorkingMesh& mesh)
{
    TriangleSoup soup;
    for (const auto& v : mesh.Vertices)
        soup.vertices.push_back({v.x, v.y, v.z});
    for (const auto& f : mesh.Faces)
        if (!f.deleted)
            soup.faces.push_back({f.vertex0, f.vertex1, f.vertex2});
    return soup;
}

struct TopologyCounts {
    int euler = 0;
    int boundaryLoops = 0;
};

// A side a->b lies on the boundary when no face holds b->a, so the faces must be wound
// consistently. The Euler number is V - E + F over the vertices that faces use. A single triangle
// gives 3 - 3 + 1 = 1 and one loop, 0->1->2->0; a closed sphere gives 2 and no loop.
inline TopologyCounts CountTopology(const TriangleSoup& soup)
{
    std::set<std::pair<int, int>> edges;
    std::map<int, std::vector<int>> boundaryNext;
    std::set<std::pair<int, int>> directed;
    // All directed sides are gathered before the next pass, since the reverse of a side may belong
    // to a later face.
    for (const auto& f : soup.faces)
        for (int k = 0; k < 3; ++k)
            directed.insert({f[k], f[(k + 1) % 3]});
    std::set<int> used;
    for (const auto& f : soup.faces)
        for (int k = 0; k < 3; ++k) {
            const int a = f[k], b = f[(k + 1) % 3];
            used.insert(a);
            edges.insert({std::min(a, b), std::max(a, b)});
            if (!directed.count({b, a}))
                boundaryNext[a].push_back(b);
        }
    TopologyCounts counts;
    counts.euler = static_cast<int>(used.size()) - static_cast<int>(edges.size()) + static_cast<int>(soup.faces.size());
    std::set<std::pair<int, int>> seen;
    for (const auto& entry : boundaryNext)
        for (int b : entry.second) {
            if (seen.count({entry.first, b}))
                continue;
            ++counts.boundaryLoops;
            int a = entry.first, next = b;
            while (!seen.count({a, next})) {
                seen.insert({a, next});
                a = next;
                const auto it = boundaryNext.find(a);
                if (it == boundaryNext.end())
                    break;
                next = it->second.front();
            }
        }
    return counts;
}

// Distance from p to triangle (a, b, c) (Ericson's closest-point walk).
inline double PointTriangleDistance(const std::array<double, 3>& p, const std::array<double, 3>& a,
                                    const std::array<double, 3>& b, const std::array<double, 3>& c)
{
    auto sub = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return std::array<double, 3>{u[0] - v[0], u[1] - v[1], u[2] - v[2]};
    };
    auto dot = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    auto at = [&](double s, const std::array<double, 3>& u, double t, const std::array<double, 3>& v) {
        return std::array<double, 3>{a[0] + s * u[0] + t * v[0], a[1] + s * u[1] + t * v[1], a[2] + s * u[2] + t * v[2]};
    };
    const auto ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    std::array<double, 3> q;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    const auto bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    const auto cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    // These are the unscaled weights of c, b and a for the foot of p on the plane; the corner and
    // side regions are ruled out before they are used. For a = (0,0,0), b = (4,0,0), c = (0,4,0),
    // p = (1,1,3) they are 64, 64 and 128, so the last branch gives q = (1,1,0) and a distance of
    // 3.
    const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
    if (d1 <= 0 && d2 <= 0)
        q = a;
    else if (d3 >= 0 && d4 <= d3)
        q = b;
    else if (vc <= 0 && d1 >= 0 && d3 <= 0)
        q = at(d1 / (d1 - d3), ab, 0, ac);
    else if (d6 >= 0 && d5 <= d6)
        q = c;
    else if (vb <= 0 && d2 >= 0 && d6 <= 0)
        q = at(0, ab, d2 / (d2 - d6), ac);
    else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        q = {b[0] + w * (c[0] - b[0]), b[1] + w * (c[1] - b[1]), b[2] + w * (c[2] - b[2])};
    } else {
        const double denom = 1.0 / (va + vb + vc);
        q = at(vb * denom, ab, vc * denom, ac);
    }
    const auto d = sub(p, q);
    return std::sqrt(dot(d, d));
}

// Spans each stored vertex, also one that no face uses. With no vertices the start values remain
// and the result is about 3.5e30, not 0.
inline double BoxDiagonal(const TriangleSoup& soup)
{
    std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    for (const auto& p : soup.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], double(p[k]));
            hi[k] = std::max(hi[k], double(p[k]));
        }
    return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) + (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

// Largest distance of the result's vertices (every `stride`-th) to the input surface.
inline double MaxDistanceToSurface(const TriangleSoup& result, const TriangleSoup& input, int stride)
{
    auto pos = [](const std::array<float, 3>& p) { return std::array<double, 3>{p[0], p[1], p[2]}; };
    double worst = 0.0;
    // The stride must be at least 1, as 0 would never advance i.
    for (std::size_t i = 0; i < result.vertices.size(); i += static_cast<std::size_t>(stride)) {
        const auto p = pos(result.vertices[i]);
        // With no input faces this start value is returned as a huge distance, while a result
        // without vertices gives 0.
        double best = 1e300;
        for (const auto& f : input.faces) {
            best = std::min(best, PointTriangleDistance(p, pos(input.vertices[f[0]]), pos(input.vertices[f[1]]),
                                                        pos(input.vertices[f[2]])));
            if (best == 0.0)
                break;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// Triangles of an OFF file; an empty soup when it cannot be read.
inline TriangleSoup ReadOff(const std::string& path)
{
    TriangleSoup soup;
    std::ifstream in(path);
    std::string magic;
    int v = 0, f = 0, e = 0;
    if (!(in >> magic >> v >> f >> e) || magic != "OFF")
        return {};
    soup.vertices.resize(static_cast<std::size_t>(v));
    for (auto& p : soup.vertices)
        in >> p[0] >> p[1] >> p[2];
    for (int i = 0; i < f; ++i) {
        // A failed read leaves n at 0, so a file that ends early is turned away on the next face;
        // the final test of the stream catches a cut inside the last one.
        int n = 0;
        std::array<int, 3> t{};
        in >> n >> t[0] >> t[1] >> t[2];
        if (n != 3)
            return {};
        soup.faces.push_back(t);
    }
    return in ? soup : TriangleSoup{};
}

} // namespace remeshing_test
