// The pieces of the first working mesh: copied faces, hole filling by the
// better diagonal, refused holes, and the Delaunay flip test.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "tests/Sources/Mesh/Remeshing/EngineSupport.h"
#include "tests/Sources/Mesh/Remeshing/WorkingMeshSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <set>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

// An engine whose working mesh is the soup itself, linked, with no samples:
// working vertex i is the copy of input vertex i.
std::unique_ptr<FuhrmannRemeshing> EngineWithWorkingMesh(const TriangleSoup& soup)
{
    auto engine = std::make_unique<FuhrmannRemeshing>();
    engine->inputMesh = ToInputMesh(soup);
    engine->workingMesh = ToWorkingMesh(soup);
    EXPECT_TRUE(engine->workingMesh.BuildTopology());
    return engine;
}

// A planar ring 0..3 around a centre vertex 4, as fan faces.
TriangleSoup QuadFan(std::array<std::array<float, 2>, 4> corners, std::array<float, 2> centre)
{
    TriangleSoup soup;
    for (const auto& c : corners)
        soup.vertices.push_back({c[0], c[1], 0.0f});
    soup.vertices.push_back({centre[0], centre[1], 0.0f});
    soup.faces = {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}};
    return soup;
}

double Distance2D(std::array<float, 2> p, std::array<float, 2> a, std::array<float, 2> b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    return std::fabs(dx * (p[1] - a[1]) - dy * (p[0] - a[0])) / std::hypot(dx, dy);
}

bool HasDiagonal(const std::vector<std::array<int, 3>>& faces, int a, int b)
{
    int both = 0;
    for (const auto& f : faces)
        both += (std::count(f.begin(), f.end(), a) && std::count(f.begin(), f.end(), b)) ? 1 : 0;
    return both == 2;
}

} // namespace

