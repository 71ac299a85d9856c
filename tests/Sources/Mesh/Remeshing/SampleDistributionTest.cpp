/*
 * Checks how the engine places samples on the input surface, both inside faces and along feature
 * edges. The steps build on each other: densities are set or computed, SplitBudget divides the
 * sample count and gives the weighted totals, and the distribution calls append vertices to
 * workingMesh while noting each face's or edge's half-open index range. Some tests call the step
 * for a single face or edge directly and then have to size the range table themselves. Each sample
 * holds its place twice, as coordinates and as a face with three weights, and the helpers check
 * that the two agree.
 */
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "tests/Sources/Mesh/Remeshing/EngineSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

using Vertex = RemeshingWorkingMesh::Vertex;

// The input point a sample's face and weights stand for.
std::array<double, 3> PointOf(const FuhrmannRemeshing& engine, const Vertex& sample)
{
    // Weight k belongs to corner k of this face, so the order of the face's corners matters as
    // much as the weights.
    const auto& f = engine.inputMesh.Faces[sample.position.face];
    std::array<double, 3> p{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const auto& v = engine.inputMesh.Vertices[f.vertex[k]];
        p[0] += sample.position.weights[k] * v.x;
        p[1] += sample.position.weights[k] * v.y;
        p[2] += sample.position.weights[k] * v.z;
    }
    return p;
}

// The sum of the weights is checked on its own, because a corner at the origin adds nothing to the
// point and a wrong weight there would not show in the coordinates.
void ExpectAtItsPosition(const FuhrmannRemeshing& engine, const Vertex& sample)
{
    const auto p = PointOf(engine, sample);
    EXPECT_NEAR(p[0], sample.x, 1e-4);
    EXPECT_NEAR(p[1], sample.y, 1e-4);
    EXPECT_NEAR(p[2], sample.z, 1e-4);
    EXPECT_NEAR(sample.position.weights[0] + sample.position.weights[1] + sample.position.weights[2], 1.0f, 1e-5f);
}

std::unique_ptr<FuhrmannRemeshing> OneTriangle()
{
    TriangleSoup s;
    s.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    s.faces = {{0, 1, 2}};
    auto engine = EngineOver(s);
    // Three different densities, so that weights given to the wrong corners change the
    // interpolated value.
    engine->inputMesh.Vertices[0].density = 1.0f;
    engine->inputMesh.Vertices[1].density = 2.0f;
    engine->inputMesh.Vertices[2].density = 4.0f;
    // SampleFace stores its range in this table, so the entry has to exist when it is called
    // directly.
    engine->faceSampleRanges.assign(1, SampleRange{});
    return engine;
}

