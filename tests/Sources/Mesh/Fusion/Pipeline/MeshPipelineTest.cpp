/*
 * Runs a triangle soup through mesh creation, cleaning, optional remeshing, pedestal, cut and
 * restore, and checks meshes, return values and log text. The fixture makes a new fusion object
 * with a closed sphere as its soup; a test changes the soup or the preset, which it shares with
 * that object by pointer, and calls CreateMesh before the later steps. CreateMesh builds a raw
 * mesh from the soup and derives the result from it, while cutting and restoring work from a
 * backup of that result.
 */
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include "Sources/Mesh/Fusion/OrbFusionMeshSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fusiontest;
using vmesh::Float3;

namespace {

// Six times the enclosed volume of the live faces (positive for outward
// winding).
double SignedVolume6(const OrbMesh& mesh)
{
    // Each term is six times the signed volume of the tetrahedron between the origin and one face.
    // Over a closed surface the parts outside the mesh cancel out, so the sphere need not surround
    // the origin.
    double sum = 0.0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        Float3 p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = mesh.Positions()[static_cast<size_t>(mesh.Vertices()[static_cast<size_t>(mesh.Faces()[f].corner[c])].position)];
        sum += vmesh::Dot(p[0], vmesh::Cross(p[1], p[2]));
    }
    return sum;
}

struct PipelineTest : ::testing::Test
{
    void SetUp() override
    {
        LogLines::Instance().Clear();
        preset = PlainPreset();
        fusion.SetPreset(preset);
        fusion.soup = SphereSoup(Float3{0.0f, -0.1f, 0.5f}, 0.1f, 12, 16);
    }
    SoupFusion fusion;
    std::shared_ptr<Preset> preset;
};

TEST_F(PipelineTest, TwoPointsMakeNoTriangle)
{
    fusion.soup = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    EXPECT_FALSE(fusion.CreateMesh());
    EXPECT_TRUE(LogLines::Instance().Contains("ERROR. No points generated"));
    EXPECT_EQ(fusion.GetRawMesh(), nullptr);
    EXPECT_TRUE(fusion.GetMesh()->Faces().empty());

    OrbFusion bare; // no tracker, no preset
    EXPECT_FALSE(bare.CreateMesh());
    // A preset alone is not enough: without a tracker there are no points to mesh, so the second
    // call fails as well.
    bare.SetPreset(preset);
    EXPECT_FALSE(bare.CreateMesh());
}

TEST_F(PipelineTest, WithoutPoissonTheResultIsTheCleanedRawMesh)
{
    ASSERT_TRUE(fusion.CreateMesh());
    const OrbMesh& raw = *fusion.GetRawMesh();
    const OrbMesh& result = *fusion.GetMesh();
    EXPECT_EQ(result.Positions().size(), raw.Positions().size());
    EXPECT_EQ(result.Faces().size(), raw.Faces().size());
    // The soup's duplicated corners are merged into one closed surface,
    // wound outwards.
    EXPECT_EQ(raw.Positions().size(), 2u + 11u * 16u);
    EXPECT_GT(SignedVolume6(result), 0.0);
    EXPECT_TRUE(LogLines::Instance().Contains("Mesh has been created."));
    // Re-creation reuses the raw mesh.
    const OrbMesh* rawBefore = fusion.GetRawMesh();
    // With the soup gone, only a stored raw mesh can make RecreateMesh succeed. CreateMesh starts
    // from the soup again and so fails below.
    fusion.soup.clear();
    EXPECT_TRUE(fusion.RecreateMesh());
    EXPECT_EQ(fusion.GetRawMesh(), rawBefore);
    EXPECT_FALSE(fusion.CreateMesh());
}

TEST_F(PipelineTest, DerivedVertexBudgetIsKeptInThePreset)
{
    preset->PoissonAutoApply = 1;
    preset->EnableRemeshing = true;
    preset->RemeshingMinVertexBudget = 100;
    preset->RemeshingMaxVertexBudget = 300;
    preset->RemeshingVertexBudgetStep = 50;
    ASSERT_TRUE(fusion.CreateMesh());
    // The derived budget ends at the maximum of 300 and is written into the preset that the test
    // still holds.
    EXPECT_EQ(preset->RemeshingVertexBudget, 300);
    EXPECT_TRUE(LogLines::Instance().Contains("After remeshing:"));
    EXPECT_GT(SignedVolume6(*fusion.GetMesh()), 0.0);
}

TEST_F(PipelineTest, TooLowBudgetSkipsRemeshingButSucceeds)
{
    preset->PoissonAutoApply = 1;
    preset->EnableRemeshing = true;
    preset->RemeshingMinVertexBudget = 0;
    preset->RemeshingMaxVertexBudget = 9;
    ASSERT_TRUE(fusion.CreateMesh());
    EXPECT_EQ(preset->RemeshingVertexBudget, 9);
    EXPECT_TRUE(LogLines::Instance().Contains("Too low vertex budget, remeshing canceled"));
    EXPECT_FALSE(LogLines::Instance().Contains("After remeshing:"));
    EXPECT_GT(fusion.GetMesh()->Faces().size(), 0u);
}

