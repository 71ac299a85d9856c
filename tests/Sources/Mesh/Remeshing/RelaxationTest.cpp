// The grid relaxation: worker split, flip passes, which vertices move and
// where, cancel between iterations, and the quality gained on a sphere.
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "tests/Sources/Mesh/Remeshing/RemeshingResultSupport.h"
#include "tests/Sources/Mesh/Remeshing/WorkingMeshSupport.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstring>
#include <memory>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

TEST(Relaxation, WorkerCountFollowsTheHardware)
{
    struct Case {
        unsigned hardware;
        std::uint64_t maxThreads;
        bool onInput;
        std::uint64_t workers;
    };
    // The count does not simply grow with the hardware: one thread gives two workers, two give
    // one, and four give three.
    const Case cases[] = {
        {1, 4, true, 2},   // no spare thread: two workers anyway
        {0, 4, true, 2},   // unknown hardware counts as one thread
        {2, 4, true, 1},   // the calling thread alone
        {8, 4, true, 4},   // bounded by the setting
        {4, 64, true, 3},  // one thread left to the rest of the machine
        {8, 1, true, 1},   // one thread asked for
        {8, 4, false, 1},  // moving within the working mesh is never split
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuhrmannRemeshing::RelaxationWorkerCount(c.hardware, c.maxThreads, c.onInput), c.workers)
            << c.hardware << " " << c.maxThreads << " " << c.onInput;
}

TEST(Relaxation, RangesAreContiguousAndTheLastTakesTheRest)
{
    // Turns the ranges into pairs, which can be compared with a literal list and printed on
    // failure.
    auto pairs = [](int n, std::uint64_t workers) {
        std::vector<std::pair<int, int>> out;
        for (const RelaxationRange& r : FuhrmannRemeshing::RelaxationRanges(n, workers))
            out.push_back({r.begin, r.end});
        return out;
    };
    using Ranges = std::vector<std::pair<int, int>>;
    // Ranges are half-open. Each has n / workers vertices rounded down, here 7 / 2 = 3, and the
    // last runs on to n.
    EXPECT_EQ(pairs(7, 2), (Ranges{{0, 3}, {3, 7}}));
    EXPECT_EQ(pairs(7, 1), (Ranges{{0, 7}}));
    EXPECT_EQ(pairs(10, 4), (Ranges{{0, 2}, {2, 4}, {4, 6}, {6, 10}}));
    // With more workers than vertices the share is 0, so a worker can be handed an empty range
    // while the last takes everything.
    EXPECT_EQ(pairs(2, 4), (Ranges{{0, 0}, {0, 0}, {0, 0}, {0, 2}}));
}

namespace {

// A planar quad (0, 1, 2, 3) cut along its long diagonal 0-2, which breaks the
// Delaunay property, every corner a feature vertex.
RemeshingWorkingMesh BadlyCutQuad()
{
    TriangleSoup soup;
    // The diagonal 0-2 is 4 long and the other one 0.4. The angles facing 0-2 are about 169
    // degrees each, and their sum is far above the 180 that a Delaunay edge allows.
    soup.vertices = {{0, 0, 0}, {2, -0.2f, 0}, {4, 0, 0}, {2, 0.2f, 0}};
    soup.faces = {{0, 1, 2}, {0, 2, 3}};
    RemeshingWorkingMesh mesh = ToWorkingMesh(soup);
    // Feature vertices do not move, so any change in the edges comes from a flip, and the corners
    // can still be told by their x.
    for (auto& v : mesh.Vertices)
        v.feature = true;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(mesh.BuildTopology());
    return mesh;
}

// Collects each edge as ten times its two x values, smaller first. For the quad, (0, 40) is the
// long diagonal and (20, 20) the short one. Vertices 1 and 3 share an x, so the four sides merge
// into two entries, which is harmless as only the diagonals are looked up.
std::set<std::pair<int, int>> LiveEdges(const RemeshingWorkingMesh& mesh)
{
    std::set<std::pair<int, int>> edges;
    for (const auto& f : mesh.Faces)
        if (!f.deleted)
            for (int k = 0; k < 3; ++k) {
                const auto& a = mesh.Vertices[static_cast<std::size_t>(f.Corner(k))];
                const auto& b = mesh.Vertices[static_cast<std::size_t>(f.Corner((k + 1) % 3))];
                // Named by x, so that renumbering does not matter.
                edges.insert({int(std::min(a.x, b.x) * 10), int(std::max(a.x, b.x) * 10)});
            }
    return edges;
}

} // namespace