TEST(InitialMesh, FaceWithoutSamplesIsCopied)
{
    auto engine = EngineOver(FlatSquare(2.0f));
    for (const auto& v : engine->inputMesh.Vertices)
        engine->workingMesh.AddVertex(v.x, v.y, v.z);
    engine->faceSampleRanges.assign(engine->inputMesh.Faces.size(), SampleRange{});
    engine->TriangulateFaces();
    ASSERT_EQ(engine->workingMesh.Faces.size(), engine->inputMesh.Faces.size());
    for (std::size_t f = 0; f < engine->inputMesh.Faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(engine->workingMesh.Faces[f].Corner(k), engine->inputMesh.Faces[f].vertex[k]);
}

TEST(InitialMesh, ClosedInputThreadsNoBoundarySamples)
{
    RemeshingSettings settings;
    settings.relaxationIterations = 0;
    settings.removeSelfIntersections = false;
    FuhrmannRemeshing engine(settings);
    engine.inputMesh = ToInputMesh(Icosphere(2));
    ASSERT_TRUE(engine.Prepare());
    ASSERT_TRUE(engine.Run(300));
    EXPECT_TRUE(engine.featureEdges.empty());
    EXPECT_EQ(engine.featureSampleCount, 0);
    EXPECT_EQ(engine.interiorSampleCount, 300);
    for (const auto& v : engine.workingMesh.Vertices)
        EXPECT_FALSE(v.feature);
}

TEST(InitialMesh, BoundarySamplesGoInAlongTheirChainEdgeAfterEdge)
{
    // The boundary is one chain. The first edge's last sample lies exactly on
    // the corner it ends at, so that sample takes over the corner's links;
    // the next edge's two samples must still go in from that corner (from the
    // other end they zigzag, and triangles along that edge turn over). On the
    // lone triangle both edges belong to one face, which the first split
    // replaces: the second edge's samples must still go in, not be lost.
    TriangleSoup hexagon;
    hexagon.vertices.push_back({0, 0, 0});
    for (int i = 0; i < 6; ++i)
        hexagon.vertices.push_back({4.0f * std::cos(1.0471976f * i), 4.0f * std::sin(1.0471976f * i), 0.0f});
    for (int i = 0; i < 6; ++i)
        hexagon.faces.push_back({0, 1 + i, 1 + (i + 1) % 6});
    TriangleSoup triangle;
    triangle.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    triangle.faces = {{0, 1, 2}};
    for (const TriangleSoup& soup : {hexagon, triangle}) {
        SCOPED_TRACE(soup.faces.size());
        auto engine = EngineOver(soup);
        engine->CollectFeatureChains();
        const std::size_t entries = engine->featureEdges.size();
        ASSERT_EQ(entries, soup.vertices.size() == 3 ? 3u : 6u);
        std::vector<int> chain; // input vertices in chain order
        for (std::size_t i = 0; i < entries; ++i) {
            const auto& e = engine->inputMesh.Edges[static_cast<std::size_t>(engine->featureEdges[i])];
            chain.push_back(engine->featureStartEnds[i] == 0 ? e.first : e.second);
        }
        auto at = [&](int corner, float t) {
            const auto& a = engine->inputMesh.Vertices[static_cast<std::size_t>(chain[corner])];
            const auto& b = engine->inputMesh.Vertices[static_cast<std::size_t>(chain[corner + 1])];
            return std::array<float, 3>{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0f};
        };
        // The corner's own coordinates: only an exact match hands its links over.
        const auto& corner = engine->inputMesh.Vertices[static_cast<std::size_t>(chain[1])];
        const std::array<float, 3> samples[] = {at(0, 0.5f), {corner.x, corner.y, corner.z}, at(1, 0.25f), at(1, 0.75f)};
        for (const auto& p : samples) {
            engine->workingMesh.AddVertex(p[0], p[1], p[2]);
            engine->workingMesh.Vertices.back().feature = true;
        }
        engine->featureSampleCount = 4;
        engine->faceSampleRanges.assign(engine->inputMesh.Faces.size(), SampleRange{});
        engine->featureSampleRanges.assign(entries, SampleRange{4, 4});
        engine->featureSampleRanges[0] = SampleRange{0, 2};
        engine->featureSampleRanges[1] = SampleRange{2, 4};
        ASSERT_TRUE(engine->BuildInitialMesh());
        std::set<int> used;
        for (const auto& f : engine->workingMesh.Faces) {
            if (f.deleted)
                continue;
            used.insert({f.vertex0, f.vertex1, f.vertex2});
            const auto& a = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex0)];
            const auto& b = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex1)];
            const auto& c = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex2)];
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
        }
        for (int sample = 0; sample < 4; ++sample)
            EXPECT_EQ(used.count(sample), 1u) << "sample " << sample;
    }
}

