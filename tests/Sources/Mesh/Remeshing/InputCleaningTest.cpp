/*
 * Checks which faces and vertices the cleaning of an input mesh removes, which progress values it
 * reports, and whether topology can be built afterwards. Each case turns a triangle soup into an
 * input mesh, cleans it directly or through the engine, and compares the result with the soup or
 * an earlier copy.
 */
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"
#include "tests/Sources/Mesh/Remeshing/NonManifoldFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

using Triangle = std::array<float, 9>;

// Faces by their corner coordinates, so that the compaction's reordering of
// vertices and faces does not matter.
std::multiset<Triangle> FaceShapes(const RemeshingInputMesh& mesh)
{
    // A multiset, so two faces with the same corners count twice. Corner order is part of the key:
    // a face whose corners were rotated would no longer match.
    std::multiset<Triangle> shapes;
    for (const auto& f : mesh.Faces) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
            const auto& v = mesh.Vertices[f.vertex[k]];
            t[3 * k] = v.x;
            t[3 * k + 1] = v.y;
            t[3 * k + 2] = v.z;
        }
        shapes.insert(t);
    }
    return shapes;
}

std::multiset<Triangle> ShapesOf(const TriangleSoup& soup, const std::vector<int>& keep)
{
    // The conversion keeps face order, so the indices in keep address all.Faces directly. The
    // vertices stay complete, which keeps the corner indices of the chosen faces valid.
    RemeshingInputMesh all = ToInputMesh(soup);
    RemeshingInputMesh kept = all;
    kept.Faces.clear();
    for (int f : keep)
        kept.Faces.push_back(all.Faces[f]);
    return FaceShapes(kept);
}

TEST(InputCleaningTest, AClosedSurfaceKeepsEveryFaceAndReportsBothHalves)
{
    const TriangleSoup sphere = Icosphere(1);
    RemeshingInputMesh mesh = ToInputMesh(sphere);
    std::vector<float> reports;
    mesh.Clean([&](float x) { reports.push_back(x); });

    EXPECT_EQ(mesh.Faces.size(), sphere.faces.size());
    EXPECT_EQ(mesh.Vertices.size(), sphere.vertices.size());
    const std::size_t n = 3 * sphere.faces.size();
    // The first half reports k / n for k = 1 to n - 1, scaled to 0.5, and four fixed values
    // follow. With 80 faces, n is 240, 243 reports arrive and the 120th is 0.25.
    ASSERT_EQ(reports.size(), n - 1 + 4);
    for (std::size_t k = 1; k < n; ++k)
        EXPECT_FLOAT_EQ(reports[k - 1], 0.5f * float(k) / float(n));
    EXPECT_FLOAT_EQ(reports[n - 1], 0.725f);
    EXPECT_FLOAT_EQ(reports[n], 0.8f);
    EXPECT_FLOAT_EQ(reports[n + 1], 0.85f);
    EXPECT_FLOAT_EQ(reports[n + 2], 1.0f);
    // Cleaning leaves no adjacency behind; BuildTopology has to run afterwards.
    EXPECT_TRUE(mesh.Edges.empty());
    EXPECT_TRUE(mesh.FaceEdges.empty());
    EXPECT_TRUE(mesh.BuildTopology(true));
}

TEST(InputCleaningTest, DeletesExactlyTheFacesThatBreakTheManifold)
{
    for (const auto& c : NonManifoldCases()) {
        SCOPED_TRACE(c.name);
        RemeshingInputMesh mesh = ToInputMesh(c.soup);
        mesh.Clean(nullptr);
        EXPECT_EQ(FaceShapes(mesh), ShapesOf(c.soup, c.keptFaces));
        EXPECT_EQ(mesh.Vertices.size(), c.soup.vertices.size() - c.deletedVertices);
        EXPECT_TRUE(mesh.BuildTopology(true));
    }
}

TEST(InputCleaningTest, AFaceThatRepeatsAVertexStopsCleaningAndThePreparationRefusesTheMesh)
{
    // Three faces on one edge and a bow tie, plus the face (3, 3, 5).
    TriangleSoup soup = WithVertices(8, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}, {5, 6, 7}, {3, 3, 5}});
    RemeshingInputMesh mesh = ToInputMesh(soup);
    const RemeshingInputMesh before = mesh;
    FuhrmannRemeshing engine;
    engine.inputMesh = mesh;
    engine.Clean();
    // The step still counts as finished although cleaning gave up, so only the failing
    // BuildTopology below reveals the bad mesh.
    EXPECT_EQ(engine.state, 1);
    EXPECT_EQ(engine.currentStep.load(), 1);
    EXPECT_EQ(engine.stepProgress.load(), 1.0f);
    // Nothing may be half cleaned: even the surplus faces on edge 0-1 stay. The assertion also
    // guards the indexing in the loop.
    ASSERT_EQ(engine.inputMesh.Faces.size(), before.Faces.size());
    for (std::size_t f = 0; f < before.Faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(engine.inputMesh.Faces[f].vertex[k], before.Faces[f].vertex[k]);
    EXPECT_EQ(engine.inputMesh.Vertices.size(), before.Vertices.size());
    EXPECT_FALSE(engine.inputMesh.BuildTopology(true));
}

TEST(InputCleaningTest, AnEmptyMeshReportsNothing)
{
    for (const TriangleSoup& soup : {TriangleSoup{}, VerticesOnly()}) {
        RemeshingInputMesh mesh = ToInputMesh(soup);
        int reports = 0;
        mesh.Clean([&](float) { ++reports; });
        EXPECT_EQ(reports, 0);
        // Without faces, vertices that no face uses are kept.
        EXPECT_EQ(mesh.Vertices.size(), soup.vertices.size());
    }
}

} // namespace
