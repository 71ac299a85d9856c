/*
 * Checks the engine's sizing pass stage by stage. Boundary edges are collected into feature
 * chains, a density is computed per vertex from curvature and then smoothed, and the sample budget
 * is split between feature edges and the interior. The tests drive the stages by hand on small
 * meshes whose answers follow from geometry, and write or read density straight on the input mesh.
 * The last test runs the same stages through Prepare and requires identical results. The second
 * argument of EngineOver sets the number of smoothing passes, so 0 exposes the raw curvature
 * values.
 */
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Mesh/Remeshing/LocalityReordering.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "tests/Sources/Mesh/Remeshing/EngineSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

const double kPi = 3.14159265358979323846;

TEST(SizingFieldTest, BoundaryLoopsBecomeChainsWalkedEndToEnd)
{
    auto engine = EngineOver(OpenCylinder(1.0f, 8, 2, 0.5f));
    engine->CollectFeatureChains();
    const auto& edges = engine->featureEdges;
    // Both open rims of an eight-sided tube have eight boundary edges, and nothing else on it is a
    // feature: 2 * 8 = 16.
    ASSERT_EQ(edges.size(), 16u);
    ASSERT_EQ(engine->featureStartEnds.size(), 16u);
    std::set<int> distinct(edges.begin(), edges.end());
    EXPECT_EQ(distinct.size(), 16u);
    // The end flag picks a vertex of the edge's stored pair, which need not follow the direction
    // of the walk. featureStartEnds holds the end where the walk enters, so 1 minus it is the end
    // where the walk leaves.
    auto endOf = [&](std::size_t i, int end) {
        const auto& e = engine->inputMesh.Edges[edges[i]];
        return end == 0 ? e.first : e.second;
    };
    // Two loops of eight: each edge starts where the one before it ended and
    // each loop closes on its first edge.
    for (int loop = 0; loop < 2; ++loop) {
        const std::size_t first = 8 * loop;
        EXPECT_EQ(engine->featureStartEnds[first], 0);
        for (std::size_t i = first; i < first + 8; ++i) {
            EXPECT_TRUE(engine->inputMesh.IsBoundaryEdge(edges[i]));
            // The last edge of a loop is compared with the first of the same loop: 7 wraps to 0
            // and 15 wraps to 8, never across loops.
            const std::size_t next = i + 1 < first + 8 ? i + 1 : first;
            EXPECT_EQ(endOf(i, 1 - engine->featureStartEnds[i]), endOf(next, engine->featureStartEnds[next]));
        }
    }

    auto closed = EngineOver(Icosphere(1));
    closed->CollectFeatureChains();
    EXPECT_TRUE(closed->featureEdges.empty());
    closed->ComputeDensity();
    const BudgetSplit split = closed->SplitBudget(500);
    ASSERT_TRUE(split.ok);
    // Without a boundary there is no feature length to spend samples on, so the interior takes the
    // whole budget.
    EXPECT_EQ(split.featureCount, 0);
    EXPECT_EQ(split.interiorCount, 500);
    EXPECT_EQ(split.weightedLength, 0.0);
}

TEST(SizingFieldTest, AFlatSquareEndsWithDensityOneAndTheUniformSplit)
{
    const float side = 3.0f;
    auto engine = EngineOver(FlatSquare(side));
    engine->CollectFeatureChains();
    engine->ComputeDensity();
    for (const auto& v : engine->inputMesh.Vertices)
        EXPECT_EQ(v.density, 1.0f);

    // With density 1 the boundary takes L·x samples, x > 0 solving
    // (4S/√3)x² + Lx = N.
    const int budget = 1000;
    const double s = double(side) * side, l = 4.0 * side;
    const double a = 4.0 * s / std::sqrt(3.0);
    // This is the positive root of the quadratic above. For side 3, l is 12 and a about 20.78, so
    // x is about 6.654. Then l * x is 79.84, which truncates to 79 feature samples and leaves 921
    // for the interior.
    const double x = (-l + std::sqrt(l * l + 4.0 * a * budget)) / (2.0 * a);
    const BudgetSplit split = engine->SplitBudget(budget);
    ASSERT_TRUE(split.ok);
    // The weighted area counts doubled triangle areas: at density 1 the square of area 9 weighs
    // 18.
    EXPECT_NEAR(split.weightedArea, 2.0 * s, 1e-4);
    EXPECT_NEAR(split.weightedLength, l, 1e-4);
    EXPECT_EQ(split.featureCount, int(l * x));
    EXPECT_EQ(split.interiorCount, budget - split.featureCount);
}