TEST(Relaxation, NoIterationsMeansNoFlipAndIterationsEndWithADelaunayMesh)
{
    // A negative count must behave as zero does: no flip, no change in the faces and nothing
    // logged.
    for (int iterations : {0, -1, 1}) {
        SCOPED_TRACE(iterations);
        RemeshingSettings settings;
        settings.relaxationIterations = iterations;
        settings.relaxOnInputSurface = false;
        FuhrmannRemeshing engine(settings);
        QStringList log;
        *engine.settings.log = [&](const QString& text) { log << text; };
        engine.workingMesh = BadlyCutQuad();
        const std::size_t faces = engine.workingMesh.Faces.size();
        ASSERT_TRUE(engine.Relax());
        if (iterations <= 0) {
            EXPECT_EQ(engine.workingMesh.Faces.size(), faces);
            EXPECT_TRUE(LiveEdges(engine.workingMesh).count({0, 40}));
            EXPECT_TRUE(log.isEmpty());
        } else {
            EXPECT_FALSE(LiveEdges(engine.workingMesh).count({0, 40}));
            EXPECT_TRUE(LiveEdges(engine.workingMesh).count({20, 20}));
            EXPECT_EQ(log, QStringList{"Relaxation: iteration 0"});
        }
        // Must be empty on return whichever way Relax went.
        EXPECT_FALSE(engine.patchSource);
    }
}