TEST(InitialMesh, QuadHoleSplitsAlongTheBetterDiagonal)
{
    struct Case {
        const char* name;
        std::array<std::array<float, 2>, 4> corners;
        std::array<float, 2> centre;
    };
    const Case cases[] = {
        {"convex, long left side", {{{0, 0}, {3, 0}, {3, 1}, {0, 3}}}, {1.5f, 1.0f}},
        {"convex, kite", {{{0, 0}, {4, -1}, {5, 2}, {1, 3}}}, {2.5f, 1.0f}},
        {"concave at 2", {{{0, 0}, {4, 0}, {1, 1}, {0, 4}}}, {0.5f, 0.5f}},
        {"concave at 1", {{{0, 0}, {1, 1}, {4, 0}, {0, 4}}}, {0.5f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = EngineWithWorkingMesh(QuadFan(c.corners, c.centre));
        const std::vector<int> ring = engine->workingMesh.OneRing(4);
        ASSERT_EQ(ring.size(), 4u);
        // Each diagonal's score computed independently: closer ring vertex over length,
        // or -1 when the other two lie on the same side.
        auto score = [&](int i, int j) {
            const auto a = c.corners[ring[i]], b = c.corners[ring[j]];
            const auto p = c.corners[ring[(i + 1) % 4]], q = c.corners[ring[(j + 1) % 4]];
            auto side = [&](std::array<float, 2> x) {
                return (b[0] - a[0]) * (x[1] - a[1]) - (b[1] - a[1]) * (x[0] - a[0]);
            };
            if ((side(p) < 0) == (side(q) < 0))
                return -1.0;
            return std::min(Distance2D(p, a, b), Distance2D(q, a, b)) / std::hypot(b[0] - a[0], b[1] - a[1]);
        };
        const double s02 = score(0, 2), s13 = score(1, 3);
        ASSERT_NE(s02, s13);
        for (auto& f : engine->workingMesh.Faces)
            f.deleted = true;
        std::vector<std::array<int, 3>> faces;
        ASSERT_TRUE(engine->FillHole(ring, faces, Float3{0, 0, 0}));
        ASSERT_EQ(faces.size(), 2u);
        if (s02 > s13)
            EXPECT_TRUE(HasDiagonal(faces, ring[0], ring[2]));
        else
            EXPECT_TRUE(HasDiagonal(faces, ring[1], ring[3]));
        EXPECT_NEAR(engine->DiagonalScore(ring, Float3{0, 0, 1}, 0, 2), s02, 1e-6);
        EXPECT_NEAR(engine->DiagonalScore(ring, Float3{0, 0, 1}, 1, 3), s13, 1e-6);
    }
}

TEST(InitialMesh, TriangleHoleWhoseTriangleExistsIsRefused)
{
    // A tetrahedron: removing any corner leaves a hole whose triangle is the
    // opposite face, turned over.
    TriangleSoup tetra;
    tetra.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tetra.faces = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    auto engine = EngineWithWorkingMesh(tetra);
    engine->stepProgress = 0.3f;
    engine->RemoveInputVertices(0.3f, 1.0f);
    for (const auto& v : engine->workingMesh.Vertices)
        EXPECT_FALSE(v.deleted);
    int live = 0;
    for (const auto& f : engine->workingMesh.Faces)
        live += f.deleted ? 0 : 1;
    EXPECT_EQ(live, 4);
    EXPECT_FLOAT_EQ(engine->stepProgress, 1.0f);
}

TEST(InitialMesh, VertexHoleIsFilledAndLinksStayValid)
{
    auto engine = EngineWithWorkingMesh(QuadFan({{{0, 0}, {3, 0}, {3, 1}, {0, 3}}}, {1.5f, 1.0f}));
    // Only the centre is an input-vertex copy: four samples come first.
    engine->interiorSampleCount = 4;
    engine->inputMesh.Vertices.resize(1);
    engine->RemoveInputVertices(0.3f, 1.0f);
    EXPECT_TRUE(engine->workingMesh.Vertices[4].deleted);
    engine->workingMesh.Compact();
    ASSERT_TRUE(engine->workingMesh.BuildTopology());
    ExpectLinkedInvariants(engine->workingMesh);
    EXPECT_EQ(engine->workingMesh.Faces.size(), 2u);
}

TEST(InitialMesh, BoundaryVertexStaysWhenItsFillingWouldFoldOver)
{
    // A boundary corner g = (0, 0) with two fan faces and the ring b0, r1, r2.
    // With r1 pulled in towards g the corner is reflex at r1, and the one
    // triangle (b0, r1, r2) that would replace the fan is turned over.
    struct Case {
        std::array<float, 2> inner;
        bool removed;
    };
    for (const Case& c : {Case{{1.5f, 1.5f}, true}, Case{{0.5f, 0.5f}, false}}) {
        SCOPED_TRACE(c.inner[0]);
        TriangleSoup corner;
        corner.vertices = {{2, 0, 0}, {c.inner[0], c.inner[1], 0}, {0, 2, 0}, {0, 0, 0}};
        corner.faces = {{3, 0, 1}, {3, 1, 2}};
        auto engine = EngineWithWorkingMesh(corner);
        // Only the corner is an input-vertex copy: the three ring vertices come first.
        engine->interiorSampleCount = 3;
        engine->inputMesh.Vertices.resize(1);
        engine->RemoveInputVertices(0.3f, 1.0f);
        EXPECT_EQ(engine->workingMesh.Vertices[3].deleted, c.removed);
        for (const auto& f : engine->workingMesh.Faces) {
            if (f.deleted)
                continue;
            const auto& a = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex0)];
            const auto& b = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex1)];
            const auto& d = engine->workingMesh.Vertices[static_cast<std::size_t>(f.vertex2)];
            EXPECT_GT((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0.0f);
        }
        ExpectLinkedInvariants(engine->workingMesh);
    }
}