// The smallest n with n(n + 1) / 2 >= count sets the number of rows. Row i lies at t = i / (n + 1)
// and has room for n + 1 - i points, evenly spaced in s. Four samples need n = 3: three points
// fill the row at t = 1/4, and the fourth takes the first of two places at t = 1/2, s = 1/3.
TEST(SampleDistributionTest, FaceSamplesFillLatticeRowsFromTheFirstEdge)
{
    struct Case {
        int count;
        std::vector<std::array<double, 2>> ts; // (t, s) per point
    };
    const std::vector<Case> cases = {
        {1, {{0.5, 0.5}}},
        {3, {{1.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3}, {2.0 / 3, 0.5}}},
        {4, {{0.25, 0.25}, {0.25, 0.5}, {0.25, 0.75}, {0.5, 1.0 / 3}}},
        {6, {{0.25, 0.25}, {0.25, 0.5}, {0.25, 0.75}, {0.5, 1.0 / 3}, {0.5, 2.0 / 3}, {0.75, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto engine = OneTriangle();
        // One vertex is already present, so the range must start at the current size of the array
        // and not at 0.
        engine->workingMesh.AddVertex(9, 9, 9);
        engine->SampleFace(0, c.count);
        const auto& samples = engine->workingMesh.Vertices;
        ASSERT_EQ(samples.size(), 1 + c.ts.size());
        EXPECT_EQ(engine->faceSampleRanges[0].begin, 1);
        EXPECT_EQ(engine->faceSampleRanges[0].end, 1 + c.count);
        for (std::size_t i = 0; i < c.ts.size(); ++i) {
            const double t = c.ts[i][0], s = c.ts[i][1];
            const Vertex& v = samples[1 + i];
            // L = P0 + t(P2 - P0), R = P1 + t(P2 - P1), P = L + s(R - L).
            EXPECT_NEAR(v.x, (1 - t) * 4 * s, 1e-5);
            EXPECT_NEAR(v.y, 4 * t, 1e-5);
            EXPECT_FALSE(v.feature);
            EXPECT_FALSE(v.deleted);
            EXPECT_EQ(v.position.face, 0);
            for (float w : v.position.weights)
                EXPECT_GT(w, 0.0f);
            ExpectAtItsPosition(*engine, v);
            const auto& w = v.position.weights;
            // For t = 1/4 and s = 1/2 the point is (1.5, 1), the weights are 0.375, 0.375 and
            // 0.25, and the density is 0.375 + 0.75 + 1 = 2.125.
            EXPECT_NEAR(v.density, w[0] * 1 + w[1] * 2 + w[2] * 4, 1e-5);
        }
    }
    auto engine = OneTriangle();
    engine->SampleFace(0, 0);
    EXPECT_TRUE(engine->workingMesh.Vertices.empty());
    EXPECT_EQ(engine->faceSampleRanges[0].end, 0);
}

TEST(SampleDistributionTest, InteriorSamplesFollowTheFaceWeightsAndStayInsideTheirFaces)
{
    // A thin triangle next to big ones: its share rounds to 0.
    TriangleSoup s;
    s.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10.01f, 0, 0}};
    s.faces = {{0, 1, 2}, {1, 4, 2}, {0, 2, 3}};
    auto engine = EngineOver(s);
    // With the same density everywhere a face's share depends on its area alone. The areas 50,
    // 0.05 and 50 give shares of about 49.98, 0.05 and 49.98 out of 100, which become 50, 0 and
    // 50.
    for (auto& v : engine->inputMesh.Vertices)
        v.density = 1.0f;
    const double wa = engine->SplitBudget(100).weightedArea;
    ASSERT_TRUE(engine->DistributeInteriorSamples(100, wa));
    EXPECT_EQ(engine->interiorSampleCount, 100);
    ASSERT_EQ(engine->faceSampleRanges.size(), 3u);
    EXPECT_EQ(engine->faceSampleRanges[0].begin, 0);
    EXPECT_EQ(engine->faceSampleRanges[0].end, 50);
    // A face without samples still has an entry, recognised by its equal begin and end.
    EXPECT_EQ(engine->faceSampleRanges[1].begin, engine->faceSampleRanges[1].end);
    EXPECT_EQ(engine->faceSampleRanges[2].begin, 50);
    EXPECT_EQ(engine->faceSampleRanges[2].end, 100);
    ASSERT_EQ(engine->workingMesh.Vertices.size(), 100u);
    for (int f = 0; f < 3; ++f)
        for (int i = engine->faceSampleRanges[f].begin; i < engine->faceSampleRanges[f].end; ++i) {
            const Vertex& v = engine->workingMesh.Vertices[i];
            EXPECT_EQ(v.position.face, f);
            for (float w : v.position.weights)
                EXPECT_GT(w, 0.0f);
            ExpectAtItsPosition(*engine, v);
        }

    auto sphere = EngineOver(Icosphere(2));
    sphere->ComputeDensity();
    const BudgetSplit split = sphere->SplitBudget(1234);
    ASSERT_TRUE(sphere->DistributeInteriorSamples(split.interiorCount, split.weightedArea));
    EXPECT_EQ(sphere->workingMesh.Vertices.size(), 1234u);
    int next = 0;
    // The filled ranges must follow each other in face order without gaps or overlaps and end at
    // the total, so that each sample belongs to exactly one face.
    for (const auto& range : sphere->faceSampleRanges) {
        if (range.begin == range.end)
            continue;
        EXPECT_EQ(range.begin, next);
        next = range.end;
    }
    EXPECT_EQ(next, 1234);
}

// A positive count needs a positive total weight to divide by, while a count of 0 is fine even
// with weight 0.
TEST(SampleDistributionTest, InteriorCountsOutsideTheirDomainFailOrPlaceNothing)
{
    auto engine = EngineOver(Strip(2));
    EXPECT_FALSE(engine->DistributeInteriorSamples(-1, 4.0));
    EXPECT_FALSE(engine->DistributeInteriorSamples(5, 0.0));
    // Comparisons with NaN are false, so a plain test for weight <= 0 would let it through.
    EXPECT_FALSE(engine->DistributeInteriorSamples(5, std::nan("")));
    ASSERT_TRUE(engine->DistributeInteriorSamples(0, 0.0));
    EXPECT_EQ(engine->interiorSampleCount, 0);
    // The table has one entry per face even when nothing is placed.
    EXPECT_EQ(engine->faceSampleRanges.size(), 4u);
    EXPECT_TRUE(engine->workingMesh.Vertices.empty());

    engine->cancelled = true;
    for (auto& v : engine->inputMesh.Vertices)
        v.density = 1.0f;
    // Cancelling is not a failure: the call returns true with no samples, so its result alone does
    // not tell that they were placed.
    EXPECT_TRUE(engine->DistributeInteriorSamples(10, 4.0));
    EXPECT_TRUE(engine->workingMesh.Vertices.empty());
}

// A single boundary edge of length `length` along x, density rho at both ends.
std::unique_ptr<FuhrmannRemeshing> EdgeEngine(float length, float rhoStart, float rhoEnd)
{
    TriangleSoup s;
    s.vertices = {{0, 0, 0}, {length, 0, 0}, {0, 1, 0}};
    // The edge 0-1 sits at corners 1 and 2 of the face, so code that assumed the first two corners
    // would put the weights in the wrong place.
    s.faces = {{2, 0, 1}};
    auto engine = EngineOver(s);
    engine->inputMesh.Vertices[0].density = rhoStart;
    engine->inputMesh.Vertices[1].density = rhoEnd;
    engine->inputMesh.Vertices[2].density = 1.0f;
    engine->CollectFeatureChains();
    // Keep only the edge 0-1, entered at vertex 0.
    for (std::size_t i = 0; i < engine->featureEdges.size(); ++i) {
        const auto& e = engine->inputMesh.Edges[engine->featureEdges[i]];
        if (std::min(e.first, e.second) == 0 && std::max(e.first, e.second) == 1) {
            engine->featureEdges = {engine->featureEdges[i]};
            // Records which stored end of the edge is vertex 0, so that distances run from x = 0
            // whichever way the edge is stored.
            engine->featureStartEnds = {e.first == 0 ? 0 : 1};
            break;
        }
    }
    engine->featureSampleRanges.assign(1, SampleRange{});
    return engine;
}

TEST(SampleDistributionTest, BoundarySamplesIntegrateTheDensityAlongTheEdge)
{
    // Constant density: (1 - carry)·s/ρ, then s/ρ.
    auto constant = EdgeEngine(10.0f, 2.0f, 2.0f);
    // The arguments after the edge are the count, the carry and the spacing s. The carry is the
    // part of a spacing already used up before this edge, so the first step is shortened by it:
    // 0.75 * 4 / 2 = 1.5, followed by 3.5 and 5.5.
    constant->SampleFeatureEdge(0, 3, 0.25, 4.0);
    const auto& v = constant->workingMesh.Vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].x, 0.75 * 4.0 / 2.0, 1e-5);
    EXPECT_NEAR(v[1].x, v[0].x + 2.0, 1e-5);
    EXPECT_NEAR(v[2].x, v[1].x + 2.0, 1e-5);
    for (const auto& sample : v) {
        EXPECT_TRUE(sample.feature);
        EXPECT_FLOAT_EQ(sample.density, 2.0f);
        ExpectAtItsPosition(*constant, sample);
    }
    EXPECT_EQ(constant->featureSampleRanges[0].begin, 0);
    EXPECT_EQ(constant->featureSampleRanges[0].end, 3);

    // A quarter of the way: weights 0.75 at the start corner, 0.25 at the far one.
    auto quarter = EdgeEngine(4.0f, 1.0f, 1.0f);
    quarter->SampleFeatureEdge(0, 1, 0.0, 1.0);
    const Vertex& q = quarter->workingMesh.Vertices.at(0);
    const auto& face = quarter->inputMesh.Faces[q.position.face];
    // The expected weight is chosen by vertex id and not by corner position. The corner off the
    // edge must have exactly 0.
    for (int k = 0; k < 3; ++k) {
        const float expected = face.vertex[k] == 0 ? 0.75f : (face.vertex[k] == 1 ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(q.position.weights[k], expected);
    }

    // Linear density ρ(y) = 1 + y/2 on [0, 4]: ∫0..x = 1.5 gives x = 1.1623.
    auto linear = EdgeEngine(4.0f, 1.0f, 3.0f);
    linear->SampleFeatureEdge(0, 2, 0.0, 1.5);
    // The integral x + x*x/4 = 1.5 becomes x*x + 4x - 6 = 0, whose positive root is -2 + sqrt(10).
    EXPECT_NEAR(linear->workingMesh.Vertices[0].x, -2.0 + std::sqrt(4.0 + 6.0), 1e-4);
    EXPECT_NEAR(linear->workingMesh.Vertices[0].density, 1.0 + (-2.0 + std::sqrt(10.0)) / 2.0, 1e-4);
    // Past the far end the samples stop on it.
    linear->SampleFeatureEdge(0, 3, 0.0, 100.0);
    // The whole edge integrates to 4 + 4 = 8, far below the first target of 100, so the position
    // is held at the end of the edge.
    EXPECT_FLOAT_EQ(linear->workingMesh.Vertices.back().x, 4.0f);

    // No samples: an empty range and nothing appended.
    constant->SampleFeatureEdge(0, 0, 0.0, 0.0);
    EXPECT_EQ(constant->featureSampleRanges[0].begin, constant->featureSampleRanges[0].end);
    EXPECT_EQ(constant->workingMesh.Vertices.size(), 3u);
}