TEST(Relaxation, CentreOfARegularPlanarFanMovesToTheRingsCentroid)
{
    // A regular hexagon in a tilted plane, its centre pushed off the middle;
    // ring vertices are features and stay.
    const Float3 origin{0.5, -1.0, 2.0}, u{0.6, 0.8, 0.0}, w{0.0, 0.0, 1.0};
    // a and b are coordinates along u and w, which are perpendicular unit vectors, so the hexagon
    // keeps its shape in the tilted plane.
    auto planePoint = [&](double a, double b) {
        return std::array<float, 3>{float(origin[0] + a * u[0] + b * w[0]), float(origin[1] + a * u[1] + b * w[1]),
                                    float(origin[2] + a * u[2] + b * w[2])};
    };
    TriangleSoup soup;
    // The centre starts at (0.2, 0.1) in plane coordinates, well inside the ring of radius 1
    // around (0, 0).
    soup.vertices.push_back(planePoint(0.2, 0.1));
    for (int i = 0; i < 6; ++i)
        soup.vertices.push_back(planePoint(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3)));
    for (int i = 0; i < 6; ++i)
        soup.faces.push_back({0, 1 + i, 1 + (i + 1) % 6});
    // The area-weighted centroid of the ring's triangles around the old centre.
    double area = 0.0;
    Float3 centroid{0, 0, 0};
    for (const auto& f : soup.faces) {
        // Read back from the soup's floats, so the expected value starts from the same rounded
        // positions as the engine.
        Float3 p[3];
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                p[k][a] = soup.vertices[f[k]][a];
        const Float3 e1{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const Float3 e2{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const Float3 n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The length of the cross product is twice the triangle's area. The factor cancels when
        // the sum is divided by area below.
        const double a = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        area += a;
        // The six triangles tile the hexagon, so their weighted centroids add up to the hexagon's
        // own, which is close to origin (0.5, -1, 2) wherever inside the ring the centre started.
        for (int c = 0; c < 3; ++c)
            centroid[c] += a * (p[0][c] + p[1][c] + p[2][c]) / 3.0;
    }
    RemeshingSettings settings;
    settings.relaxationIterations = 1;
    settings.relaxOnInputSurface = false;
    FuhrmannRemeshing engine(settings);
    engine.workingMesh = ToWorkingMesh(soup);
    for (std::size_t i = 0; i < soup.vertices.size(); ++i) {
        // One density everywhere means that weighting by it cannot pull the target away from the
        // plain centroid.
        engine.workingMesh.Vertices[i].density = 2.5f;
        engine.workingMesh.Vertices[i].feature = i > 0;
    }
    ASSERT_TRUE(engine.workingMesh.BuildTopology());
    ASSERT_TRUE(engine.Relax());
    int centres = 0;
    for (const auto& v : engine.workingMesh.Vertices) {
        EXPECT_EQ(v.density, 2.5f);
        // The centre is recognised by its missing feature mark rather than by index 0, so
        // renumbering does not matter.
        if (v.feature)
            continue;
        ++centres;
        EXPECT_NEAR(v.x, centroid[0] / area, 1e-5);
        EXPECT_NEAR(v.y, centroid[1] / area, 1e-5);
        EXPECT_NEAR(v.z, centroid[2] / area, 1e-5);
    }
    // Guards against passing without having compared a single moved vertex.
    EXPECT_EQ(centres, 1);
}

namespace {

// Self-intersection removal is off, so these tests look at the relaxation without the effect of
// that step.
RemeshingSettings RelaxationSettings(int iterations, std::uint64_t threads, bool onInput = true)
{
    RemeshingSettings settings;
    settings.relaxationIterations = iterations;
    settings.maxRelaxationThreads = threads;
    settings.relaxOnInputSurface = onInput;
    settings.removeSelfIntersections = false;
    return settings;
}

// An engine whose working mesh is the unrelaxed remesh of the input, linked.
std::unique_ptr<FuhrmannRemeshing> UnrelaxedEngine(const TriangleSoup& input, int budget, RemeshingSettings settings)
{
    // The count is set aside and put back after Run, which therefore does no relaxation. A test
    // can then call Relax itself and look at the mesh on both sides of it.
    const int iterations = settings.relaxationIterations;
    settings.relaxationIterations = 0;
    auto engine = std::make_unique<FuhrmannRemeshing>(settings);
    // Fixed so that the worker count follows from the settings and not from the machine: with 8, a
    // limit of 4 gives 4 workers.
    engine->hardwareThreads = 8;
    engine->inputMesh = ToInputMesh(input);
    EXPECT_TRUE(engine->Prepare());
    EXPECT_TRUE(engine->Run(budget));
    // Relax is called directly on the returned engine, so the links have to be in place already.
    EXPECT_TRUE(engine->workingMesh.BuildTopology());
    engine->settings.relaxationIterations = iterations;
    return engine;
}

// Compares by place rather than by index, so renumbered vertices still match. Vertices at the same
// place count once.
std::set<std::array<float, 3>> Positions(const RemeshingWorkingMesh& mesh, bool feature, bool deleted)
{
    std::set<std::array<float, 3>> out;
    for (const auto& v : mesh.Vertices)
        if (v.feature == feature && v.deleted == deleted)
            out.insert({v.x, v.y, v.z});
    return out;
}

} // namespace

TEST(Relaxation, FeatureAndDeletedVerticesStayWhileTheOthersMove)
{
    auto engine = UnrelaxedEngine(OpenCone(24), 600, RelaxationSettings(3, 4));
    auto& vertices = engine->workingMesh.Vertices;
    // A deleted vertex whose faces are still there keeps its place.
    std::size_t chosen = 0;
    // The search has no bound of its own and relies on the mesh having at least one vertex that is
    // not a feature.
    while (vertices[chosen].feature)
        ++chosen;
    vertices[chosen].deleted = true;
    const auto features = Positions(engine->workingMesh, true, false);
    const auto deleted = Positions(engine->workingMesh, false, true);
    const auto freeBefore = Positions(engine->workingMesh, false, false);
    ASSERT_FALSE(features.empty());
    // Makes sure that the marked vertex was found, since an empty set would also compare equal
    // after relaxing.
    ASSERT_EQ(deleted.size(), 1u);
    ASSERT_TRUE(engine->Relax());
    EXPECT_EQ(Positions(engine->workingMesh, true, false), features);
    EXPECT_EQ(Positions(engine->workingMesh, false, true), deleted);
    const auto freeAfter = Positions(engine->workingMesh, false, false);
    // Counts exact matches with old positions. A few are tolerated, as a vertex may have nowhere
    // better to go.
    std::size_t unmoved = 0;
    for (const auto& p : freeAfter)
        unmoved += freeBefore.count(p);
    // The division is an integer one: with 500 free vertices at most 49 may be found at an old
    // position.
    EXPECT_LT(unmoved, freeAfter.size() / 10);
}

TEST(Relaxation, OffTheInputSurfaceVerticesStayInTheWorkingTrianglesWithTheirDensities)
{
    auto engine = UnrelaxedEngine(Icosphere(2), 800, RelaxationSettings(1, 4, false));
    // Flips change a curved surface; the moves are judged on the flipped mesh
    // that the iteration starts from.
    engine->FlipAllToDelaunay();
    const TriangleSoup before = SoupOf(engine->workingMesh);
    // A multiset keeps repeated densities and ignores vertex order, so the later comparison
    // demands the same values, each as often as before.
    std::multiset<float> densities;
    for (const auto& v : engine->workingMesh.Vertices)
        densities.insert(v.density);
    ASSERT_TRUE(engine->Relax());
    std::multiset<float> after;
    for (const auto& v : engine->workingMesh.Vertices)
        after.insert(v.density);
    EXPECT_EQ(after, densities);
    const TriangleSoup moved = SoupOf(engine->workingMesh);
    EXPECT_LE(MaxDistanceToSurface(moved, before, 1), 1e-6 * BoxDiagonal(before));
    // The sphere's vertices have left the input surface: they moved on flat triangles.
    double worstRadius = 0.0;
    for (const auto& p : moved.vertices)
        worstRadius = std::max(worstRadius, std::abs(1.0 - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2])));
    EXPECT_GT(worstRadius, 1e-4);
}