TEST(InitialMesh, VertexRemovalReusesFreedSlots)
{
    // Every vertex of a sphere is an input copy; each removal must write its
    // hole's faces and edges into the slots its fan gave up.
    auto engine = EngineWithWorkingMesh(Icosphere(2));
    const std::size_t faces = engine->workingMesh.Faces.size();
    const std::size_t edges = engine->workingMesh.Edges.size();
    engine->RemoveInputVertices(0.3f, 1.0f);
    int removed = 0;
    for (const auto& v : engine->workingMesh.Vertices)
        removed += v.deleted ? 1 : 0;
    EXPECT_GT(removed, 10);
    EXPECT_EQ(engine->workingMesh.Faces.size(), faces);
    EXPECT_EQ(engine->workingMesh.Edges.size(), edges);
    EXPECT_EQ(engine->workingMesh.EdgeLinksTable.size(), edges);
    ExpectLinkedInvariants(engine->workingMesh);
    int live = 0;
    for (const auto& f : engine->workingMesh.Faces)
        live += f.deleted ? 0 : 1;
    EXPECT_EQ(live, static_cast<int>(faces) - 2 * removed);
}

TEST(InitialMesh, FlipExactlyWhenOppositeAnglesExceedPi)
{
    // Edge (0, 1) from (-1, 0) to (1, 0); apexes at heights up and -down.
    // The angle at an apex of height h is 2 atan(1 / h); their sum exceeds pi
    // exactly when up * down < 1.
    struct Case {
        float up, down;
        bool flip;
    };
    const Case cases[] = {{1.0f, 0.9f, true}, {1.0f, 1.1f, false}, {0.5f, 1.9f, true}, {0.5f, 2.1f, false},
                          {3.0f, 3.0f, false}, {0.2f, 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.up) + " " + std::to_string(c.down));
        TriangleSoup soup;
        soup.vertices = {{-1, 0, 0}, {1, 0, 0}, {0, c.up, 0}, {0, -c.down, 0}};
        soup.faces = {{0, 1, 2}, {1, 0, 3}};
        auto engine = EngineWithWorkingMesh(soup);
        const int e = engine->workingMesh.EdgeBetween(0, 1);
        ASSERT_GE(e, 0);
        EXPECT_EQ(engine->ShouldFlip(e), c.flip);
        // Its border edges have one side only and never flip.
        for (int b : {engine->workingMesh.EdgeBetween(1, 2), engine->workingMesh.EdgeBetween(0, 3)})
            EXPECT_FALSE(engine->ShouldFlip(b));
    }
}

TEST(InitialMesh, NoFlipOntoAnExistingEdge)
{
    // A tetrahedron's edges all join apexes that are already neighbours.
    TriangleSoup tetra;
    tetra.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0.01f}};
    tetra.faces = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    auto engine = EngineWithWorkingMesh(tetra);
    for (std::size_t e = 0; e < engine->workingMesh.Edges.size(); ++e)
        EXPECT_FALSE(engine->ShouldFlip(static_cast<int>(e)));
}