TEST(SizingFieldTest, CurvatureDensityMatchesSphereAndCylinder)
{
    const float r = 2.0f;
    auto sphere = EngineOver(Scaled(Icosphere(3), r), 0);
    // Expected density is the sum of the absolute principal curvatures. A sphere has 1/r twice,
    // giving 1.0 for r = 2; the tube below has 1/r and 0, giving 0.5. Both allow five percent for
    // the faceting.
    sphere->ComputeDensity();
    for (const auto& v : sphere->inputMesh.Vertices)
        EXPECT_NEAR(v.density, 2.0 / r, 0.05 * 2.0 / r);

    const int sides = 48, rows = 10;
    const float rowHeight = 2.0f * float(kPi) * r / sides * 0.866f;
    auto tube = EngineOver(OpenCylinder(r, sides, rows, rowHeight), 0);
    tube->ComputeDensity();
    // Rows 0 and 10 are the open rims, where a vertex has no full ring of faces to measure
    // curvature on, so the loop stays on rows 1 to 9.
    for (int i = 1; i < rows; ++i)
        for (int j = 0; j < sides; ++j)
            EXPECT_NEAR(tube->inputMesh.Vertices[i * sides + j].density, 1.0 / r, 0.05 / r) << i << " " << j;
}

TEST(SizingFieldTest, ASaddleVertexTakesTheNegativeCurvatureBranch)
{
    // Centre 0 over a ring whose heights alternate: angle sum above 2π.
    TriangleSoup s;
    // With heights of 0.4 up and down, two neighbouring spokes have a cosine of (0.5 - 0.16) /
    // 1.16, about 73 degrees. Six of them sum to about 438 degrees, which makes the Gaussian
    // curvature at the centre negative.
    s.vertices.push_back({0, 0, 0});
    const int n = 6;
    for (int i = 0; i < n; ++i)
        s.vertices.push_back({std::cos(2 * float(kPi) * i / n), std::sin(2 * float(kPi) * i / n),
                              (i % 2 ? 0.4f : -0.4f)});
    for (int i = 0; i < n; ++i)
        s.faces.push_back({0, 1 + i, 1 + (i + 1) % n});
    auto engine = EngineOver(s, 0);
    engine->ComputeDensity();

    // Every face is acute, so the mixed area is the Voronoi area.
    auto sub = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto angle = [&](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::acos(dot(a, b) / std::sqrt(dot(a, a) * dot(b, b)));
    };
    // The expected density is worked out here in double precision, apart from the engine: mixed
    // area, angle sum, and edge length times bending angle summed over the spokes.
    double area = 0, theta = 0, bend = 0;
    std::vector<std::array<double, 3>> normals;
    for (int i = 0; i < n; ++i) {
        const auto& p = s.vertices[0];
        const auto& q = s.vertices[1 + i];
        const auto& rr = s.vertices[1 + (i + 1) % n];
        const auto pq = sub(q, p), pr = sub(rr, p);
        theta += angle(pq, pr);
        const double angleQ = angle(sub(p, q), sub(rr, q)), angleR = angle(sub(p, rr), sub(q, rr));
        // In the Voronoi area a squared edge is weighted by the cotangent of the angle opposite to
        // it: pr lies opposite the angle at q, and pq opposite the angle at rr.
        area += (dot(pr, pr) / std::tan(angleQ) + dot(pq, pq) / std::tan(angleR)) / 8.0;
        normals.push_back(cross(pq, pr));
    }
    // Spoke i + 1 is shared by faces i and i + 1, so its bend is the angle between their normals.
    // That angle has no sign, so ridges and valleys add up instead of cancelling, as they would on
    // this alternating ring.
    for (int i = 0; i < n; ++i) {
        const auto e = sub(s.vertices[1 + (i + 1) % n], s.vertices[0]);
        bend += std::sqrt(dot(e, e)) * angle(normals[i], normals[(i + 1) % n]);
    }
    const double k = (2 * kPi - theta) / area, h = bend / (4 * area);
    ASSERT_LT(k, 0.0);
    EXPECT_NEAR(engine->inputMesh.Vertices[0].density, 2.0 * std::sqrt(h * h - k), 1e-4);
    // Twice the mean curvature is what the sphere and tube values come to. Lying clearly above it
    // shows that the negative curvature term really entered the result.
    EXPECT_GT(engine->inputMesh.Vertices[0].density, 2.0 * h + 0.1);
}