TEST(Relaxation, CancelInTheThirdIterationKeepsTheFirstTwo)
{
    const TriangleSoup input = Icosphere(3);
    // The reference runs exactly two iterations on the same input with the same budget and worker
    // limit.
    auto finished = UnrelaxedEngine(input, 1500, RelaxationSettings(2, 4));
    ASSERT_TRUE(finished->Relax());

    FuhrmannManager manager(RelaxationSettings(5, 4));
    FuhrmannRemeshing& engine = manager.Engine();
    engine.hardwareThreads = 8;
    *engine.settings.log = [&](const QString& text) {
        // Iterations are numbered from 0, so this line announces the third. The cancel is raised
        // from inside the log call, and no observer is needed for it.
        if (text == QLatin1String("Relaxation: iteration 2"))
            manager.HandleObserverRequest(FuhrmannManager::Cancel, nullptr);
    };
    engine.inputMesh = ToInputMesh(input);
    ASSERT_TRUE(engine.Prepare());
    // Here the relaxation runs as part of Run, which must pass the cancel on by returning false.
    EXPECT_FALSE(engine.Run(1500));
    EXPECT_EQ(engine.state, Canceled);
    EXPECT_FALSE(engine.patchSource);
    ASSERT_EQ(engine.workingMesh.Vertices.size(), finished->workingMesh.Vertices.size());
    for (std::size_t i = 0; i < engine.workingMesh.Vertices.size(); ++i) {
        // Exact equality shows that the interrupted iteration left no partial moves behind and
        // that both runs number their vertices alike.
        const auto& a = engine.workingMesh.Vertices[i];
        const auto& b = finished->workingMesh.Vertices[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
    }
    // Without the closing flip pass, the last moves leave edges to flip.
    int toFlip = 0;
    for (std::size_t e = 0; e < engine.workingMesh.Edges.size(); ++e)
        toFlip += engine.ShouldFlip(static_cast<int>(e)) ? 1 : 0;
    EXPECT_GT(toFlip, 0);
    // The run that finished ended with its flip pass, so no edge of it may still ask for a flip.
    for (std::size_t e = 0; e < finished->workingMesh.Edges.size(); ++e)
        EXPECT_FALSE(finished->ShouldFlip(static_cast<int>(e)));
}

namespace {

// Both figures compare meshes of any size. The smallest angle is at best 60 degrees, and the
// spread is 0 when all edges are equally long.
struct Quality {
    double minAngle = 180.0;
    double lengthSpread = 0.0; // sigma / mu
};

Quality QualityOf(const TriangleSoup& soup)
{
    Quality q;
    std::vector<double> lengths;
    for (const auto& f : soup.faces) {
        Float3 p[3];
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                p[k][a] = soup.vertices[f[k]][a];
        // Visits each corner o with the two edges leaving it. Only lu is stored, so a face adds
        // its three edges once each and an edge between two faces is counted twice. Edges must not
        // have zero length, since c divides by both.
        for (int k = 0; k < 3; ++k) {
            const Float3& o = p[k];
            const Float3& a = p[(k + 1) % 3];
            const Float3& b = p[(k + 2) % 3];
            const Float3 u{a[0] - o[0], a[1] - o[1], a[2] - o[2]}, v{b[0] - o[0], b[1] - o[1], b[2] - o[2]};
            const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const double c = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv);
            // Rounding can take the cosine just past 1 or -1, where acos returns NaN, hence the
            // clamp.
            q.minAngle = std::min(q.minAngle, std::acos(std::max(-1.0, std::min(1.0, c))) * 180.0 / M_PI);
            lengths.push_back(lu);
        }
    }
    double sum = 0.0, squares = 0.0;
    for (double l : lengths) {
        sum += l;
        squares += l * l;
    }
    const double mean = sum / lengths.size();
    // The variance is the mean of the squares less the square of the mean. Lengths 1 and 3 give 5
    // - 4 = 1 and a spread of 1 / 2 = 0.5. For nearly equal lengths rounding can make the
    // difference negative, so it is held at 0 before the root.
    q.lengthSpread = std::sqrt(std::max(0.0, squares / lengths.size() - mean * mean)) / mean;
    return q;
}

} // namespace