// The tube has two open rims of 12 edges each. The count has to come out exact over both chains,
// although the share of a single edge is seldom a whole number.
TEST(SampleDistributionTest, BoundarySamplesCoverEveryChainWithTheWholeCount)
{
    auto tube = EngineOver(OpenCylinder(1.0f, 12, 3, 0.5f));
    tube->CollectFeatureChains();
    tube->ComputeDensity();
    const BudgetSplit split = tube->SplitBudget(600);
    ASSERT_TRUE(split.ok);
    // More samples than the 24 rim edges, so at least one edge has to take several.
    ASSERT_GT(split.featureCount, 24);
    ASSERT_TRUE(tube->DistributeFeatureSamples(split.featureCount, split.weightedLength));
    EXPECT_EQ(tube->featureSampleCount, split.featureCount);
    EXPECT_EQ(int(tube->workingMesh.Vertices.size()), split.featureCount);
    int next = 0;
    for (const auto& range : tube->featureSampleRanges) {
        // Stricter than the interior check: an empty range, too, must start where the previous one
        // ended.
        EXPECT_EQ(range.begin, next);
        next = range.end;
    }
    EXPECT_EQ(next, split.featureCount);
    for (const auto& v : tube->workingMesh.Vertices) {
        EXPECT_TRUE(v.feature);
        // The rims lie at z = 0 and z = 1.5, so another height would mean a sample off the
        // boundary.
        EXPECT_TRUE(std::fabs(v.z) < 1e-5 || std::fabs(v.z - 1.5) < 1e-5);
        ExpectAtItsPosition(*tube, v);
    }

    // No boundary: no ranges, no samples.
    auto closed = EngineOver(Icosphere(1));
    closed->CollectFeatureChains();
    EXPECT_TRUE(closed->DistributeFeatureSamples(0, 0.0));
    EXPECT_TRUE(closed->featureSampleRanges.empty());
    EXPECT_TRUE(closed->workingMesh.Vertices.empty());
    // Samples without a feature edge to hold them are an error, whereas asking for none succeeds.
    EXPECT_FALSE(closed->DistributeFeatureSamples(5, 0.0));
}

} // namespace
