/*
 * Generates test surfaces whose counts, orientation and borders are known by construction. The
 * hand-written ones take their positions from WithVertices, as only their connectivity matters,
 * while the sphere, torus, cone and strip compute a real shape. Faces index into the vertex list
 * and nothing here validates them, which lets faulty meshes be expressed as easily as good ones.
 * Each call returns a new soup that the caller may edit.
 */
#pragma once
// Small meshes built in code, as plain vertex and triangle lists.
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace remeshing_test {

// The order of a face's corners gives its orientation: two faces on one edge agree when they walk
// it in opposite directions.
struct TriangleSoup {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<int, 3>> faces;
};

// Positions are distinct because i % 3 and i / 3 together determine i; vertex 4, for instance, is
// at (1, 1, 0). The faces are not checked against count.
inline TriangleSoup WithVertices(int count, std::vector<std::array<int, 3>> faces)
{
    TriangleSoup soup;
    for (int i = 0; i < count; ++i)
        soup.vertices.push_back({float(i % 3), float(i / 3), float(i % 2)});
    soup.faces = std::move(faces);
    return soup;
}

inline TriangleSoup SingleTriangle() { return WithVertices(3, {{0, 1, 2}}); }
// The shared edge is walked 1 to 2 by the first face and 2 to 1 by the second, so they agree.
inline TriangleSoup TwoOpposite() { return WithVertices(4, {{0, 1, 2}, {2, 1, 3}}); }
// Both faces walk 1 to 2, so their orientations conflict.
inline TriangleSoup TwoEqualWinding() { return WithVertices(4, {{0, 1, 2}, {1, 2, 3}}); }
inline TriangleSoup ThreeOnOneEdge() { return WithVertices(5, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}}); }
// Two triangles touching only at vertex 0.
inline TriangleSoup BowTie() { return WithVertices(5, {{0, 1, 2}, {0, 3, 4}}); }
// The second face names vertex 0 twice and so has no area.
inline TriangleSoup RepeatedCorner() { return WithVertices(3, {{0, 1, 2}, {0, 0, 1}}); }
inline TriangleSoup VerticesOnly() { return WithVertices(4, {}); }

// Unit icosphere, outward facing, subdivided `levels` times.
inline TriangleSoup Icosphere(int levels)
{
    // The golden ratio, about 1.618, makes all the edges between the twelve starting vertices
    // equally long.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    TriangleSoup s;
    s.vertices = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    s.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
               {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
               {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
               {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7}, {9, 8, 1}};
    // Takes an index rather than a reference because the vertex list grows during subdivision and
    // may move its storage.
    auto normalize = [&](int i) {
        auto& p = s.vertices[i];
        const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        p = {p[0] / l, p[1] / l, p[2] / l};
    };
    for (int i = 0; i < 12; ++i)
        normalize(i);
    // Each level turns a face into four, giving 20 * 4^levels faces and 10 * 4^levels + 2
    // vertices: 1280 and 642 for three levels.
    for (int level = 0; level < levels; ++level) {
        // Keyed by the edge with its smaller index first, so the two faces on an edge share one
        // midpoint. Separate midpoints would tear the surface open along every edge.
        std::map<std::pair<int, int>, int> middle;
        auto mid = [&](int a, int b) {
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = middle.find(key);
            if (it != middle.end())
                return it->second;
            const auto& p = s.vertices[a];
            const auto& q = s.vertices[b];
            // The new point is computed in full before the list grows. After that p and q may
            // dangle and must not be read.
            s.vertices.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
            const int index = int(s.vertices.size()) - 1;
            normalize(index);
            middle[key] = index;
            return index;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : s.faces) {
            const int a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
            // The three corner triangles and the middle one keep the winding of the face they
            // replace.
            next.push_back({f[0], a, c});
            next.push_back({f[1], b, a});
            next.push_back({f[2], c, b});
            next.push_back({a, b, c});
        }
        s.faces.swap(next);
    }
    return s;
}

// A tube of radius 1 around a circle of radius 2, with rings * sides vertices and twice as many
// faces: 96 and 192 for 12 by 8.
inline TriangleSoup Torus(int rings, int sides)
{
    TriangleSoup s;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const float u = 6.2831853f * i / rings, v = 6.2831853f * j / sides;
            s.vertices.push_back({(2 + std::cos(v)) * std::cos(u), (2 + std::cos(v)) * std::sin(u),
                                  std::sin(v)});
        }
    // Wraps both ways to close the surface: with 12 rings of 8 sides, at(12, 3) is vertex 3 again.
    auto at = [&](int i, int j) { return (i % rings) * sides + (j % sides); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            s.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            s.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return s;
}

// Apex 0 over a ring of `n` vertices, no base: the ring is a border.
inline TriangleSoup OpenCone(int n)
{
    TriangleSoup s;
    s.vertices.push_back({0, 0, 1});
    for (int i = 0; i < n; ++i)
        s.vertices.push_back({std::cos(6.2831853f * i / n), std::sin(6.2831853f * i / n), 0});
    for (int i = 0; i < n; ++i)
        s.faces.push_back({0, 1 + i, 1 + (i + 1) % n});
    return s;
}

// A strip of 2n triangles along x.
inline TriangleSoup Strip(int n)
{
    TriangleSoup s;
    for (int i = 0; i <= n; ++i) {
        s.vertices.push_back({float(i), 0, 0});
        s.vertices.push_back({float(i), 1, 0});
    }
    for (int i = 0; i < n; ++i) {
        // Even vertices lie at y = 0 and odd ones at y = 1. Square 0 gives (0, 2, 1) and (1, 2,
        // 3), which walk their shared edge 1-2 in opposite directions.
        const int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
        s.faces.push_back({a, c, b});
        s.faces.push_back({b, c, d});
    }
    return s;
}

} // namespace remeshing_test
