#include "render/geometrypool/BuiltInMeshes.h"

#include <QVector3D>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace VexaRender {

namespace {

struct MeshBuilder
{
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    std::vector<uint32_t> indices;

    uint32_t Vertex(const QVector3D& p, const QVector3D& n)
    {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Counter-clockwise seen from the side `outward` points to.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const QVector3D& outward)
    {
        const QVector3D n = QVector3D::crossProduct(positions[b] - positions[a], positions[c] - positions[a]);
        if (QVector3D::dotProduct(n, outward) < 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    BinaryMesh Finish() const
    {
        BinaryMesh mesh;
        for (size_t i = 0; i < positions.size(); ++i) {
            mesh.positions.insert(mesh.positions.end(), {positions[i].x(), positions[i].y(), positions[i].z()});
            mesh.normals.insert(mesh.normals.end(), {normals[i].x(), normals[i].y(), normals[i].z()});
            mesh.texCoords.insert(mesh.texCoords.end(), {0.0f, 0.0f});
        }
        mesh.indices = indices;
        return mesh;
    }
};

} // namespace

BinaryMesh MakeSphereMesh()
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<QVector3D> points = {
        {-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1},
    };
    for (auto& p : points)
        p.normalize();
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1},
    };
    for (int level = 0; level < 3; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            const auto found = midpoints.find(key);
            if (found != midpoints.end())
                return found->second;
            points.push_back(((points[a] + points[b]) * 0.5f).normalized());
            const auto index = static_cast<uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> finer;
        for (const auto& f : faces) {
            const uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    MeshBuilder builder;
    for (const auto& p : points)
        builder.Vertex(p, p);
    for (const auto& f : faces)
        builder.Triangle(f[0], f[1], f[2], points[f[0]] + points[f[1]] + points[f[2]]);
    return builder.Finish();
}

BinaryMesh MakeArrowMesh()
{
    // The outline in x, z, counter-clockwise seen from +y: tip, right head
    // corner, right shaft side, shaft end, left shaft side, left head corner.
    const std::array<std::pair<float, float>, 7> outline = {{
        {0.0f, 0.0f}, {0.1f, -0.1f}, {0.04f, -0.1f}, {0.04f, -0.3f},
        {-0.04f, -0.3f}, {-0.04f, -0.1f}, {-0.1f, -0.1f},
    }};
    // The cap's five triangles over the outline's corners.
    const std::array<std::array<int, 3>, 5> capTriangles = {{
        {0, 1, 2}, {0, 2, 5}, {0, 5, 6}, {2, 3, 4}, {2, 4, 5},
    }};
    const float thickness = 0.02f;
    MeshBuilder builder;
    for (const float y : {thickness, 0.0f}) {
        const QVector3D normal(0, y > 0 ? 1.0f : -1.0f, 0);
        const uint32_t first = static_cast<uint32_t>(builder.positions.size());
        for (const auto& c : outline)
            builder.Vertex(QVector3D(c.first, y, c.second), normal);
        for (const auto& t : capTriangles)
            builder.Triangle(first + t[0], first + t[1], first + t[2], normal);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % outline.size()];
        const QVector3D edge(b.first - a.first, 0, b.second - a.second);
        // The outline runs clockwise in x, z seen from +y, so the outside is
        // on the edge's left in that view.
        const QVector3D outward = QVector3D::crossProduct(edge, QVector3D(0, 1, 0)).normalized();
        const uint32_t v0 = builder.Vertex(QVector3D(a.first, 0, a.second), outward);
        const uint32_t v1 = builder.Vertex(QVector3D(b.first, 0, b.second), outward);
        const uint32_t v2 = builder.Vertex(QVector3D(a.first, thickness, a.second), outward);
        const uint32_t v3 = builder.Vertex(QVector3D(b.first, thickness, b.second), outward);
        builder.Triangle(v0, v1, v2, outward);
        builder.Triangle(v2, v1, v3, outward);
    }
    return builder.Finish();
}

} // namespace VexaRender