TEST(Relaxation, RelaxedSphereStaysOnTheInputAndGainsQuality)
{
    const TriangleSoup input = Icosphere(3);
    const int budget = 3000;
    // With no iterations this is the baseline that the relaxed meshes must improve on.
    FuhrmannRemeshing plain(RelaxationSettings(0, 1));
    plain.inputMesh = ToInputMesh(input);
    ASSERT_TRUE(plain.Prepare());
    ASSERT_TRUE(plain.Run(budget));
    const Quality unrelaxed = QualityOf(SoupOf(plain.workingMesh));
    // Each thread count is held to the same bounds, but the two results are not compared with each
    // other.
    for (std::uint64_t threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        FuhrmannRemeshing engine(RelaxationSettings(5, threads));
        engine.hardwareThreads = 8;
        engine.inputMesh = ToInputMesh(input);
        ASSERT_TRUE(engine.Prepare());
        ASSERT_TRUE(engine.Run(budget));
        const TriangleSoup result = SoupOf(engine.workingMesh);
        EXPECT_EQ(static_cast<int>(result.vertices.size()), budget);
        // A closed sphere has V - E + F = 2: with 3000 vertices that means 8994 edges and 5996
        // faces. A hole or a handle would change the sum.
        EXPECT_EQ(CountTopology(result).euler, 2);
        // The allowance scales with the model: the unit sphere's box has a diagonal of about 3.46,
        // which permits about 3.5e-5.
        EXPECT_LE(MaxDistanceToSurface(result, input, 1), 1e-5 * BoxDiagonal(input));
        const Quality relaxed = QualityOf(result);
        EXPECT_GT(relaxed.minAngle, unrelaxed.minAngle);
        EXPECT_LT(relaxed.lengthSpread, unrelaxed.lengthSpread);
        // Each vertex must still name a face after its moves; a negative index would mean that it
        // lost its place.
        for (const auto& v : engine.workingMesh.Vertices)
            EXPECT_GE(v.position.face, 0);
    }
}

