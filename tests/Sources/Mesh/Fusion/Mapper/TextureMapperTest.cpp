// The texturing run on small hand-made meshes and shots: progress, tags,
// texture coordinates, the face shot, the staged candidates and occlusion.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>

using namespace fusiontest;
using vmesh::Float2;
using vmesh::Float3;

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr float kFocal = 50.0f;

std::mutex g_progressLock;
std::vector<std::string> g_progress;

void ListenProgress(float, const char* text)
{
    std::lock_guard<std::mutex> hold(g_progressLock);
    if (text)
        g_progress.emplace_back(text);
}

std::vector<std::string> TakeProgress()
{
    std::lock_guard<std::mutex> hold(g_progressLock);
    std::vector<std::string> taken;
    taken.swap(g_progress);
    return taken;
}

std::array<float, 16> Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

StreamCameraParams Camera()
{
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = kFocal;
    camera.cx = (kWidth - 1) / 2.0f;
    camera.cy = (kHeight - 1) / 2.0f;
    return camera;
}

// A fusion with hand-made faces (each with its own three positions) and
// views of 64 x 48 pixels.
struct MapperScene : ::testing::Test
{
    static void SetUpTestSuite()
    {
        static const bool registered = [] {
            LogHub::AddProgressListener(&ListenProgress);
            return true;
        }();
        (void)registered;
    }
    void SetUp() override
    {
        preset = PlainPreset();
        preset->TextureMesh = 1;
        preset->FaceTexturingThresholdAngle = 60.0f;
        fusion.SetPreset(preset);
        TakeProgress();
    }
    void AddView(const std::array<float, 16>& pose, StreamCameraParams colour = Camera())
    {
        FusionShot shot = FusionShot::Default();
        shot.SetSize(kWidth, kHeight);
        shot.SetColourCamera(colour);
        shot.SetDepthCamera(Camera());
        shot.SetPose(pose);
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 7 + fusion.FirstShots().size() * 31);
        shot.SetData(std::move(pixels));
        fusion.FirstShots().push_back(shot);
    }
    // A face turned towards a camera at the origin looking along +z.
    size_t AddFace(const Float3& a, const Float3& b, const Float3& c)
    {
        OrbMesh& mesh = *fusion.GetMesh();
        const int32_t first = int32_t(mesh.Vertices().size());
        for (const Float3& p : {a, b, c}) {
            mesh.AddPosition(p);
            mesh.AddVertexRecord(int32_t(mesh.Positions().size() - 1), -1, -1, -1);
        }
        mesh.AddFace(first, first + 1, first + 2, -1);
        return mesh.Faces().size() - 1;
    }
    size_t AddFrontFace(float x, float y, float z, float size = 0.1f)
    {
        return AddFace({x, y, z}, {x, y + size, z}, {x + size, y, z});
    }
    void Decode()
    {
        fusion.ClearShots();
        fusion.AddBlackShot();
        ASSERT_TRUE(fusion.DecodeCapturedShots());
    }
    bool Run(int faceShot = -1, const int* rectangle = nullptr, std::shared_ptr<TextureTune> tune = nullptr)
    {
        Decode();
        mapper = std::make_unique<TextureMapper>(fusion, preset);
        const int none[4] = {0, 0, 0, 0};
        mapper->SetFaceShot(rectangle != nullptr, rectangle ? rectangle : none, faceShot);
        mapper->SetTextureTune(std::move(tune));
        return mapper->Run();
    }
    const OrbMesh& Mesh() const { return *fusion.GetMesh(); }
    Float2 CornerUV(size_t face, int corner) const
    {
        const int32_t t = Mesh().Vertices()[size_t(Mesh().Faces()[face].corner[corner])].texCoord;
        EXPECT_GE(t, 0);
        return t >= 0 ? Mesh().TexCoords()[size_t(t)] : Float2{-9, -9};
    }
    int32_t CornerTexIndex(size_t face, int corner) const
    {
        return Mesh().Vertices()[size_t(Mesh().Faces()[face].corner[corner])].texCoord;
    }

    SoupFusion fusion;
    std::shared_ptr<Preset> preset;
    std::unique_ptr<TextureMapper> mapper;
};

