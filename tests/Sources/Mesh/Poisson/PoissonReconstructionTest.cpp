/*
 * Drives the reconstruction with a scripted backend instead of the real solver, so the order of
 * steps, the parameters, the progress and the log lines can be checked exactly. The fixture
 * installs the error sink and restarts the capture before each of its tests, which then read back
 * what was reported. The backend fills the mesh data with a prepared surface, and the entry
 * function copies that into the caller's mesh. Further tests cover the point stream, the vertex
 * reference encoding and the composing of error lines on their own.
 */
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"

#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

#include "tests/Sources/Mesh/Poisson/PoissonTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

using namespace vpoisson;
using vmesh::Float3;

namespace {

// Records the steps it is driven through and hands out a prepared surface.
class FakeBackend final : public PoissonBackend
{
public:
    // Names of the steps in call order. A step adds its name before doing anything else, so one
    // that throws is still listed.
    std::vector<std::string> calls;
    std::vector<std::array<float, 6>> streamed;
    int bsplineDepth = 0, treeMaxDepth = 0, treeMinDepth = 0, kernelDepth = 0, adaptiveExponent = 0;
    float samplesPerNode = 0, scale = 0, pointWeight = 0;
    int isoDivide = 0, solverDivide = 0, minIters = 0, maxSolveDepth = 0, fixedIters = 0;
    // Each flag starts as the opposite of what the entry is expected to pass, so a value that
    // never arrives fails the test.
    bool addBarycenter = false, polygonMesh = true, fullDepth = true, nonLinear = false;
    // Thrown by Solve when set, as the solver throws its faults.
    std::function<void()> solveFault;

    // The surface to hand out. Polygons refer to the two vertex lists separately, each reference
    // holding an index and whether it is in core.
    std::vector<PVertex<float>> inCore, outOfCore;
    std::vector<std::vector<VertexRef>> polygons;

    void SetAllocator(int blockSize) override { calls.push_back("allocator " + std::to_string(blockSize)); }
    void SetBSplineData(int depth, int) override
    {
        calls.push_back("bspline");
        bsplineDepth = depth;
    }
    // Reads the whole stream, as building a tree would, and returns the number of points that came
    // through the stream's filter.
    int SetTree(PointStream<float>& stream, int maxDepth, int minDepth, int kernel, float samples, float scaleFactor,
                bool, float weight, int exponent) override
    {
        calls.push_back("tree");
        treeMaxDepth = maxDepth;
        treeMinDepth = minDepth;
        kernelDepth = kernel;
        samplesPerNode = samples;
        scale = scaleFactor;
        pointWeight = weight;
        adaptiveExponent = exponent;
        std::array<float, 6> point;
        // Rewinds first so that the count does not depend on earlier reads. Each entry holds the
        // position in its first three floats and the normal in the last three.
        stream.Reset();
        while (stream.NextPoint(point.data(), point.data() + 3))
            streamed.push_back(point);
        return int(streamed.size());
    }
    void ClipTree() override { calls.push_back("clip"); }
    void Finalize(int divide) override
    {
        calls.push_back("finalize");
        isoDivide = divide;
    }
    void SetLaplacianConstraints() override { calls.push_back("constraints"); }
    void Solve(int divide, bool, int iters, double, int solveDepth, int fixed) override
    {
        calls.push_back("solve");
        // Thrown before the parameters are stored, and after the step has been recorded.
        if (solveFault)
            solveFault();
        solverDivide = divide;
        minIters = iters;
        maxSolveDepth = solveDepth;
        fixedIters = fixed;
    }
    float GetIsoValue() override
    {
        calls.push_back("iso");
        return 0.5f;
    }
    void ExtractIsoSurface(float, int, CoredMeshData<PVertex<float>>& mesh, bool fullDepthIso, bool nonLinearFit,
                           bool barycenter, bool polygons_) override
    {
        calls.push_back("extract");
        fullDepth = fullDepthIso;
        nonLinear = nonLinearFit;
        addBarycenter = barycenter;
        polygonMesh = polygons_;
        // In-core points are set as a whole, while out-of-core points are added one by one; their
        // order of adding gives the indices the polygons use.
        mesh.inCorePoints = inCore;
        for (const PVertex<float>& v : outOfCore)
            mesh.AddOutOfCorePoint(v);
        for (const std::vector<VertexRef>& polygon : polygons)
            mesh.AddPolygon(polygon);
    }
    void Release() override { calls.push_back("release"); }
};

PVertex<float> Vertex(float x, float y, float z)
{
    PVertex<float> v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    return v;
}

// Three points in the plane z = 0 with unit normals along z, all of them usable, so the stream
// drops none.
std::vector<OrientedPoint> SomePoints()
{
    return {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}};
}

