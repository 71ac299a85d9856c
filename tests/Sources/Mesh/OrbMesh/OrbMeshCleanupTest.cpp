/*
 * Runs hand-built meshes, and one large random one, through OrbMesh's whole Cleanup and through
 * its separate merge, remove, remap and compact steps, then checks the arrays and deletion marks
 * they leave. Faces refer to vertex records by index, and records refer to positions, normals and
 * texture coordinates the same way, so a step that shortens or reorders one array has to renumber
 * the array that points into it. A reference that loses its target shows up as -1 or as a deletion
 * mark. IsClean and CheckConsistency are tested in both directions, on sound meshes and on meshes
 * with one defect added. The expected counts and indices rely on the order in which the meshes are
 * filled.
 */
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>

using meshtest::AddLooseTriangle;
using meshtest::ErrorCapture;
using vmesh::Float2;
using vmesh::Float3;

namespace {

const OrbMesh::ProgressCallback kNoProgress = [](float) {};

// Equal neighbours fail as well as falling ones, so one pass proves both that an array is sorted
// and that it holds no duplicates. Arrays of no or one element pass.
template <typename T, typename Less>
bool StrictlyIncreasing(const std::vector<T>& values, Less less)
{
    for (size_t i = 1; i < values.size(); ++i) {
        if (!less(values[i - 1], values[i]))
            return false;
    }
    return true;
}

bool PositionLess(const Float3& a, const Float3& b)
{
    return meshtest::LessPoint(a, b);
}

bool TexCoordLess(const Float2& a, const Float2& b)
{
    return a.u != b.u ? a.u < b.u : a.v < b.v;
}

// The extra field takes part in the order: two records that differ only there are distinct and may
// stand side by side after a cleanup.
bool VertexLess(const OrbMesh::Vertex& a, const OrbMesh::Vertex& b)
{
    return std::make_tuple(a.position, a.normal, a.texCoord, a.extra) <
           std::make_tuple(b.position, b.normal, b.texCoord, b.extra);
}

// Corners are compared as stored, without rotating them, so (0, 1, 2) and (1, 2, 0) are different
// faces. The tag decides last.
bool FaceLess(const OrbMesh::Face& a, const OrbMesh::Face& b)
{
    return std::make_tuple(a.corner[0], a.corner[1], a.corner[2], a.tag) <
           std::make_tuple(b.corner[0], b.corner[1], b.corner[2], b.tag);
}

// Compares the stored arrays but not the deletion marks, so a mesh with a face marked deleted
// still equals its unmarked twin. Arrays of different lengths compare unequal.
bool SameArrays(const OrbMesh& a, const OrbMesh& b)
{
    const auto sameVertex = [](const OrbMesh::Vertex& x, const OrbMesh::Vertex& y) {
        return x.position == y.position && x.normal == y.normal && x.texCoord == y.texCoord && x.extra == y.extra;
    };
    const auto sameFace = [](const OrbMesh::Face& x, const OrbMesh::Face& y) {
        return std::equal(x.corner, x.corner + 3, y.corner) && x.tag == y.tag;
    };
    return a.Positions() == b.Positions() && a.Normals() == b.Normals() && a.TexCoords() == b.TexCoords()
        && std::equal(a.Vertices().begin(), a.Vertices().end(), b.Vertices().begin(), b.Vertices().end(), sameVertex)
        && std::equal(a.Faces().begin(), a.Faces().end(), b.Faces().begin(), b.Faces().end(), sameFace);
}

} // namespace