size_t Count(const std::vector<std::string>& labels, const std::string& label)
{
    return size_t(std::count(labels.begin(), labels.end(), label));
}

TEST_F(MapperScene, ProgressLabelsFollowTheModeAndTheViewCount)
{
    AddFrontFace(0, 0, 1);
    AddView(Translation(0, 0, 0));
    preset->EnableEnergyOptimization = 1;
    preset->EnablePoissonBlending = true;
    ASSERT_TRUE(Run());
    EXPECT_EQ(TakeProgress(), (std::vector<std::string>{"Start texturing", "Projecting points", "Depth occluding",
                                                        "Tags initialization", "UV post-processing"}));
    // Two views: labelling is reported.
    AddView(Translation(0, 0, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Count(TakeProgress(), "Texture mapping"), 1u);
    // Mode 2 without a tune: three stages, occlusion and tags on the first.
    preset->TextureMesh = 2;
    ASSERT_TRUE(Run());
    const std::vector<std::string> staged = TakeProgress();
    EXPECT_EQ(Count(staged, "Projecting points"), 3u);
    EXPECT_EQ(Count(staged, "Texture mapping"), 3u);
    EXPECT_EQ(Count(staged, "Depth occluding"), 1u);
    EXPECT_EQ(Count(staged, "Tags initialization"), 1u);
    EXPECT_EQ(Count(staged, "UV post-processing"), 1u);
}

TEST_F(MapperScene, FacesTakeTheBestViewAndUnseenFacesTheEmptyCoordinate)
{
    const size_t seen = AddFrontFace(-0.05f, -0.05f, 1);
    const size_t behind = AddFrontFace(0, 0, -1); // behind every camera
    AddView(Translation(0, 0, 0));
    AddView(Translation(0, 0, 0));
    // Moved, not turned: the face's cosine is the same, and of equal views
    // the last wins.
    AddView(Translation(0.3f, 0, 0.5f));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Mesh().Faces()[seen].tag, 2);
    // The corner's coordinate is its pixel in that view: u = x / W, v = 1 - y / H.
    const Float3 p{-0.05f + 0.3f, -0.05f, 1.5f};
    const Float2 expected{(kFocal * p.x / p.z + (kWidth - 1) / 2.0f) / kWidth,
                          1.0f - (kFocal * p.y / p.z + (kHeight - 1) / 2.0f) / kHeight};
    const Float2 uv = CornerUV(seen, 0);
    EXPECT_NEAR(uv.u, expected.u, 1e-5f);
    EXPECT_NEAR(uv.v, expected.v, 1e-5f);
    EXPECT_EQ(Mesh().Faces()[behind].tag, -1);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(CornerTexIndex(behind, c), 0);
    EXPECT_EQ(Mesh().TexCoords()[0], (Float2{-1, -1}));
}

TEST_F(MapperScene, TiesGoToTheLaterView)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    AddView(Translation(0, 0, 0));
    AddView(Translation(0, 0, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Mesh().Faces()[face].tag, 1);
    EXPECT_EQ(mapper->FaceViews()[0][face].quality, mapper->FaceViews()[1][face].quality);
}

TEST_F(MapperScene, ShiftedFaceShotIsExcludedAndItsFacesGoToTheViewBefore)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    for (int i = 0; i < 6; ++i)
        AddView(Translation(0, 0, 0));
    preset->ShiftFaceGrabbingTexture = true;
    ASSERT_TRUE(Run(5));
    EXPECT_EQ(Mesh().Faces()[face].tag, 4);
    EXPECT_EQ(mapper->ForcedFaces(), std::vector<int32_t>{int32_t(face)});
    EXPECT_FALSE(mapper->FaceViews()[5][face].visible);
    EXPECT_TRUE(mapper->FaceViews()[5][face].occluded);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(mapper->FaceViews()[size_t(k)][face].quality, k == 4 ? 1.0f : -100.0f) << k;
}

