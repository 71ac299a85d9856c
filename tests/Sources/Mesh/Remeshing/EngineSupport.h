#pragma once
// An engine over a small mesh whose topology is built, as after preparation.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace remeshing_test {

inline std::unique_ptr<fuhrmann_remeshing_property::FuhrmannRemeshing> EngineOver(const TriangleSoup& soup,
                                                                                 int smoothingPasses = 5)
{
    fuhrmann_remeshing_property::RemeshingSettings settings;
    settings.densitySmoothingIterations = smoothingPasses;
    auto engine = std::make_unique<fuhrmann_remeshing_property::FuhrmannRemeshing>(settings);
    engine->inputMesh = ToInputMesh(soup);
    EXPECT_TRUE(engine->inputMesh.BuildTopology(true));
    return engine;
}

inline TriangleSoup Scaled(TriangleSoup soup, float factor)
{
    for (auto& p : soup.vertices)
        p = {p[0] * factor, p[1] * factor, p[2] * factor};
    return soup;
}

// A square of side `side` in the z = 0 plane, two triangles.
inline TriangleSoup FlatSquare(float side)
{
    TriangleSoup s;
    s.vertices = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    s.faces = {{0, 1, 2}, {0, 2, 3}};
    return s;
}

// An open tube of radius r along z: `rows` + 1 rings of `sides` vertices.
inline TriangleSoup OpenCylinder(float r, int sides, int rows, float rowHeight)
{
    TriangleSoup s;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j < sides; ++j) {
            const float a = 6.2831853f * j / sides;
            s.vertices.push_back({r * std::cos(a), r * std::sin(a), i * rowHeight});
        }
    auto at = [&](int i, int j) { return i * sides + ((j % sides) + sides) % sides; };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < sides; ++j) {
            // Each quad between rings is a planar rectangle cut by a diagonal.
            s.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            s.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return s;
}

} // namespace remeshing_test