// The 4 by 4 grid has 32 triangles over 5 x 5 = 25 points, and these are the counts cleanup must
// come back to.
TEST(OrbMeshCleanup, KeepsTheSurfaceWhileCompactingALooseGrid)
{
    // A grid as a file reader makes it: every triangle with its own
    // records and positions, plus the defects cleanup removes.
    OrbMesh mesh = meshtest::MakeGrid(4, false);
    // Taken before the defects go in, so it is the surface that must remain once they are removed.
    const std::vector<meshtest::Triangle> surface = meshtest::Surface(mesh);
    // The two equal corners are separate positions in separate records. The face can be recognised
    // as degenerate by its indices only after equal positions have been merged.
    AddLooseTriangle(mesh, {9, 9, 9}, {9, 8, 9}, {9, 9, 9});           // degenerate: corners 0 and 2
    const int32_t deleted = AddLooseTriangle(mesh, {7, 7, 7}, {8, 7, 7}, {7, 8, 7});
    mesh.MarkFaceDeleted(deleted);
    mesh.AddFace(0, 1, 2, -1); // an exact duplicate of face 0
    mesh.AddVertex({50, 50, 50}, {1, 0, 0}, {0.25f, 0.75f}, -1); // used by nothing

    std::vector<float> progress;
    mesh.Cleanup([&progress](float p) { progress.push_back(p); });

    EXPECT_TRUE(meshtest::SameSurface(meshtest::Surface(mesh), surface));
    EXPECT_EQ(mesh.Faces().size(), 32u);
    EXPECT_EQ(mesh.Positions().size(), 25u) << "grid points merged";
    EXPECT_EQ(mesh.Normals().size(), 1u) << "every corner had normal (0, 0, 1)";
    EXPECT_EQ(mesh.TexCoords().size(), 25u);
    EXPECT_EQ(mesh.Vertices().size(), 25u);
    EXPECT_TRUE(StrictlyIncreasing(mesh.Positions(), PositionLess));
    EXPECT_TRUE(StrictlyIncreasing(mesh.TexCoords(), TexCoordLess));
    EXPECT_TRUE(StrictlyIncreasing(mesh.Vertices(), VertexLess));
    EXPECT_TRUE(StrictlyIncreasing(mesh.Faces(), FaceLess));
    EXPECT_EQ(mesh.LiveFaceCount(), mesh.Faces().size());
    for (size_t v = 0; v < mesh.Vertices().size(); ++v)
        EXPECT_FALSE(mesh.IsVertexDeleted(v));
    // Face numbers change in a cleanup, so no earlier adjacency may still count as valid.
    // UpdateTopology has to run before the components are asked for below.
    EXPECT_FALSE(mesh.IsFaceFaceValid());

    // The fractions are compared exactly and in order. A stage added to, dropped from or moved
    // within Cleanup fails here even when the resulting mesh is right.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.07f, 0.15f, 0.23f, 0.31f, 0.36f, 0.46f, 0.54f, 0.62f, 0.69f,
                                            0.77f, 0.85f, 0.92f, 1.0f}));

    // The capture has to exist before the check runs, because the check reports its findings as
    // error lines as well as by its result.
    ErrorCapture errors;
    EXPECT_TRUE(mesh.CheckConsistency());
    EXPECT_TRUE(errors.lines.empty());

    // The cleaned grid is one connected, manifold sheet.
    mesh.UpdateTopology();
    const std::vector<OrbMesh::Component> components = mesh.ConnectedComponents();
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].faceCount, 32);
}