TEST_F(MapperScene, FaceRectangleForcesOnlyFacesWithAllCornersInside)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    AddView(Translation(0, 0, 0));
    AddView(Translation(0, 0, 0));
    ASSERT_TRUE(Run(0));
    ASSERT_EQ(Mesh().Faces()[face].tag, 0); // forced to the face view over the later tie
    // The corners' pixels as the rectangle test takes them.
    int xs[3], ys[3];
    for (int c = 0; c < 3; ++c) {
        const int32_t p = Mesh().Vertices()[size_t(Mesh().Faces()[face].corner[c])].position;
        const Float2 uv = mapper->VertexProjections()[0][size_t(p)].uv;
        xs[c] = int(float(kWidth - 1) * uv.u);
        ys[c] = int((1.0f - uv.v) * float(kHeight - 1));
    }
    // Corner 2 lies right of the others: a rectangle up to their column
    // holds two corners.
    const int two[4] = {std::min(xs[0], xs[1]), std::min({ys[0], ys[1], ys[2]}), std::max(xs[0], xs[1]),
                        std::max({ys[0], ys[1], ys[2]})};
    ASSERT_LT(two[2], xs[2]);
    ASSERT_TRUE(Run(0, two));
    EXPECT_TRUE(mapper->ForcedFaces().empty());
    EXPECT_EQ(Mesh().Faces()[face].tag, 1);
    const int all[4] = {two[0], two[1], xs[2], two[3]};
    ASSERT_TRUE(Run(0, all));
    EXPECT_EQ(mapper->ForcedFaces(), std::vector<int32_t>{int32_t(face)});
    EXPECT_EQ(Mesh().Faces()[face].tag, 0);
}

// A head scan textured the way a session does it: the fusion hands the
// mapper its own face shot, flag and rectangle (x, y, width, height).
TEST_F(MapperScene, FusionTexturingKeepsTheFaceShotToTheDetectedFace)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    const size_t cheek = AddFrontFace(-0.3f, -0.05f, 1);
    AddView(Translation(0, 0, 0)); // the face shot
    AddView(Translation(0, 0, 0));
    fusion.Header().faceTextureShot = 0;
    // The face's corners as the mapper's rectangle test takes them.
    ASSERT_TRUE(Run(0));
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (int c = 0; c < 3; ++c) {
        const int32_t p = Mesh().Vertices()[size_t(Mesh().Faces()[face].corner[c])].position;
        const Float2 uv = mapper->VertexProjections()[0][size_t(p)].uv;
        const int x = int(float(kWidth - 1) * uv.u), y = int((1.0f - uv.v) * float(kHeight - 1));
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    struct Case
    {
        const char* name;
        bool taken;
        std::array<int, 4> rectangle;
        int faceTag, cheekTag;
    };
    const Case cases[] = {
        // Without a face every front face of the face shot keeps to it.
        {"no face found", false, {0, 0, 0, 0}, 0, 0},
        // Only what lies inside the face; the rest takes the later tie.
        {"face found", true, {x0, y0, x1 - x0 + 1, y1 - y0 + 1}, 0, 1},
        // One pixel narrower: the rightmost corner is outside.
        {"face one pixel short", true, {x0, y0, x1 - x0, y1 - y0 + 1}, 1, 1},
    };
    for (const Case& c : cases) {
        fusion.SetFaceShotRect(c.taken, c.rectangle);
        ASSERT_TRUE(fusion.StartTexturing(false, nullptr)) << c.name;
        EXPECT_EQ(Mesh().Faces()[face].tag, c.faceTag) << c.name;
        EXPECT_EQ(Mesh().Faces()[cheek].tag, c.cheekTag) << c.name;
    }
}