class PoissonReconstructionTest : public ::testing::Test
{
protected:
    // The sink has to be in place before a test runs, or the messages would not reach the capture.
    void SetUp() override
    {
        vmesh::InstallMeshErrorSink();
        poissontest::StartCapture();
    }

    // Returns a copy made under the lock, so the test can go through it without holding the mutex.
    std::vector<std::pair<int, std::string>> Progress()
    {
        std::lock_guard<std::mutex> lock(poissontest::Captured().mutex);
        return poissontest::Captured().progress;
    }
    std::vector<std::pair<std::string, bool>> Lines()
    {
        std::lock_guard<std::mutex> lock(poissontest::Captured().mutex);
        return poissontest::Captured().lines;
    }
};

} // namespace

TEST_F(PoissonReconstructionTest, EntryCopiesTheSurfaceWithOutOfCoreVerticesAfterInCoreOnes)
{
    FakeBackend backend;
    backend.inCore = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)};
    backend.outOfCore = {Vertex(0, 0, 1), Vertex(1, 1, 1)};
    // Out-of-core point 0 becomes vertex 3; the fourth entry is dropped.
    backend.polygons = {{{0, true}, {1, true}, {0, false}}, {{1, false}, {2, true}, {0, true}, {1, true}}};

    OrbMesh mesh;
    // Out-of-core vertices are numbered after the three in-core ones: point 0 becomes 3 and point
    // 1 becomes 4. The second polygon therefore starts 4, 2, 0, and its last entry, vertex 1, is
    // left out.
    ReconstructPoissonMesh(SomePoints(), mesh, 9, 6, 1.0f, backend);

    ASSERT_EQ(mesh.Vertices().size(), 5u);
    ASSERT_EQ(mesh.Faces().size(), 2u);
    EXPECT_EQ(mesh.Positions()[3], (Float3{0, 0, 1}));
    EXPECT_EQ(mesh.Positions()[4], (Float3{1, 1, 1}));
    const OrbMesh::Face& first = mesh.Faces()[0];
    const OrbMesh::Face& second = mesh.Faces()[1];
    EXPECT_EQ(first.corner[0], 0);
    EXPECT_EQ(first.corner[1], 1);
    EXPECT_EQ(first.corner[2], 3);
    EXPECT_EQ(first.tag, -1);
    EXPECT_EQ(second.corner[0], 4);
    EXPECT_EQ(second.corner[1], 2);
    EXPECT_EQ(second.corner[2], 0);
    for (size_t v = 0; v < mesh.Vertices().size(); ++v) {
        // The backend supplies no texture coordinates, hence -1. It supplies no normals either, so
        // those found here were computed from the faces.
        EXPECT_EQ(mesh.Vertices()[v].texCoord, -1);
        EXPECT_NEAR(vmesh::Length(mesh.Normals()[size_t(mesh.Vertices()[v].normal)]), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(mesh.IsBoundingBoxValid());

    // Steps 3 to 52 are reported by the reconstruction run; 1, 2 and those from 90 on come from
    // the entry around it. Step 4 appears because the tree is clipped.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Prepare points"}, {2, "Calculating"},      {3, "Pre-processing"},   {4, "Pre-processing"},
        {5, "Pre-processing"}, {6, "Pre-processing"},   {50, "Making mesh"},     {52, "Making mesh"},
        {90, "Preparing mesh"}, {92, "Update Bounding"}, {95, "Recalculate Normals"}, {100, "Done"}};
    EXPECT_EQ(Progress(), expected);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(std::string("Successfully created a mesh of 5 vert and 2 faces"), false));
    EXPECT_EQ(lines[1], std::make_pair(std::string("Done"), false));
}