// Ties IsClean to Cleanup from both sides: where it says true, a further Cleanup changes nothing,
// and where it says false, Cleanup changes some array.
TEST(OrbMeshCleanup, IsCleanWhereCleanupWouldChangeNoArray)
{
    OrbMesh clean = meshtest::MakeGrid(4, false);
    AddLooseTriangle(clean, {9, 9, 9}, {9, 8, 9}, {9, 9, 9});
    clean.AddFace(0, 1, 2, -1);
    clean.AddVertex({50, 50, 50}, {1, 0, 0}, {0.25f, 0.75f}, -1);
    EXPECT_FALSE(clean.IsClean());
    clean.Cleanup(kNoProgress);
    ASSERT_TRUE(clean.IsClean()) << "what Cleanup leaves is clean";
    // A second Cleanup on a copy must return the same arrays, order included, so what Cleanup
    // leaves is a fixed point.
    OrbMesh again;
    again.CopyFrom(clean);
    again.Cleanup(kNoProgress);
    EXPECT_TRUE(SameArrays(again, clean));

    // Each defect is one Cleanup would mend; IsClean sees it.
    const OrbMesh::Face first = clean.Faces()[0], second = clean.Faces()[1];
    // Every entry spoils a clean mesh in one way. Swapping the first two faces leaves nothing
    // unused or repeated, so only a check of the order can find it. The clean mesh has one normal,
    // so the last entry sets index 1, the first past the end.
    const struct
    {
        const char* defect;
        std::function<void(OrbMesh&)> make;
    } cases[] = {
        {"a deleted face", [](OrbMesh& m) { m.MarkFaceDeleted(3); }},
        {"a degenerate face", [first](OrbMesh& m) { m.AddFace(first.corner[0], first.corner[0], first.corner[1], -1); }},
        {"a duplicate face", [first](OrbMesh& m) { m.AddFace(first.corner[0], first.corner[1], first.corner[2], first.tag); }},
        {"faces out of order", [first, second](OrbMesh& m) { m.SetFace(0, second); m.SetFace(1, first); }},
        {"an unused record", [](OrbMesh& m) { m.AddVertexRecord(0, -1, -1, 7); }},
        {"an unused position", [](OrbMesh& m) { m.AddPosition({40, 40, 40}); }},
        {"an unused normal", [](OrbMesh& m) { m.AddNormal({0, 1, 0}); }},
        {"an unused texture coordinate", [](OrbMesh& m) { m.AddTexCoord(0.9f, 0.9f); }},
        {"a normal past its array", [](OrbMesh& m) { m.SetVertexNormal(0, static_cast<int32_t>(m.Normals().size())); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the defects from adding up.
        OrbMesh mesh;
        mesh.CopyFrom(clean);
        c.make(mesh);
        EXPECT_FALSE(mesh.IsClean()) << c.defect;
        // Shows that the defect is real: Cleanup must alter the arrays, or IsClean would have been
        // too strict in rejecting the mesh.
        OrbMesh cleaned;
        cleaned.CopyFrom(mesh);
        cleaned.Cleanup(kNoProgress);
        EXPECT_FALSE(SameArrays(cleaned, mesh)) << c.defect << ": Cleanup changes it";
    }
}

// Unused attributes have to be dropped after degenerate faces are. In the other order, the removed
// face would leave behind a fourth position and a second normal.
TEST(OrbMeshCleanup, DegenerateFaceTakesItsOwnAttributesAlong)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Corners 0 and 2 coincide; (3, 3, 3) and its texture coordinate are
    // used by nothing else.
    mesh.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0}, -1);
    mesh.AddVertex({3, 3, 3}, {0, 1, 0}, {0.3f, 0.3f}, -1);
    mesh.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0}, -1);
    // The loose triangle took records 0 to 2, so this face uses the three added above. Records 3
    // and 5 are different indices with equal contents.
    mesh.AddFace(3, 4, 5, -1);

    mesh.Cleanup(kNoProgress);
    ASSERT_EQ(mesh.Faces().size(), 1u);
    EXPECT_EQ(mesh.Positions().size(), 3u);
    EXPECT_EQ(mesh.Normals().size(), 1u);
    EXPECT_EQ(mesh.TexCoords().size(), 3u);
    for (const Float3& p : mesh.Positions())
        EXPECT_FALSE(p == (Float3{3, 3, 3}));
}

TEST(OrbMeshCleanup, AllFacesDeletedLeavesEverythingEmpty)
{
    OrbMesh mesh = meshtest::MakeGrid(2, true);
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        mesh.MarkFaceDeleted(f);
    // The callback is default-constructed, with no function behind it, and Cleanup must still run
    // to its end.
    mesh.Cleanup(OrbMesh::ProgressCallback()); // no progress wanted
    EXPECT_TRUE(mesh.Positions().empty());
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.TexCoords().empty());
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Faces().empty());
}

TEST(OrbMeshCleanup, SignedZerosMergeAndNaNsNever)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OrbMesh mesh;
    mesh.AddPosition({0.0f, 1, 2});
    mesh.AddPosition({-0.0f, 1, 2});
    mesh.AddPosition({nan, 0, 0});
    mesh.AddPosition({nan, 0, 0});
    mesh.AddPosition({5, 5, 5});
    // Record p uses position p, so the records show below which positions were merged.
    for (int32_t p = 0; p < 5; ++p)
        mesh.AddVertexRecord(p, -1, -1, -1);

    mesh.MergeDuplicatePositions();
    // Five become four: the two zeros compare equal and merge, while a NaN equals nothing, not
    // even another NaN with the same bits.
    EXPECT_EQ(mesh.Positions().size(), 4u);
    EXPECT_EQ(mesh.Vertices()[0].position, mesh.Vertices()[1].position);
    EXPECT_NE(mesh.Vertices()[2].position, mesh.Vertices()[3].position);
    EXPECT_FALSE(mesh.IsPositionFaceValid());
}