TEST_F(MapperScene, OtherModesLeaveNoCoordinatesAndSucceed)
{
    AddFrontFace(-0.05f, -0.05f, 1);
    AddView(Translation(0, 0, 0));
    preset->TextureMesh = 0;
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Mesh().TexCoords().empty());
    for (const OrbMesh::Vertex& v : Mesh().Vertices())
        EXPECT_EQ(v.texCoord, -1);
}

TEST_F(MapperScene, TuneShiftBelowOneKeepsAllCandidatesOnTheHeldCoordinate)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    AddView(Translation(0, 0, 0));
    AddView(Translation(0.05f, 0, 0));
    ASSERT_TRUE(Run());
    std::vector<Float2> single;
    for (int c = 0; c < 3; ++c)
        single.push_back(CornerUV(face, c));

    preset->TextureMesh = 2;
    preset->TextureTune = 1;
    auto tune = std::make_shared<TextureTune>();
    ASSERT_TRUE(tune->SetIterationCount(1) && tune->SetShift(0, 0.75));
    ASSERT_TRUE(Run(-1, nullptr, tune));
    for (const auto& view : mapper->VertexProjections())
        for (const VertexProjection& r : view) {
            if (!r.inImage)
                continue;
            for (const Float2& candidate : r.shiftedUV)
                EXPECT_EQ(candidate, r.uv);
        }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(CornerUV(face, c), single[size_t(c)]) << c;
}

TEST_F(MapperScene, ModelProjectionWithoutColourFocalLengthSeesNothing)
{
    const size_t face = AddFrontFace(-0.05f, -0.05f, 1);
    StreamCameraParams blind = Camera();
    blind.fx = 0.0f;
    AddView(Translation(0, 0, 0), blind);
    fusion.SetTexturingOption(true);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Mesh().Faces()[face].tag, -1);
    for (const VertexProjection& r : mapper->VertexProjections()[0]) {
        EXPECT_FALSE(r.inImage);
        EXPECT_EQ(r.uv, (Float2{-1, -1}));
    }
}

// A small face at 1 m hides the middle of a larger one at 2 m; a third face
// reaches out of the image (classes 0, 1, 2 and 4 of the depth test).
TEST_F(MapperScene, OcclusionMarksHiddenAndOutsideCorners)
{
    const size_t front = AddFace({-0.05f, -0.05f, 1}, {-0.05f, 0.1f, 1}, {0.1f, -0.05f, 1});
    const size_t back = AddFace({0, 0, 2}, {0, 0.8f, 2}, {0.8f, 0, 2});
    const size_t wide = AddFace({0.2f, -0.2f, 1}, {0.2f, 0, 1}, {5, -0.2f, 1});
    // A face without area draws nothing: its corners find no surface and
    // count as visible.
    const size_t flat = AddFace({-0.3f, 0.2f, 1}, {-0.25f, 0.2f, 1}, {-0.2f, 0.2f, 1});
    AddView(Translation(0, 0, 0));
    Decode();
    TextureMapper steps(fusion, preset);
    steps.SetMode(1);
    steps.ProjectViews(-1);
    steps.OccludeViews();
    auto occluded = [&](size_t face, int corner) {
        const int32_t p = Mesh().Vertices()[size_t(Mesh().Faces()[face].corner[corner])].position;
        return steps.VertexProjections()[0][size_t(p)].occluded;
    };
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(occluded(front, c)) << c;
    EXPECT_TRUE(occluded(back, 0));  // behind the front face
    EXPECT_FALSE(occluded(back, 1)); // beside it
    EXPECT_FALSE(occluded(back, 2));
    EXPECT_FALSE(occluded(wide, 0));
    EXPECT_TRUE(occluded(wide, 2)); // outside the image
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(occluded(flat, c)) << c;
}