TEST_F(PoissonReconstructionTest, EntryRunsTheStepsWithItsFixedRecord)
{
    FakeBackend backend;
    OrbMesh mesh;
    // The 9, 6 and 2.0 passed here turn up below as tree depth, solver divide and samples per
    // node. The other values are set by the entry itself, so changing one of them there has to be
    // matched here.
    ReconstructPoissonMesh(SomePoints(), mesh, 9, 6, 2.0f, backend);

    const std::vector<std::string> steps = {"allocator 4096", "bspline", "tree",    "clip",    "finalize",
                                            "constraints",    "solve",   "iso",     "extract", "release"};
    EXPECT_EQ(backend.calls, steps);
    // Equal to the tree depth, so the entry does not use the zero boundary, which would add one
    // level.
    EXPECT_EQ(backend.bsplineDepth, 9);
    EXPECT_EQ(backend.treeMaxDepth, 9);
    EXPECT_EQ(backend.treeMinDepth, 5);
    EXPECT_EQ(backend.kernelDepth, 7);
    EXPECT_EQ(backend.samplesPerNode, 2.0f);
    EXPECT_EQ(backend.scale, 1.25f);
    EXPECT_EQ(backend.pointWeight, 4.0f);
    EXPECT_EQ(backend.adaptiveExponent, 1);
    EXPECT_EQ(backend.isoDivide, 8);
    EXPECT_EQ(backend.solverDivide, 6);
    EXPECT_EQ(backend.minIters, 24);
    // The solve depth follows the tree depth of 9 passed in.
    EXPECT_EQ(backend.maxSolveDepth, 9);
    EXPECT_EQ(backend.fixedIters, -1);
    EXPECT_FALSE(backend.fullDepth);
    EXPECT_TRUE(backend.nonLinear);
    EXPECT_TRUE(backend.addBarycenter);
    EXPECT_FALSE(backend.polygonMesh);
    EXPECT_EQ(backend.streamed.size(), 3u);
    // No surface was prepared, so the steps run to the end and the mesh still gets no vertices.
    EXPECT_TRUE(mesh.Vertices().empty());
}

TEST_F(PoissonReconstructionTest, WithoutPruningThereIsNoProgressFourAndNoClip)
{
    FakeBackend backend;
    PoissonParams params;
    params.NoClipTree = true;
    params.BoundaryType = 0; // a zero boundary sets the splines up one level deeper
    RecPointCloudStream stream(SomePoints().data(), 3);
    CoredVectorMeshData<PVertex<float>> meshData;
    // Filled with values the run must overwrite: it has to hand back a zero centre and a scale of
    // 1, and the backend is never given either variable.
    float centre[3] = {1, 2, 3};
    float scale = 7.0f;
    EXPECT_EQ(RunPoissonReconstruction(params, stream, meshData, centre, scale, backend), 1);
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "clip"), 0);
    // The parameters leave the depth at its default of 8, and the zero boundary adds one.
    EXPECT_EQ(backend.bsplineDepth, 9);
    std::vector<int> percents;
    for (const auto& step : Progress())
        percents.push_back(step.first);
    // Starts at 3 because the run is called directly, without the entry's own steps, and misses 4
    // because nothing is clipped.
    EXPECT_EQ(percents, (std::vector<int>{3, 5, 6, 50, 52}));
    EXPECT_EQ(centre[0], 0.0f);
    EXPECT_EQ(centre[2], 0.0f);
    EXPECT_EQ(scale, 1.0f);
}

TEST_F(PoissonReconstructionTest, KernelDeeperThanTheTreeLogsTheErrorAndReconstructsNothing)
{
    FakeBackend backend;
    // A prepared point that must not reach the mesh data: it would show that extraction had run
    // despite the error.
    backend.inCore = {Vertex(0, 0, 0)};
    PoissonParams params;
    params.KernelDepth = 9;
    RecPointCloudStream stream(SomePoints().data(), 3);
    CoredVectorMeshData<PVertex<float>> meshData;
    float centre[3];
    float scale;
    // The result is 1, as for a completed run; the failure shows in the log line and in the empty
    // mesh data.
    EXPECT_EQ(RunPoissonReconstruction(params, stream, meshData, centre, scale, backend), 1);
    // The depths are compared after the splines are set up and before the tree is built, and the
    // backend is still released on this early way out.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"allocator 4096", "bspline", "release"}));
    EXPECT_TRUE(meshData.inCorePoints.empty());
    EXPECT_EQ(meshData.OutOfCorePointCount(), 0);
    EXPECT_EQ(meshData.PolygonCount(), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "ERROR: KernelDepth can't be greater than Depth: 9 <= 8");
    EXPECT_TRUE(lines[0].second);
}