TEST(OrbMeshCleanup, MergeDuplicateVerticesComparesAllFourFields)
{
    OrbMesh mesh;
    // No positions, normals or coordinates are stored at all. The merge has to work on the index
    // fields alone and must not look up what they point to.
    mesh.AddVertexRecord(3, 1, 0, -1);
    mesh.AddVertexRecord(3, 1, 0, 7);
    mesh.AddVertexRecord(3, 1, 0, -1);
    mesh.AddVertexRecord(0, 0, 0, -1); // sorts first and is deleted
    mesh.MarkVertexDeleted(3);
    mesh.AddFace(0, 1, 2, 4);
    mesh.AddFace(2, 1, 3, 4);

    mesh.MergeDuplicateVertices();
    ASSERT_EQ(mesh.Vertices().size(), 2u) << "the two (3,1,0,-1) merge, the extra 7 stays apart";
    // Face 0 was (0, 1, 2) and now names the same record twice. Merging records only renumbers the
    // corners; both faces keep their places in the array.
    EXPECT_EQ(mesh.Faces()[0].corner[0], mesh.Faces()[0].corner[2]);
    EXPECT_NE(mesh.Faces()[0].corner[0], mesh.Faces()[0].corner[1]);
    EXPECT_TRUE(mesh.IsFaceDeleted(1)) << "it used the dropped deleted record";
    // The deleted record would sort into slot 0, so a mark that outlived the reordering would show
    // up here.
    EXPECT_FALSE(mesh.IsVertexDeleted(0));
}

TEST(OrbMeshCleanup, RemoveDuplicateFacesNeedsSameCornersAndTag)
{
    OrbMesh mesh;
    mesh.AddVertices(3, false);
    mesh.AddFace(0, 1, 2, 1);
    mesh.AddFace(1, 2, 0, 1); // rotation: kept
    mesh.AddFace(0, 1, 2, 1); // identical: dropped
    mesh.AddFace(0, 1, 2, 2); // other tag: kept
    mesh.AddFace(0, 2, 1, 1);
    mesh.MarkFaceDeleted(4); // deleted: dropped

    mesh.RemoveDuplicateFaces();
    // Of five faces, (0, 1, 2) with tag 1, the same corners with tag 2, and (1, 2, 0) with tag 1
    // remain, sorted in that order.
    EXPECT_EQ(mesh.Faces().size(), 3u);
    EXPECT_EQ(mesh.LiveFaceCount(), 3u);
    EXPECT_TRUE(StrictlyIncreasing(mesh.Faces(), FaceLess));
}

// Cleanup merges a grid's equal normals down to one; this shorter merge must keep their number
// while the 2 by 2 grid's positions still come down to 9.
TEST(OrbMeshCleanup, MergeDuplicatesLeavesNormalsAlone)
{
    OrbMesh mesh = meshtest::MakeGrid(2, false);
    const size_t normals = mesh.Normals().size();
    const std::vector<meshtest::Triangle> surface = meshtest::Surface(mesh);
    mesh.MergeDuplicates();
    EXPECT_EQ(mesh.Normals().size(), normals);
    EXPECT_EQ(mesh.Positions().size(), 9u);
    EXPECT_TRUE(meshtest::SameSurface(meshtest::Surface(mesh), surface));
}

TEST(OrbMeshCleanup, RemoveDeletedDropsMarkedRecordsAndTheirFaces)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    AddLooseTriangle(mesh, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    mesh.MarkVertexDeleted(4);
    mesh.MarkFaceDeleted(2);
    mesh.AddVertexRecord(-1, -1, -1, -1); // no position

    mesh.RemoveDeleted();
    ASSERT_EQ(mesh.Faces().size(), 1u);
    // Ten records lose two: number 4, which is marked, and the last one, which has no position.
    // The records of deleted face 2 stay, since being unused is no reason for removal here.
    EXPECT_EQ(mesh.Vertices().size(), 8u);
    // Follows the renumbered indices down to a coordinate: the survivor must be the first
    // triangle, the one at z = 0.
    EXPECT_EQ(mesh.Positions()[mesh.Vertices()[mesh.Faces()[0].corner[0]].position].z, 0.0f);
}