TEST(SizingFieldTest, SmoothingIsAJacobiPassRunTheConfiguredNumberOfTimes)
{
    // Strip(1): vertices 0 (0,0), 1 (0,1), 2 (1,0), 3 (1,1); diagonal 1-2.
    auto engine = EngineOver(Strip(1));
    for (int v = 0; v < 4; ++v)
        engine->inputMesh.Vertices[v].density = float(v + 1);
    engine->SmoothDensity();
    const double d = std::sqrt(2.0);
    // Vertex 0 has density 1 and neighbours 1 and 2 at distance 1, with differences 1 and 2. Their
    // mean 1.5 gives 0.99 + 0.015 = 1.005.
    EXPECT_NEAR(engine->inputMesh.Vertices[0].density, 0.99 + 0.01 * 3.0 / 2.0, 1e-6);
    // Differences are weighted by inverse distance, so the diagonal to vertex 2 counts 1/√2. The
    // -1 uses vertex 0's old density; reading the already smoothed 1.005 would shift the result by
    // about 2e-5, well outside the tolerance.
    EXPECT_NEAR(engine->inputMesh.Vertices[1].density, 0.99 * 2 + 0.01 * (-1 + 1 / d + 2) / (2 + 1 / d), 1e-6);

    // Passes 0 keeps the raw field; n passes equal n single passes on it.
    auto raw = EngineOver(OpenCone(10), 0);
    auto smoothed = EngineOver(OpenCone(10), 3);
    raw->ComputeDensity();
    smoothed->ComputeDensity();
    const float apexRaw = raw->inputMesh.Vertices[0].density;
    for (int i = 0; i < 3; ++i)
        raw->SmoothDensity();
    // Had smoothing left the apex alone, the comparison below would hold without proving anything.
    EXPECT_NE(apexRaw, raw->inputMesh.Vertices[0].density);
    for (std::size_t v = 0; v < raw->inputMesh.Vertices.size(); ++v)
        EXPECT_FLOAT_EQ(raw->inputMesh.Vertices[v].density, smoothed->inputMesh.Vertices[v].density);
}