TEST_F(PoissonReconstructionTest, SolveDepthBelowOneBecomesTheTreeDepth)
{
    const struct
    {
        int given;
        int solved;
    } cases[] = {{0, 8}, {-3, 8}, {1, 1}, {6, 6}};
    // The default tree depth is 8, so 0 and -3 both become 8, while 1 and 6 are kept as given.
    for (const auto& c : cases) {
        FakeBackend backend;
        // Made afresh for each case because the run writes the resolved depth back into it, as the
        // last check expects.
        PoissonParams params;
        params.MaxSolveDepth = c.given;
        RecPointCloudStream stream(SomePoints().data(), 3);
        CoredVectorMeshData<PVertex<float>> meshData;
        float centre[3];
        float scale;
        RunPoissonReconstruction(params, stream, meshData, centre, scale, backend);
        EXPECT_EQ(backend.maxSolveDepth, c.solved) << c.given;
        EXPECT_EQ(params.MaxSolveDepth, c.solved) << c.given;
    }
}

TEST_F(PoissonReconstructionTest, StreamNormalisesNormalsAndDropsUnusablePoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Kept are the first two points and the last. Dropped are the zero normal, the NaN position,
    // the NaN normal and the infinite position.
    const std::vector<OrientedPoint> points = {
        {{1, 2, 3}, {0, 0, 3}},     {{4, 5, 6}, {0.3f, 0.4f, 0}}, {{0, 0, 0}, {0, 0, 0}},
        {{nan, 0, 0}, {0, 0, 1}},   {{0, 0, 0}, {nan, 0, 1}},     {{inf, 0, 0}, {0, 1, 0}},
        {{7, 8, 9}, {-1e-15f, 0, 0}}};
    RecPointCloudStream stream(points.data(), points.size());
    EXPECT_EQ(stream.Count(), 3u);
    EXPECT_EQ(stream.Dropped(), 4u);

    float p[3], n[3];
    ASSERT_TRUE(stream.NextPoint(p, n));
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(n[2], 1.0f);
    ASSERT_TRUE(stream.NextPoint(p, n));
    // The length of (0.3, 0.4, 0) is 0.5, so the normal becomes (0.6, 0.8, 0).
    EXPECT_NEAR(n[0], 0.6f, 1e-6f);
    EXPECT_NEAR(n[1], 0.8f, 1e-6f);
    ASSERT_TRUE(stream.NextPoint(p, n));
    EXPECT_EQ(p[0], 7.0f);
    // A normal of length 1e-15 still has a direction and is scaled up to -1. A cut-off at some
    // small length would lose this point.
    EXPECT_NEAR(n[0], -1.0f, 1e-6f);
    const float before[3] = {p[0], p[1], p[2]};
    EXPECT_FALSE(stream.NextPoint(p, n));
    EXPECT_EQ(p[0], before[0]); // nothing written at the end
    // Reading can start over after the end has been reached, and begins again at the first kept
    // point.
    stream.Reset();
    ASSERT_TRUE(stream.NextPoint(p, n));
    EXPECT_EQ(p[0], 1.0f);
}