TEST(OrbMeshCleanup, RemoveUnreferencedKeepsOnlyWhatLiveFacesUse)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int32_t gone = AddLooseTriangle(mesh, {0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    mesh.MarkFaceDeleted(gone);
    mesh.AddPosition({8, 8, 8});
    mesh.AddNormal({1, 0, 0});
    mesh.AddTexCoord(0.9f, 0.9f);

    mesh.RemoveUnreferenced();
    EXPECT_EQ(mesh.Vertices().size(), 3u);
    EXPECT_EQ(mesh.Positions().size(), 3u);
    // The triangle's three normals are equal and still stay three, because this step drops what is
    // unused and merges nothing.
    EXPECT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(mesh.TexCoords().size(), 3u);
    // With three entries left in each array, an index of 3 or more would be one that was not
    // renumbered.
    for (const OrbMesh::Vertex& v : mesh.Vertices()) {
        EXPECT_LT(v.position, 3);
        EXPECT_LT(v.normal, 3);
        EXPECT_LT(v.texCoord, 3);
    }
}

TEST(OrbMeshCleanup, RemoveUnreferencedAttributesRenumbersRecords)
{
    OrbMesh mesh;
    mesh.AddPosition({9, 9, 9}); // unused, drops and shifts the rest
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mesh.RemoveUnreferencedAttributes();
    ASSERT_EQ(mesh.Positions().size(), 3u);
    // Record 0 pointed at position 1. With the unused position 0 gone, the index must move down by
    // one and still reach the same point.
    EXPECT_EQ(mesh.Vertices()[0].position, 0);
    EXPECT_TRUE(mesh.Positions()[0] == (Float3{0, 0, 0}));
    EXPECT_FALSE(mesh.IsPositionFaceValid());
}

TEST(OrbMeshCleanup, RemapOutsideTheTableFailsAndDropsTheReference)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    // A table that covers only the first triangle's records.
    EXPECT_FALSE(mesh.RemapFaceVertices({0, 1, 2}));
    // Face 0 uses records 0 to 2, all in the table, and survives. Face 1 uses 3 to 5, past its
    // end, so it is marked deleted and the call returns false.
    EXPECT_FALSE(mesh.IsFaceDeleted(0));
    EXPECT_TRUE(mesh.IsFaceDeleted(1));
    // The full table succeeds although face 1 was dropped by the call before: a reference already
    // lost does not count as a new failure.
    EXPECT_TRUE(mesh.RemapFaceVertices({0, 1, 2, 3, 4, 5}));

    EXPECT_FALSE(mesh.RemapPositionIndices({0, 1, 2}));
    EXPECT_TRUE(mesh.IsVertexDeleted(3));
    EXPECT_EQ(mesh.Vertices()[3].position, -1);

    // The table reverses the six normals, so record 0 moves from normal 0 to normal 5.
    EXPECT_TRUE(mesh.RemapNormalIndices({5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(mesh.Vertices()[0].normal, 5);
}

TEST(OrbMeshCleanup, CompactByKeepList)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Position 1 goes and takes record 1 with it as deleted, while record 2 moves from position 2
    // to 1.
    mesh.CompactPositions({1, 0, 1});
    EXPECT_EQ(mesh.Positions().size(), 2u);
    EXPECT_TRUE(mesh.IsVertexDeleted(1));
    EXPECT_EQ(mesh.Vertices()[2].position, 1);

    mesh.CompactVertices({1, 1, 0}); // keeps the deleted one; marks clear
    EXPECT_EQ(mesh.Vertices().size(), 2u);
    EXPECT_FALSE(mesh.IsVertexDeleted(1));
    // The face used record 2, which the keep list dropped, so it is marked deleted but not
    // removed.
    EXPECT_TRUE(mesh.IsFaceDeleted(0));

    mesh.CompactTexCoords({0, 0, 1});
    EXPECT_EQ(mesh.TexCoords().size(), 1u);
    EXPECT_EQ(mesh.Vertices()[0].texCoord, -1);
}

// One way to damage a consistent mesh, and the single finding CheckConsistency must report for it.
struct ConsistencyCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(OrbMesh&)> damage;
    // The whole error line after its "ERROR: " prefix, compared exactly.
    const char* finding;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConsistencyCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ConsistencyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrbMeshConsistency : public ::testing::TestWithParam<ConsistencyCase>
{
};

TEST_P(OrbMeshConsistency, ReportsTheFirstDefect)
{
    // Two clean triangles sharing records: consistent before the damage.
    OrbMesh mesh;
    // The four normals differ in length on purpose: equal ones would be reported as duplicates
    // before any damage was done.
    mesh.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0}, -1);
    mesh.AddVertex({1, 0, 0}, {0, 0, 2}, {1, 0}, -1);
    mesh.AddVertex({0, 1, 0}, {0, 0, 3}, {0, 1}, -1);
    mesh.AddVertex({1, 1, 0}, {0, 0, 4}, {1, 1}, -1);
    mesh.AddFace(0, 1, 2, -1);
    mesh.AddFace(1, 3, 2, -1);
    {
        // The inner block ends this capture before the one for the damaged mesh begins.
        ErrorCapture clean;
        ASSERT_TRUE(mesh.CheckConsistency());
        ASSERT_TRUE(clean.lines.empty());
    }

    GetParam().damage(mesh);
    ErrorCapture errors;
    EXPECT_FALSE(mesh.CheckConsistency());
    // Exactly one line, even where the damage has several effects: deleting face 1 also leaves
    // record 3 without a live face, yet only the deleted face is reported. The order of the checks
    // is therefore part of what is tested.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], std::string("ERROR: ") + GetParam().finding);
}