// The pool's lanes make the views' inputs ahead of the renders and test a
// render's corners while the next view is drawn: every view's corners come
// out as when one thread does each view in turn.
TEST_F(MapperScene, ManyViewsHideTheCornersOneViewAtATimeHides)
{
    // Layers of faces at several depths, each layer shifted, so that every
    // view sees some corners and has others hidden behind nearer faces.
    for (int layer = 0; layer < 4; ++layer)
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 6; ++j)
                AddFrontFace(-0.4f + 0.1f * float(i) + 0.03f * float(layer), -0.3f + 0.1f * float(j) + 0.02f * float(layer),
                             1.0f + 0.25f * float(layer), 0.09f);
    for (int v = 0; v < 11; ++v)
        AddView(Translation(0.04f * float(v % 4) - 0.06f, 0.03f * float(v % 3) - 0.03f, 0.05f * float(v % 5)));
    Decode();
    const auto occludedFlags = [&](int threads) {
        std::unique_ptr<vexathread::ThreadCap> cap;
        if (threads > 0)
            cap = std::make_unique<vexathread::ThreadCap>(threads);
        TextureMapper steps(fusion, preset);
        steps.SetMode(1);
        steps.ProjectViews(-1);
        steps.OccludeViews();
        std::vector<std::vector<bool>> flags;
        for (const std::vector<VertexProjection>& view : steps.VertexProjections()) {
            flags.emplace_back();
            for (const VertexProjection& record : view)
                flags.back().push_back(record.occluded);
        }
        return flags;
    };
    const std::vector<std::vector<bool>> oneByOne = occludedFlags(1);
    ASSERT_EQ(oneByOne.size(), 11u);
    for (const std::vector<bool>& view : oneByOne) {
        const size_t hidden = size_t(std::count(view.begin(), view.end(), true));
        EXPECT_GT(hidden, view.size() / 8);
        EXPECT_LT(hidden, view.size() - view.size() / 8);
    }
    for (int round = 0; round < 5; ++round)
        ASSERT_EQ(occludedFlags(0), oneByOne) << round;
}

TEST_F(MapperScene, ShotInpaintingChangesNoShotWhenOffOrForAHead)
{
    AddFrontFace(-0.05f, -0.05f, 1);
    AddFrontFace(-0.05f, -0.3f, 1);
    AddView(Translation(0, 0, 0));
    const std::vector<uint8_t> before = fusion.FirstShots()[0].data;
    for (bool head : {false, true}) {
        preset->UseInpaint = head;
        preset->ObjectName = head ? QStringLiteral("Head") : QStringLiteral("Turntable");
        ASSERT_TRUE(Run());
        const vmesh::ShotImage* shot = fusion.GetShot(1);
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), shot->pixels)) << (head ? "head" : "off");
    }
}

TEST(TextureMapperSteps, ShiftCandidatesInOrderAndOffTheImage)
{
    Float2 out[9];
    TextureMapper::ShiftCandidates({0.5f, 0.5f}, 4, out);
    const float du = 4.0f * 0.0004f, dv = 4.0f * 0.000571428565f;
    const int order[9][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(out[k].u, 0.5f + float(order[k][0]) * du) << k;
        EXPECT_EQ(out[k].v, 0.5f + float(order[k][1]) * dv) << k;
    }
    TextureMapper::ShiftCandidates({0.25f, 0.75f}, 0, out);
    for (const Float2& candidate : out)
        EXPECT_EQ(candidate, (Float2{0.25f, 0.75f}));
    // At u = 0 the three candidates to the left leave the image.
    TextureMapper::ShiftCandidates({0.0f, 0.5f}, 1, out);
    for (int k = 0; k < 9; ++k) {
        if (k < 3)
            EXPECT_EQ(out[k], (Float2{-1, -1})) << k;
        else
            EXPECT_GE(out[k].u, 0.0f) << k;
    }
}

TEST(TextureMapperSteps, TopOfTheLowerPart)
{
    EXPECT_FLOAT_EQ(TextureMapper::TopY({{0, -1, 0}, {1, 0, 0}}), -0.01f);
    EXPECT_FLOAT_EQ(TextureMapper::TopY({{0, 2, 0}, {1, 0.5f, 0}}), 1.99f);
}

} // namespace