TEST_F(PoissonReconstructionTest, EmptyInputAndSolverFailureLeaveTheMeshAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        FakeBackend backend;
        OrbMesh mesh;
        // The single point is dropped for its NaN normal, which leaves the stream empty. The
        // backend is then not touched at all, yet progress still ends at 100.
        ReconstructPoissonMesh({{{0, 0, 0}, {nan, nan, nan}}}, mesh, 8, 8, 1.0f, backend);
        EXPECT_TRUE(backend.calls.empty());
        EXPECT_TRUE(mesh.Vertices().empty());
        const auto lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::make_pair(std::string("ERROR: No oriented points to build a surface from"), true));
        EXPECT_EQ(Progress().back(), std::make_pair(100, std::string("Done")));
    }
    // Only running out of memory is reported as such; any other fault keeps
    // its own words.
    const struct {
        // The fault thrown inside Solve and the first log line it must lead to. The last one
        // throws an int, which has no message to append.
        std::function<void()> fault;
        std::string line;
    } faults[] = {
        {[] { throw std::bad_alloc(); }, "ERROR: Not enough memory for the surface reconstruction"},
        {[] { throw std::runtime_error("matrix is singular"); },
         "ERROR: The surface reconstruction failed: matrix is singular"},
        {[] { throw 7; }, "ERROR: The surface reconstruction failed"},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.line);
        // SetUp runs once per test, not per case, so without this the first line would still be
        // that of the preceding fault.
        poissontest::StartCapture();
        FakeBackend backend;
        backend.solveFault = c.fault;
        backend.inCore = {Vertex(0, 0, 0)};
        OrbMesh mesh;
        ReconstructPoissonMesh(SomePoints(), mesh, 8, 8, 1.0f, backend);
        // The backend is released even when Solve throws, and the exception does not leave the
        // entry function.
        EXPECT_EQ(backend.calls.back(), "release");
        EXPECT_TRUE(mesh.Vertices().empty());
        const auto lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::make_pair(c.line, true));
    }
}

TEST(CoredVectorMeshDataTest, ReferencesRoundTripThroughTheComplementEncoding)
{
    CoredVectorMeshData<PVertex<float>> data;
    // Adding returns the index of the new point, which is the number polygons use to refer to it.
    EXPECT_EQ(data.AddOutOfCorePoint(Vertex(1, 2, 3)), 0);
    EXPECT_EQ(data.AddOutOfCorePoint(Vertex(4, 5, 6)), 1);
    // Index 0 out of core is the delicate case: negation would leave it equal to in-core 0,
    // whereas the complement of 0 is -1 and stays distinct.
    EXPECT_EQ(data.AddPolygon({{0, false}, {7, true}, {1, false}}), 0);
    EXPECT_EQ(data.PolygonCount(), 1);
    EXPECT_EQ(data.OutOfCorePointCount(), 2);

    std::vector<VertexRef> polygon;
    ASSERT_EQ(data.NextPolygon(polygon), 1);
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_FALSE(polygon[0].inCore);
    EXPECT_EQ(polygon[0].index, 0);
    EXPECT_TRUE(polygon[1].inCore);
    EXPECT_EQ(polygon[1].index, 7);
    EXPECT_EQ(polygon[2].index, 1);
    // Returns 1 for each polygon delivered and 0 once there are no more.
    EXPECT_EQ(data.NextPolygon(polygon), 0);

    PVertex<float> v;
    // Points are read through a position of their own: having gone through the polygons does not
    // move it, so the second read gives the second point.
    ASSERT_EQ(data.NextOutOfCorePoint(v), 1);
    ASSERT_EQ(data.NextOutOfCorePoint(v), 1);
    EXPECT_EQ(v.position[0], 4.0f);
    EXPECT_EQ(data.NextOutOfCorePoint(v), 0);
    data.ResetIterator();
    ASSERT_EQ(data.NextOutOfCorePoint(v), 1);
    EXPECT_EQ(v.position[0], 1.0f);
}

TEST(MeshErrorNumbersTest, NumbersFillTheirPlaceholdersInOrder)
{
    EXPECT_EQ(vmesh::ComposeMeshErrorLine("depth %d <= %d", 9, 8), "ERROR: depth 9 <= 8");
    // Numbers without a placeholder are ignored, and the prefix is added in either case.
    EXPECT_EQ(vmesh::ComposeMeshErrorLine("only %d", 1, 2), "ERROR: only 1");
    EXPECT_EQ(vmesh::ComposeMeshErrorLine("none", 1, 2), "ERROR: none");
    // Numbered placeholders pick their number by position, so a translation may swap them: with 3
    // and 4 the text begins with 4. Plain %d placeholders are filled in order here as well.
    EXPECT_EQ(vmesh::TranslatedMeshErrorLine("%2 after %1", 3, 4).toStdString(), "ERROR: 4 after 3");
    EXPECT_EQ(vmesh::TranslatedMeshErrorLine("%d and %d", -1, 20).toStdString(), "ERROR: -1 and 20");
}