TEST_F(PipelineTest, PedestalModes)
{
    struct Case
    {
        int mode;
        int addedFaces;
        bool printable;
        const char* line;
    };
    // The closed sphere has no floor opening: the caps leave it as it is,
    // the box mode falls back to the fake pedestal and reports it holed.
    constexpr int kBoxFaces = 2 * (2 * 53 - 2) * 52 + 4 * (2 * 7 - 2) * 52;
    // A null line means the log is not checked for that mode. kBoxFaces is 10816 + 2496 = 13312,
    // the exact growth in faces for modes 1 and 3.
    const Case cases[] = {
        {0, 0, false, nullptr},
        {1, kBoxFaces, false, "Adding fake pedestal"},
        {2, 0, true, "Adding pedestal"},
        {3, kBoxFaces, false, "Mesh is holed"},
        {7, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SoupFusion local;
        auto localPreset = PlainPreset();
        localPreset->AddPedestal = c.mode;
        local.SetPreset(localPreset);
        // Only the soup is borrowed from the fixture; a fusion object per mode keeps one pedestal
        // from being added on top of another.
        local.soup = fusion.soup;
        ASSERT_TRUE(local.CreateMesh());
        // Cleared after CreateMesh, so the text looked up below can only come from ApplyPedestal.
        LogLines::Instance().Clear();
        const size_t faces = local.GetMesh()->Faces().size();
        const int shots = local.GetShotCount();
        local.ApplyPedestal();
        EXPECT_EQ(local.GetMesh()->Faces().size(), faces + static_cast<size_t>(c.addedFaces)) << c.mode;
        EXPECT_EQ(local.IsPrintable(), c.printable) << c.mode;
        if (c.line) {
            EXPECT_TRUE(LogLines::Instance().Contains(c.line)) << c.mode;
        }
        if (c.addedFaces) {
            // The box draws from the grey shot it added.
            ASSERT_EQ(local.GetShotCount(), shots + 1);
            // The new shot takes the old count as its index, and face tags run one lower than shot
            // indices: with 1 shot before, the grey shot is number 1 and its faces carry tag 0.
            EXPECT_EQ(local.GetShotKind(shots), FusionShot::kGreyShot);
            const auto& all = local.GetMesh()->Faces();
            const auto grey = std::count_if(all.begin(), all.end(),
                                            [&](const OrbMesh::Face& f) { return f.tag == shots - 1; });
            EXPECT_GE(grey, c.addedFaces) << c.mode;
        }
    }
}

TEST_F(PipelineTest, ReplaceAndRecutWorkFromTheBackup)
{
    ASSERT_TRUE(fusion.CreateMesh());
    const OrbMesh uncut(*fusion.GetMesh());
    // Starts true so that the false below proves ReplaceMesh wrote it.
    bool kept = true;
    fusion.ReplaceMesh(5.0f, &kept); // 5 m cuts the whole 0.2 m sphere away
    EXPECT_FALSE(kept);
    EXPECT_EQ(fusion.GetMesh()->Faces().size(), uncut.Faces().size());
    EXPECT_FALSE(fusion.IsPrintable()); // the pedestal step still ran (mode 0)
    ASSERT_NE(fusion.GetBackupMesh(), nullptr);

    EXPECT_FALSE(fusion.RecutMesh(-0.01f));
    EXPECT_EQ(fusion.GetMesh()->Faces().size(), uncut.Faces().size());

    ASSERT_TRUE(fusion.RecutMesh(0.05f));
    const OrbMesh once(*fusion.GetMesh());
    EXPECT_LT(once.LiveFaceCount(), uncut.LiveFaceCount());
    // The same cut again must give the same mesh. If it started from the mesh already cut and not
    // from the backup, it could take off more.
    ASSERT_TRUE(fusion.RecutMesh(0.05f));
    EXPECT_EQ(fusion.GetMesh()->Positions().size(), once.Positions().size());
    EXPECT_EQ(fusion.GetMesh()->LiveFaceCount(), once.LiveFaceCount());
    for (size_t i = 0; i < once.Positions().size(); ++i)
        ASSERT_EQ(fusion.GetMesh()->Positions()[i], once.Positions()[i]);

    // A cut of everything keeps the mesh as it was.
    EXPECT_FALSE(fusion.RecutMesh(5.0f));
    EXPECT_EQ(fusion.GetMesh()->LiveFaceCount(), once.LiveFaceCount());
    EXPECT_TRUE(fusion.RestoreMesh());
    EXPECT_EQ(fusion.GetMesh()->Faces().size(), uncut.Faces().size());
}

TEST(MeshSteps, CleanMeshAndTags)
{
    OrbMesh mesh;
    // One lone triangle and a tetrahedron.
    const Float3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}};
    for (const Float3& p : points)
        mesh.AddVertex(p, Float3{}, vmesh::Float2{}, 3);
    mesh.AddFace(0, 1, 2, 4);
    mesh.AddFace(3, 5, 4, 4);
    mesh.AddFace(3, 4, 6, 4);
    mesh.AddFace(3, 6, 5, 4);
    mesh.AddFace(4, 5, 6, 4);
    // Copied so that both calls start from the same five faces. The lone triangle is a piece of
    // one face: it survives a limit of 1 and goes at 2, while the four-face tetrahedron stays.
    OrbMesh keepAll(mesh);
    CleanMesh(keepAll, 1);
    EXPECT_EQ(keepAll.Faces().size(), 5u);
    CleanMesh(mesh, 2);
    EXPECT_EQ(mesh.LiveFaceCount(), 4u);
    // Faces were given tag 4 and vertices extra 3, so finding -1 throughout shows that the reset
    // reached them.
    ResetMeshTags(mesh);
    for (const OrbMesh::Face& f : mesh.Faces())
        EXPECT_EQ(f.tag, -1);
    for (const OrbMesh::Vertex& v : mesh.Vertices())
        EXPECT_EQ(v.extra, -1);
}

} // namespace