// The last two duplicate cases differ from the original in extra or tag and must be reported all
// the same. MergeDuplicateVertices and RemoveDuplicateFaces, by contrast, keep such elements
// apart.
INSTANTIATE_TEST_SUITE_P(
    Findings, OrbMeshConsistency,
    ::testing::Values(
        ConsistencyCase{"DeletedFace", [](OrbMesh& m) { m.MarkFaceDeleted(1); }, "Found deleted face"},
        ConsistencyCase{"DeletedVertexInFace", [](OrbMesh& m) { m.MarkVertexDeleted(3); },
                        "Found deleted vertex in face"},
        ConsistencyCase{"DegenerateFace", [](OrbMesh& m) { m.AddFace(0, 0, 1, -1); }, "Found degenerate face"},
        ConsistencyCase{"DeletedVertex",
                        [](OrbMesh& m) {
                            // The new record 4 belongs to no face, so it is both deleted and
                            // unreferenced; the deletion must be the finding that is reported.
                            m.AddVertexRecord(0, 0, 0, -1);
                            m.MarkVertexDeleted(4);
                        },
                        "Found deleted vertex"},
        ConsistencyCase{"UnreferencedVertex", [](OrbMesh& m) { m.AddVertexRecord(0, 0, 0, -1); },
                        "Found unreferenced vertex"},
        ConsistencyCase{"UnreferencedPosition", [](OrbMesh& m) { m.AddPosition({7, 7, 7}); },
                        "Found unreferenced position"},
        ConsistencyCase{"UnreferencedNormal", [](OrbMesh& m) { m.AddNormal({1, 0, 0}); },
                        "Found unreferenced normal"},
        ConsistencyCase{"UnreferencedTexCoord", [](OrbMesh& m) { m.AddTexCoord(0.5f, 0.5f); },
                        "Found unreferenced tex coord"},
        ConsistencyCase{"DuplicatedPositions", [](OrbMesh& m) { m.SetPosition(3, {0, 0, 0}); },
                        "Found duplicated positions"},
        ConsistencyCase{"DuplicatedNormals", [](OrbMesh& m) { m.SetNormal(3, {0, 0, 1}); },
                        "Found duplicated normals"},
        ConsistencyCase{"DuplicatedTexCoords", [](OrbMesh& m) { m.SetTexCoord(3, 0, 0); },
                        "Found duplicated texCoords"},
        ConsistencyCase{"DuplicatedVertices",
                        [](OrbMesh& m) {
                            // Same attributes, different extra: still a duplicate here.
                            m.AddVertexRecord(3, 3, 3, 9);
                            // Gives record 4 a face of its own; otherwise it would be reported as
                            // unreferenced instead of duplicated.
                            m.AddFace(1, 4, 2, -1);
                        },
                        "Found duplicated vertices"},
        ConsistencyCase{"DuplicatedFaces", [](OrbMesh& m) { m.AddFace(0, 1, 2, 5); }, "Found duplicated faces"}),
    [](const ::testing::TestParamInfo<ConsistencyCase>& info) { return std::string(info.param.name); });