// The pool's threads beyond the ranges compute targets ahead of them; the
// mesh must be the one the ranges give alone, to the bit.
TEST(Relaxation, TargetsComputedAheadLeaveTheRangesResultAsItIs)
{
    constexpr std::uint64_t kWorkers = 3;
    // With no thread to spare, both kinds of run would work alike and the comparison would prove
    // nothing.
    if (vexathread::MeshWorkers().Size() <= static_cast<int>(kWorkers))
        GTEST_SKIP() << "the pool has no thread beyond the ranges";
    const TriangleSoup input = Icosphere(3);
    auto relaxed = [&](bool rangesAlone) {
        // Declared ahead of the engine and kept until the lambda returns, so the cap covers
        // preparing and running as well. It stays null when the other threads may help.
        std::unique_ptr<vexathread::ThreadCap> cap;
        if (rangesAlone)
            cap = std::make_unique<vexathread::ThreadCap>(static_cast<int>(kWorkers));
        FuhrmannRemeshing engine(RelaxationSettings(5, kWorkers));
        // One hardware thread is left to the rest of the machine, so kWorkers + 1 gives exactly
        // kWorkers ranges.
        engine.hardwareThreads = kWorkers + 1;
        engine.inputMesh = ToInputMesh(input);
        EXPECT_TRUE(engine.Prepare());
        EXPECT_TRUE(engine.Run(3000));
        return SoupOf(engine.workingMesh);
    };
    const TriangleSoup alone = relaxed(true);
    // Thread timing differs from run to run, so a single match could be luck.
    for (int run = 0; run < 3; ++run) {
        const TriangleSoup helped = relaxed(false);
        ASSERT_EQ(helped.vertices.size(), alone.vertices.size());
        for (std::size_t i = 0; i < alone.vertices.size(); ++i)
            ASSERT_EQ(0, std::memcmp(helped.vertices[i].data(), alone.vertices[i].data(), sizeof(float) * 3)) << i;
        EXPECT_EQ(helped.faces, alone.faces);
    }
}

// Every vertex index of every iteration adds its increment once, in whatever
// runs the ranges' threads add them: all increments are equal, so the step
// ends on the value of adding them one after another.
TEST(Relaxation, EveryVertexOfEveryIterationAddsItsProgressOnce)
{
    for (std::uint64_t threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        // An odd count makes the ranges uneven: 1501 vertices over four workers give 375, 375, 375
        // and 376.
        auto engine = UnrelaxedEngine(Icosphere(3), 1501, RelaxationSettings(5, threads));
        const int n = static_cast<int>(engine->workingMesh.Vertices.size());
        ASSERT_TRUE(engine->Relax());
        const float increment = 1.0f / (5.0f * static_cast<float>(n));
        // Summed in float step by step instead of being taken as 1, because rounding over
        // thousands of additions can end beside it. The comparison below is exact, so a vertex
        // counted twice or left out would show unless the cap at 1 hides it.
        float expected = 0.0f;
        for (int k = 0; k < 5 * n; ++k)
            expected = std::min(1.0f, expected + increment);
        EXPECT_EQ(engine->stepProgress.load(), expected);
    }
}
