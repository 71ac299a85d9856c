/*
 * Checks how faces that no captured shot sees are taken out of the raw mesh, and how the remaining
 * ones are textured. Four triangles and two cameras give known answers: a shot's pose takes world
 * points into its camera, the frustum and occlusion tests give a flag per shot and position, and a
 * winding test rejects faces turned away. GenerateRawMesh applies the removal when the preset asks
 * for it. The head scan shows that the cap takes its shape from the mesh before that removal, and
 * texturing later tags the surviving faces with shot indices.
 */
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include "Sources/Mesh/Fusion/HeadTopCap.h"
#include "Sources/Mesh/Fusion/OrbFusionMeshSteps.h"
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include <gtest/gtest.h>

using namespace fusiontest;
using vmesh::Float3;

namespace {

StreamCameraParams Camera(int width, int height, float f)
{
    StreamCameraParams camera;
    camera.width = width;
    camera.height = height;
    camera.fx = camera.fy = f;
    camera.cx = (width - 1) / 2.0f;
    camera.cy = (height - 1) / 2.0f;
    return camera;
}

FusionShot Shot(const StreamCameraParams& camera, const std::array<float, 16>& pose)
{
    FusionShot shot = FusionShot::Default();
    shot.SetSize(camera.width, camera.height);
    shot.SetColourCamera(camera);
    shot.SetDepthCamera(camera);
    shot.SetPose(pose);
    return shot;
}

std::array<float, 16> Translation(float x, float y, float z)
{
    // Column-major, with the translation in elements 12 to 14. It is the world-to-camera shift, so
    // a camera standing at x = +5 gets -5.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

Float3 Centroid(const OrbMesh& mesh, size_t face)
{
    Float3 sum;
    for (int c = 0; c < 3; ++c)
        sum += mesh.Positions()[static_cast<size_t>(mesh.Vertices()[static_cast<size_t>(mesh.Faces()[face].corner[c])].position)];
    return sum * (1.0f / 3.0f);
}

// Camera 0 sits at the origin looking along +z; camera 1 is moved 5 m along
// +x. A faces camera 0; B lies behind A; C is seen only by camera 1; D is
// inside camera 0's image but turns its back to it.
struct TwoShotScene : ::testing::Test
{
    void SetUp() override
    {
        LogLines::Instance().Clear();
        preset = PlainPreset();
        preset->EnableOccludingForSurface = true;
        fusion.SetPreset(preset);
        // With f = 50, A spans columns 50 * -0.1 + 31.5 = 26.5 to 36.5 at z = 1, and B spans 30 to
        // 32.5 at z = 2, wholly within A's outline. D is wound the other way round, so its normal
        // points along +z, away from the camera.
        AddTriangle(fusion.soup, {-0.1f, -0.1f, 1}, {-0.1f, 0.1f, 1}, {0.1f, -0.1f, 1});    // A
        AddTriangle(fusion.soup, {-0.06f, -0.06f, 2}, {-0.06f, 0.04f, 2}, {0.04f, -0.06f, 2}); // B
        AddTriangle(fusion.soup, {4.9f, -0.1f, 1}, {4.9f, 0.1f, 1}, {5.1f, -0.1f, 1});      // C
        AddTriangle(fusion.soup, {0.3f, -0.1f, 1}, {0.5f, -0.1f, 1}, {0.3f, 0.1f, 1});      // D
        const StreamCameraParams camera = Camera(64, 48, 50.0f);
        fusion.FirstShots().push_back(Shot(camera, Translation(0, 0, 0)));
        fusion.FirstShots().push_back(Shot(camera, Translation(-5, 0, 0)));
    }
    SoupFusion fusion;
    std::shared_ptr<Preset> preset;
};

TEST_F(TwoShotScene, KeepsOnlyFacesSomeShotSeesWholeAndFromTheFront)
{
    ASSERT_TRUE(fusion.GenerateRawMesh());
    const OrbMesh& raw = *fusion.GetRawMesh();
    ASSERT_EQ(raw.Faces().size(), 2u);
    std::vector<float> xs;
    for (size_t f = 0; f < raw.Faces().size(); ++f) {
        xs.push_back(Centroid(raw, f).x);
        EXPECT_NEAR(Centroid(raw, f).z, 1.0f, 1e-6f); // B (z = 2) is gone
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_LT(xs[0], 0.0f);  // A
    EXPECT_GT(xs[1], 4.0f);  // C, seen by camera 1 only
    EXPECT_TRUE(LogLines::Instance().Contains("Removed 2 occluded faces"));
}

TEST_F(TwoShotScene, VisibilitySetsPerShot)
{
    // Removal is switched off so that all four triangles stay in the raw mesh and the visibility
    // functions can be asked about them directly.
    preset->EnableOccludingForSurface = false;
    ASSERT_TRUE(fusion.GenerateRawMesh());
    const OrbMesh& raw = *fusion.GetRawMesh();
    const std::vector<std::vector<bool>> hidden = fusion.ComputeOcclusionVisibility();
    std::vector<std::vector<Float3>> cameraPositions;
    // Also fills cameraPositions with the mesh positions in each shot's camera space, which
    // FaceFacesCamera needs below.
    const std::vector<std::vector<bool>> inside = fusion.ComputeFrustumVisibility(cameraPositions);
    ASSERT_EQ(hidden.size(), 2u);
    ASSERT_EQ(inside.size(), 2u);
    for (size_t p = 0; p < raw.Positions().size(); ++p) {
        const Float3& position = raw.Positions()[p];
        const bool nearCamera0 = position.x < 1.0f;
        EXPECT_EQ(inside[0][p], nearCamera0) << p;
        EXPECT_EQ(inside[1][p], !nearCamera0) << p;
        EXPECT_TRUE(hidden[1][p] == nearCamera0) << p; // outside counts as hidden
        // Depth alone decides here: B at z = 2 is hidden by A, while D counts as visible although
        // it turns its back. Winding is left to FaceFacesCamera.
        if (nearCamera0) {
            EXPECT_EQ(hidden[0][p], position.z > 1.5f) << p;
        }
        EXPECT_EQ(cameraPositions[1][p].x, position.x - 5.0f);
    }
    for (size_t f = 0; f < raw.Faces().size(); ++f) {
        const Float3 centre = Centroid(raw, f);
        const bool backFacing = centre.x > 0.2f && centre.x < 1.0f; // D
        if (centre.x < 1.0f) {
            EXPECT_EQ(FaceFacesCamera(raw, cameraPositions[0], f), !backFacing) << f;
        }
    }
}

TEST_F(TwoShotScene, NoShotsLeaveTheRawMeshAlone)
{
    fusion.FirstShots().clear();
    ASSERT_TRUE(fusion.GenerateRawMesh());
    EXPECT_EQ(fusion.GetRawMesh()->Faces().size(), 4u);
    EXPECT_TRUE(LogLines::Instance().Contains("Failed to remove occluded faces: no shots data"));
}

TEST(ProjectToShot, ExternalColourCameraWithoutFocalLengthSeesNothing)
{
    OrbFusion fusion;
    const StreamCameraParams camera = Camera(64, 48, 50.0f);
    Float3 point{0.0f, 0.0f, 1.0f};
    // On success the point is overwritten with pixel coordinates, so a new one is made for each
    // call. (0, 0, 1) lands on the principal point, column 31.5.
    EXPECT_TRUE(ProjectToShot(fusion, point, 64, 48, camera, camera));
    EXPECT_NEAR(point.x, 31.5f, 1e-3f);
    Float3 behind{0.0f, 0.0f, -1.0f};
    EXPECT_FALSE(ProjectToShot(fusion, behind, 64, 48, camera, camera));
    fusion.SetTexturingOption(true);
    Float3 again{0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(ProjectToShot(fusion, again, 64, 48, camera, camera));
    StreamCameraParams blind = camera;
    blind.fx = 0.0f;
    Float3 last{0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(ProjectToShot(fusion, last, 64, 48, blind, camera));
}

TEST(ShotTransforms, InternalTranslationInMetresExternalInverted)
{
    OrbFusion fusion;
    StreamCameraParams camera = Camera(64, 48, 50.0f);
    camera.pose[12] = 25.0f; // millimetres
    fusion.FirstShots().push_back(Shot(camera, Translation(1, 2, 3)));
    std::array<float, 16> pose{}, stream{};
    fusion.GetShotTransforms(0, pose, stream);
    EXPECT_EQ(pose[14], 3.0f);
    // 25 mm becomes 0.025 m while the texturing option is off. With it on, the inverse comes back
    // unscaled, and for a shift that means just the opposite sign, -25.
    EXPECT_FLOAT_EQ(stream[12], 0.025f);
    fusion.SetTexturingOption(true);
    fusion.GetShotTransforms(0, pose, stream);
    EXPECT_FLOAT_EQ(stream[12], -25.0f);
}

// A head dome seen from above whose x > 0 half turns its back to the
// camera: occluded-face removal takes that half away, and the cap is still
// made from the dome as it was before.
TEST(HeadScan, CapIsBuiltFromTheMeshBeforeOccludedFaceRemoval)
{
    std::vector<Point4> soup;
    // An even count keeps grid columns off x = 0: the nearest lie at about -0.0008 and +0.0008.
    // The strip of cells between them goes with the first half, because its corner a is still
    // negative.
    const int n = 100;
    auto at = [&](int i, int k) {
        const float x = -0.08f + 0.16f * i / (n - 1), z = 0.4f + 0.16f * k / (n - 1), dz = z - 0.48f;
        return Float3{x, 0.05f + 3.0f * (x * x + dz * dz), z};
    };
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 0; k + 1 < n; ++k) {
            const Float3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1), d = at(i, k + 1);
            // The first winding gives normals towards -y, where the camera is; the other half
            // swaps two corners and so faces away.
            if (a.x < 0.0f) {
                AddTriangle(soup, a, b, c);
                AddTriangle(soup, a, c, d);
            } else {
                AddTriangle(soup, a, c, b);
                AddTriangle(soup, a, d, c);
            }
        }
    // Looking down +y from 1 m above the crown: camera = R world + t with
    // rows (1, 0, 0), (0, 0, -1), (0, 1, 0).
    const std::array<float, 16> above = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0.48f, 1.0f, 1};
    // "Head" as the object name brings in the cap and "Body" leaves it out, so the meshes below
    // separate the effect of the cap from that of the removal. The mesh is returned as a copy
    // because the fusion object ends with the call.
    auto raw = [&](const char* target, bool occluding) {
        SoupFusion fusion;
        auto preset = PlainPreset();
        preset->ObjectName = target;
        preset->EnableOccludingForSurface = occluding;
        fusion.SetPreset(preset);
        fusion.soup = soup;
        fusion.FirstShots().push_back(Shot(Camera(256, 256, 800.0f), above));
        EXPECT_TRUE(fusion.GenerateRawMesh());
        return OrbMesh(*fusion.GetRawMesh());
    };
    const OrbMesh head = raw("Head", true);
    const OrbMesh before = raw("Body", false);
    const OrbMesh after = raw("Body", true);
    ASSERT_GT(after.Faces().size(), 0u);
    ASSERT_LT(after.Faces().size(), before.Faces().size() * 3 / 4);

    OrbMesh expected(after);
    // Build takes its shape from the first mesh and appends to the second. Giving it the trimmed
    // mesh as source would lose the half that the last check looks for.
    HeadTopCap().Build(before, expected);
    ASSERT_GT(expected.Positions().size(), after.Positions().size());
    ASSERT_EQ(head.Positions().size(), expected.Positions().size());
    for (size_t i = 0; i < expected.Positions().size(); ++i)
        ASSERT_EQ(head.Positions()[i], expected.Positions()[i]) << i;
    // The cap spans the whole dome, also the half that was removed.
    float largestX = -1.0f;
    // Cap vertices follow the existing ones, so they start at the old position count. An x above
    // 0.03 must come from the cap's reach into the removed half, as the kept faces end near x =
    // 0.0008.
    for (size_t i = after.Positions().size(); i < head.Positions().size(); ++i)
        largestX = std::max(largestX, head.Positions()[i].x);
    EXPECT_GT(largestX, 0.03f);
}

} // namespace

namespace {

struct EventLog : IOrbFusionListener
{
    void OnFusionEvent(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Texturing gives each face the shot that sees it most frontally (of two
// equal ones the later) and decodes every captured shot after the black
// placeholder.
TEST_F(TwoShotScene, TexturingTagsFacesWithTheShotThatSeesThemBest)
{
    preset->TextureMesh = 1;
    const StreamCameraParams camera = Camera(64, 48, 50.0f);
    fusion.FirstShots().push_back(Shot(camera, Translation(0, 0, 0)));
    for (FusionShot& shot : fusion.FirstShots())
        shot.SetData(std::vector<uint8_t>(64 * 48 * 4, 90));
    ASSERT_TRUE(fusion.CreateMesh());
    ASSERT_EQ(fusion.GetMesh()->Faces().size(), 2u); // A and C
    EventLog events;
    fusion.AddListener(&events);
    ASSERT_TRUE(fusion.StartTexturing(false, std::make_shared<TextureTune>()));
    EXPECT_EQ(events.codes, std::vector<int>{TexturingDone});
    EXPECT_EQ(fusion.GetShotCount(), 4); // black + 3 captured
    EXPECT_EQ(fusion.GetShotKind(0), FusionShot::kBlackShot);
    const OrbMesh& mesh = *fusion.GetMesh();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        // Tags count captured shots from 0 and leave out the black one. A is seen equally by shots
        // 0 and 2 and gets the later; C gets shot 1.
        const int32_t expected = Centroid(mesh, f).x < 1.0f ? 2 : 1;
        EXPECT_EQ(mesh.Faces()[f].tag, expected) << f;
        for (int c = 0; c < 3; ++c) {
            const int32_t t = mesh.Vertices()[static_cast<size_t>(mesh.Faces()[f].corner[c])].texCoord;
            ASSERT_GE(t, 0);
            const vmesh::Float2 uv = mesh.TexCoords()[static_cast<size_t>(t)];
            EXPECT_TRUE(uv.u >= 0.0f && uv.u <= 1.0f && uv.v >= 0.0f && uv.v <= 1.0f);
        }
    }

    // Without captured shots: false, event 7, only the black shot decoded.
    fusion.FirstShots().clear();
    events.codes.clear();
    EXPECT_FALSE(fusion.StartTexturing(false, std::make_shared<TextureTune>()));
    EXPECT_EQ(events.codes, std::vector<int>{TexturingFailed});
    // The count falls from 4 to 1, so a new start drops the shots decoded by the earlier run.
    EXPECT_EQ(fusion.GetShotCount(), 1);
    // The fixture's fusion object outlives this local listener, so the pointer is taken out before
    // events is destroyed.
    fusion.RemoveListener(&events);
}

} // namespace