TEST(OrbMeshCleanup, AMeshOfTensOfThousandsOfFacesCleansUpAsOnOneThread)
{
    // Positions, normals and coordinates from a few values, so that many
    // merge; records unused or deleted, faces degenerate or repeated.
    std::mt19937 random(11);
    // 41 values a coordinate allow 41 x 41 = 1681 different pairs, so the 20000 texture
    // coordinates and 9000 normals are bound to contain many duplicates.
    std::uniform_int_distribution<int> value(0, 40);
    const auto coordinate = [&] { return float(value(random)) * 0.25f; };
    OrbMesh mesh;
    constexpr int32_t kPositions = 30000, kNormals = 9000, kTexCoords = 20000, kRecords = 45000, kFaces = 60000;
    for (int32_t p = 0; p < kPositions; ++p)
        mesh.AddPosition({coordinate(), coordinate(), p % 97 == 0 ? -0.0f : coordinate()});
    for (int32_t n = 0; n < kNormals; ++n)
        mesh.AddNormal({coordinate(), coordinate(), 1.0f});
    for (int32_t t = 0; t < kTexCoords; ++t)
        mesh.AddTexCoord(coordinate(), coordinate());
    // Normals, texture coordinates and tags may be -1, for none; positions and corners always
    // point at an existing element.
    std::uniform_int_distribution<int32_t> position(0, kPositions - 1), normal(-1, kNormals - 1),
        texCoord(-1, kTexCoords - 1), record(0, kRecords - 1), tag(-1, 5);
    for (int32_t v = 0; v < kRecords; ++v)
        mesh.AddVertexRecord(position(random), normal(random), texCoord(random), -1);
    for (int32_t f = 0; f < kFaces; ++f) {
        if (f % 50 == 7) {
            // Repeats the face at half the index, such as face 28 for f = 57, which always exists
            // by then. It is copied by value because AddFace may move the array a reference would
            // point into.
            const OrbMesh::Face earlier = mesh.Faces()[static_cast<size_t>(f / 2)];
            mesh.AddFace(earlier.corner[0], earlier.corner[1], earlier.corner[2], earlier.tag);
        } else {
            mesh.AddFace(record(random), record(random), record(random), tag(random));
        }
    }
    for (size_t v = 0; v < mesh.Vertices().size(); v += 31)
        mesh.MarkVertexDeleted(v);
    for (size_t f = 0; f < mesh.Faces().size(); f += 17)
        mesh.MarkFaceDeleted(f);

    // Copied before either cleanup, so both runs start from the same input and only the number of
    // threads differs.
    OrbMesh alone = mesh;
    {
        // The cap holds while this object lives; the block ends it before the other mesh is
        // cleaned.
        vexathread::ThreadCap one(1);
        alone.Cleanup(kNoProgress);
        alone.UpdateTopology();
    }
    mesh.Cleanup(kNoProgress);
    mesh.UpdateTopology();
    // Guards the comparisons below, which would also pass if both cleanups had left nothing.
    ASSERT_GT(alone.Faces().size(), 1000u);
    // Float comparison takes 0.0 and -0.0 as equal, so bytes are compared: which zero survives a
    // merge must not depend on the threads.
    EXPECT_TRUE(meshtest::SameBytes(mesh.Positions(), alone.Positions()));
    EXPECT_TRUE(meshtest::SameBytes(mesh.Normals(), alone.Normals()));
    EXPECT_TRUE(meshtest::SameBytes(mesh.TexCoords(), alone.TexCoords()));
    EXPECT_TRUE(meshtest::SameBytes(mesh.Vertices(), alone.Vertices()));
    EXPECT_TRUE(meshtest::SameBytes(mesh.Faces(), alone.Faces()));
    EXPECT_EQ(mesh.FaceFace(), alone.FaceFace());
}