TEST(InitialMesh, NoFlipOfAFoldedPairIntoALineOfThreeVertices)
{
    // Faces (0, 1, 2) and (1, 0, 3) lie folded onto one side of their edge,
    // with vertex 2 on the segment from 0 to 3, as the first triangulation
    // leaves them along a straight boundary. The opposite angles (about 179
    // and 3 degrees) pass the angle test, but the flip would build the face
    // (2, 0, 3) of zero area, which no later step can mend.
    TriangleSoup soup;
    soup.vertices = {{1, 0, 0}, {0.2f, 0.01f, 0}, {0.9f, 0, 0}, {0, 0, 0}};
    soup.faces = {{0, 1, 2}, {1, 0, 3}};
    auto engine = EngineWithWorkingMesh(soup);
    const int e = engine->workingMesh.EdgeBetween(0, 1);
    ASSERT_GE(e, 0);
    EXPECT_FALSE(engine->ShouldFlip(e));
    engine->FlipAllToDelaunay();
    EXPECT_GE(engine->workingMesh.EdgeBetween(0, 1), 0);
    EXPECT_LT(engine->workingMesh.EdgeBetween(2, 3), 0);
}

namespace {

// A flat grid of jittered points cut by diagonals at random: flips cascade
// through it for several rounds of the queue, each of thousands of edges.
TriangleSoup JitteredGrid(int side)
{
    TriangleSoup soup;
    std::uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inner = x > 0 && y > 0 && x + 1 < side && y + 1 < side;
            const float jx = inner ? 0.8f * (next() - 0.5f) : 0.0f;
            const float jy = inner ? 0.8f * (next() - 0.5f) : 0.0f;
            soup.vertices.push_back({static_cast<float>(x) + jx, 0.3f * (static_cast<float>(y) + jy), 0.0f});
        }
    auto at = [side](int x, int y) { return y * side + x; };
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            if (next() < 0.5f) {
                soup.faces.push_back({a, b, c});
                soup.faces.push_back({a, c, d});
            } else {
                soup.faces.push_back({a, b, d});
                soup.faces.push_back({b, c, d});
            }
        }
    return soup;
}

} // namespace

TEST(InitialMesh, FlipsTestedAheadOnThePoolFlipAsTestedOneByOne)
{
    // The plain pass: every edge in the queue takes the whole flip test at its turn.
    auto reference = EngineWithWorkingMesh(JitteredGrid(90));
    {
        auto& mesh = reference->workingMesh;
        std::deque<int> queue;
        std::vector<bool> queued(mesh.Edges.size(), true);
        for (std::size_t e = 0; e < mesh.Edges.size(); ++e)
            queue.push_back(static_cast<int>(e));
        int flips = 0;
        while (!queue.empty()) {
            const int e = queue.front();
            if (reference->ShouldFlip(e)) {
                ++flips;
                const int flipped = mesh.FlipEdge(e);
                queued.resize(mesh.Edges.size(), false);
                if (flipped >= 0)
                    for (int q : mesh.QuadEdgesOf(flipped))
                        if (q >= 0 && !queued[static_cast<std::size_t>(q)]) {
                            queued[static_cast<std::size_t>(q)] = true;
                            queue.push_back(q);
                        }
            }
            queue.pop_front();
            queued[static_cast<std::size_t>(e)] = false;
        }
        // Enough for the rounds after the first to go to the pool.
        ASSERT_GT(flips, 5000);
    }
    auto engine = EngineWithWorkingMesh(JitteredGrid(90));
    engine->FlipAllToDelaunay();
    const auto& a = engine->workingMesh;
    const auto& b = reference->workingMesh;
    ASSERT_EQ(a.Faces.size(), b.Faces.size());
    ASSERT_EQ(a.Edges.size(), b.Edges.size());
    int differing = 0;
    for (std::size_t f = 0; f < a.Faces.size(); ++f)
        differing += a.Faces[f].deleted != b.Faces[f].deleted || a.Faces[f].vertex0 != b.Faces[f].vertex0
                             || a.Faces[f].vertex1 != b.Faces[f].vertex1 || a.Faces[f].vertex2 != b.Faces[f].vertex2
                         ? 1
                         : 0;
    for (std::size_t e = 0; e < a.Edges.size(); ++e)
        differing += a.Edges[e].deleted != b.Edges[e].deleted || a.Edges[e].vertex0 != b.Edges[e].vertex0
                             || a.Edges[e].vertex1 != b.Edges[e].vertex1
                         ? 1
                         : 0;
    EXPECT_EQ(differing, 0);
    ExpectLinkedInvariants(a);
}