TEST(SizingFieldTest, DegenerateFacesAndNonFiniteInputAddNothingAndBreakNothing)
{
    // Two neighbours of a closed surface at one point: zero-length edges
    // and faces without area around interior vertices.
    TriangleSoup collapsed = Icosphere(1);
    // Only the position moves. The faces still name vertex 5, so connectivity stays that of the
    // closed sphere while the geometry collapses.
    collapsed.vertices[5] = collapsed.vertices[0];
    auto engine = EngineOver(collapsed, 2);
    engine->ComputeDensity();
    for (const auto& v : engine->inputMesh.Vertices) {
        EXPECT_TRUE(std::isfinite(v.density));
        EXPECT_GE(v.density, 0.0f);
    }
    EXPECT_TRUE(engine->SplitBudget(100).ok);

    TriangleSoup sliver = WithVertices(0, {});
    // Points 0, 1 and 2 lie on one line, so face 1 has no area. Face 0 has area 0.5 and therefore
    // weight 1 at density 1.
    sliver.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    sliver.faces = {{0, 1, 3}, {0, 2, 1}};
    auto flat = EngineOver(sliver);
    // Setting density by hand leaves geometry as the one thing that can make a weight zero.
    for (auto& v : flat->inputMesh.Vertices)
        v.density = 1.0f;
    EXPECT_EQ(flat->FaceWeight(1), 0.0f);
    EXPECT_NEAR(flat->FaceWeight(0), 1.0f, 1e-6f);
    flat->CollectFeatureChains();
    EXPECT_NEAR(flat->SplitBudget(10).weightedArea, 1.0, 1e-6);

    // A coordinate that is not a number makes the split fail, not a count.
    auto broken = EngineOver(FlatSquare(1.0f));
    // The value is spoiled after EngineOver has returned, so it reaches the sizing stages rather
    // than the mesh setup.
    broken->inputMesh.Vertices[2].x = std::nanf("");
    broken->CollectFeatureChains();
    broken->ComputeDensity();
    EXPECT_FALSE(broken->SplitBudget(100).ok);
}

} // namespace

TEST(SizingFieldTest, PreparedOnThePoolAsStepByStep)
{
    // The face order is walked beside the feature chains and the density:
    // what Prepare leaves, on the pool and on one thread, must be what the
    // steps leave one after another.
    struct Prepared {
        std::vector<std::array<int, 3>> faces;
        std::vector<float> densities;
        std::vector<int> featureEdges;
        std::vector<int> featureStartEnds;
        // Floats are compared exactly: a run on several threads may not change even the rounding
        // of a density.
        bool operator==(const Prepared& o) const
        {
            return faces == o.faces && densities == o.densities && featureEdges == o.featureEdges
                   && featureStartEnds == o.featureStartEnds;
        }
    };
    TriangleSoup tube = OpenCylinder(1.0f, 96, 80, 0.05f);
    std::uint32_t state = 7u;
    for (auto& p : tube.vertices)
        for (float& c : p) {
            // A seeded generator with wrapping 32-bit arithmetic repeats the same noise on each
            // run. The top 24 bits fit a float exactly, so the offset lies between -0.005 and
            // 0.005. The noise breaks the tube's symmetry, so exchanged vertices or faces do not
            // go unnoticed.
            state = state * 1664525u + 1013904223u;
            c += 0.01f * (static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f);
        }
    auto take = [](const FuhrmannRemeshing& engine) {
        Prepared p;
        for (const auto& f : engine.inputMesh.Faces)
            p.faces.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
        for (const auto& v : engine.inputMesh.Vertices)
            p.densities.push_back(v.density);
        p.featureEdges = engine.featureEdges;
        p.featureStartEnds = engine.featureStartEnds;
        return p;
    };
    FuhrmannRemeshing steps;
    steps.inputMesh = ToInputMesh(tube);
    ASSERT_TRUE(steps.inputMesh.BuildTopology(true));
    steps.CollectFeatureChains();
    steps.ComputeDensity();
    // Reordering comes last here, after chains and densities are complete, which makes this the
    // sequential reference.
    ASSERT_TRUE(ReorderForLocality(steps.inputMesh, true, false));
    const Prepared reference = take(steps);
    ASSERT_EQ(reference.featureEdges.size(), 2u * 96u);
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "one thread" : "the pool");
        // The cap lives until the end of the loop body and so covers Prepare. In the pool run it
        // stays null and limits nothing.
        std::unique_ptr<vexathread::ThreadCap> cap;
        if (alone)
            cap = std::make_unique<vexathread::ThreadCap>(1);
        FuhrmannRemeshing engine;
        engine.inputMesh = ToInputMesh(tube);
        ASSERT_TRUE(engine.Prepare());
        EXPECT_TRUE(take(engine) == reference);
    }
}
