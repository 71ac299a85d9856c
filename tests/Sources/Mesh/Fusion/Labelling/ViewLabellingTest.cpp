// The view labelling's costs and its effect on the face tags, on two faces
// that share an edge and a third one apart, seen by two small views.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <limits>

using namespace fusiontest;
using vmesh::Float2;
using vmesh::Float3;

namespace {

// At 16 pixels wide, the five edge samples of the default four steps fall on separate columns:
// int(i * 15 / 4) for i = 0 to 4 gives 0, 3, 7, 11, 15.
constexpr int kWidth = 16, kHeight = 12;

// Held by both the listener that appends to g_lines and the helper that reads and empties it.
std::mutex g_linesLock;
QStringList g_lines;

void Listen(const QString& text, bool)
{
    std::lock_guard<std::mutex> hold(g_linesLock);
    g_lines.push_back(text);
}

// Hands back the energy lines logged since the last call, in order, and drops the rest too, so
// each call starts a new window.
QStringList TakeEnergyLines()
{
    std::lock_guard<std::mutex> hold(g_linesLock);
    QStringList energy;
    for (const QString& line : g_lines)
        if (line.startsWith("Before") || line.startsWith("After"))
            energy.push_back(line);
    g_lines.clear();
    return energy;
}

struct Labelling : ::testing::Test
{
    static void SetUpTestSuite()
    {
        // A function-local static runs its initialiser once per process, so setting the suite up
        // again, as with --gtest_repeat, adds no second listener.
        static const bool registered = [] {
            LogHub::AddLogListener(&Listen);
            return true;
        }();
        (void)registered;
    }

    void SetUp() override
    {
        preset = PlainPreset();
        preset->TextureMesh = 1;
        preset->EnableEnergyOptimization = 1;
        preset->DataWeight = 7.0f;
        preset->SmoothSteps = 4;
        preset->OptimizationSteps = 5;
        fusion.SetPreset(preset);
        // Face 0 (p0 p1 p2) and face 1 (p1' p3 p2') share the edge p1-p2 by
        // equal coordinates; face 2 lies apart.
        OrbMesh& mesh = *fusion.GetMesh();
        const Float3 points[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                                 {5, 5, 1}, {6, 5, 1}, {5, 6, 1}};
        // Each record gets its own position, so corners 1 and 3, and 2 and 5, are separate entries
        // with equal coordinates.
        for (int i = 0; i < 9; ++i) {
            mesh.AddPosition(points[i]);
            mesh.AddVertexRecord(i, -1, -1, -1);
        }
        mesh.AddFace(0, 1, 2, 0);
        mesh.AddFace(3, 4, 5, 1);
        mesh.AddFace(6, 7, 8, 0);
        mesh.UpdateFaceFaceTopology();
        for (int v = 0; v < 2; ++v) {
            FusionShot shot = FusionShot::Default();
            shot.SetSize(kWidth, kHeight);
            shot.SetData(std::vector<uint8_t>(kWidth * kHeight * 4, 0));
            fusion.FirstShots().push_back(shot);
        }
        fusion.ClearShots();
        // The black shot takes index 0, so view v lies at shot index v + 1; Fill and Paint rely on
        // that offset.
        fusion.AddBlackShot();
        ASSERT_TRUE(fusion.DecodeCapturedShots());
        MakeMapper();
        // Lines logged while the fixture was built, or by an earlier test, must not count in the
        // test that follows.
        TakeEnergyLines();
    }

    // Builds a new mapper with hand-set projections and qualities. Tests that change the step
    // counts in the preset call it again; this also discards any quality set before, which must
    // then be set anew.
    void MakeMapper()
    {
        mapper = std::make_unique<TextureMapper>(fusion, preset);
        // The shared edge runs along the top row in both views: E0 = p1 at
        // the left end, E1 = p2 at the right end.
        mapper->VertexProjections().assign(2, std::vector<VertexProjection>(9));
        // Both copies of a shared corner get the same uv, so the edge lands on the same pixels
        // whichever face it is read from.
        for (auto& records : mapper->VertexProjections()) {
            for (int p : {1, 3})
                Place(records[size_t(p)], {0.0f, 1.0f});
            for (int p : {2, 5})
                Place(records[size_t(p)], {1.0f, 1.0f});
        }
        mapper->FaceViews().assign(2, std::vector<FaceView>(3));
        for (auto& views : mapper->FaceViews())
            for (FaceView& view : views)
                view.quality = 0.5f;
    }
    // Puts every shifted candidate on the same point, so in mode 2 candidates differ only where a
    // test moves one.
    static void Place(VertexProjection& record, Float2 uv)
    {
        record.uv = uv;
        for (Float2& candidate : record.shiftedUV)
            candidate = uv;
    }
    void Fill(int view, uint8_t value)
    {
        int64_t w = 0, h = 0;
        uint8_t* pixels = fusion.GetShotPixels(view + 1, w, h);
        std::fill(pixels, pixels + w * h * 4, value);
    }
    // Writes the three colour bytes and leaves the fourth. Rows count from the top: x = 15, y = 0
    // starts at byte 60.
    void Paint(int view, int x, int y, uint8_t value)
    {
        int64_t w = 0, h = 0;
        uint8_t* pixels = fusion.GetShotPixels(view + 1, w, h);
        std::fill(pixels + (y * w + x) * 4, pixels + (y * w + x) * 4 + 3, value);
    }
    // Switches the costs from the preset's weights to the tune's. With data weight 100000, a
    // quality of 0.5 costs 50000 where the preset's weight of 7 gives 3.
    void UseTune(uint32_t data, uint32_t smooth, uint32_t steps, uint32_t cycles)
    {
        preset->TextureTune = 1;
        auto tune = std::make_shared<TextureTune>();
        ASSERT_TRUE(tune->SetDataCost(data) && tune->SetSmoothCost(smooth) && tune->SetSmoothSteps(steps)
                    && tune->SetOptimizationSteps(cycles));
        mapper->SetTextureTune(tune);
    }
    OrbMesh& Mesh() { return *fusion.GetMesh(); }
    std::vector<int32_t> Tags()
    {
        std::vector<int32_t> tags;
        for (const OrbMesh::Face& f : Mesh().Faces())
            tags.push_back(f.tag);
        return tags;
    }

    SoupFusion fusion;
    std::shared_ptr<Preset> preset;
    // Declared last, so it is destroyed before the preset and the fusion it was built with.
    std::unique_ptr<TextureMapper> mapper;
};

} // namespace

// The cost adds a jump for each of SmoothSteps + 1 samples along the shared edge and multiplies
// the sum by 10. A jump is the truncated colour distance plus one: 442 for black against white, 1
// for equal colours. In the reversed pair, columns 0 and 7 match and three do not, giving (3 * 442
// + 2) * 10 = 13280.
TEST_F(Labelling, SmoothnessCosts)
{
    // View 0 white, view 1 black unless a case paints it.
    struct Case
    {
        const char* name;
        int smoothSteps;
        int faceA, faceB, labelA, labelB;
        std::vector<std::array<int, 2>> whiteInView1; // pixels
        int64_t expected;
    } cases[] = {
        {"same labels", 4, 0, 1, 1, 1, {}, 0},
        {"self pair of a border face", 4, 0, 0, 0, 1, {}, 0},
        {"faces not adjacent", 4, 0, 2, 0, 1, {}, 0},
        {"negative sample count", -1, 0, 1, 0, 1, {}, 0},
        // Samples at x = 0, 3, 7, 11, 15 of the top row.
        {"black against white", 4, 0, 1, 0, 1, {}, 5 * 442 * 10},
        {"identical colours", 4, 0, 1, 0, 1, {{0, 0}, {3, 0}, {7, 0}, {11, 0}, {15, 0}}, 5 * 1 * 10},
        {"between the samples", 4, 0, 1, 0, 1, {{1, 0}, {2, 0}, {4, 0}, {15, 1}}, 5 * 442 * 10},
        // n = 0: the only sample sits at the far end (x = 15).
        {"one sample at the far end", 0, 0, 1, 0, 1, {{15, 0}}, 1 * 10},
        {"not at the near end", 0, 0, 1, 0, 1, {{0, 0}}, 442 * 10},
        {"reversed pair", 4, 1, 0, 1, 0, {{0, 0}, {7, 0}}, (3 * 442 + 2) * 10},
    };
    for (const Case& c : cases) {
        preset->SmoothSteps = c.smoothSteps;
        MakeMapper();
        // Both views are refilled for each case, otherwise white pixels painted for the previous
        // one would still be there.
        Fill(0, 255);
        Fill(1, 0);
        for (const auto& p : c.whiteInView1)
            Paint(1, p[0], p[1], 255);
        EXPECT_EQ(mapper->SmoothCost(c.faceA, c.faceB, c.labelA, c.labelB), c.expected) << c.name;
        // The labelling counts on the cost keeping with the labels swapped.
        EXPECT_EQ(mapper->SmoothCost(c.faceA, c.faceB, c.labelB, c.labelA), c.expected) << c.name << " swapped";
    }
}

TEST_F(Labelling, AdjacentFacesSharingOnePositionCostNothing)
{
    Fill(0, 255);
    Fill(1, 0);
    // Shows that the edge has a cost beforehand, so the zeros below come from the moved corner
    // alone.
    ASSERT_EQ(mapper->SmoothCost(0, 1, 0, 1), 5 * 442 * 10);
    // Face 1's copy of p2 moves: the faces are still listed as neighbours
    // but share one position exactly.
    Mesh().SetPosition(5, {0.0f, 1.0f, 1.5f});
    EXPECT_EQ(mapper->SmoothCost(0, 1, 0, 1), 0);
    EXPECT_EQ(mapper->SmoothCost(1, 0, 1, 0), 0);
}

TEST_F(Labelling, BlackWhiteEdgeAtTheTuneMaximaNeedsMoreThan32Bits)
{
    UseTune(100000, 100000, 50, 50);
    Fill(0, 255);
    Fill(1, 0);
    // 51 samples * 442 * 100000 = 2254200000, which is above the signed 32-bit maximum of
    // 2147483647.
    EXPECT_EQ(mapper->SmoothCost(0, 1, 0, 1), int64_t(2254200000));
    // An unevaluated view costs 101 data weights.
    mapper->FaceViews()[1][0].quality = -100.0f;
    EXPECT_EQ(mapper->DataCost(0, 1), 101 * 100000);
    EXPECT_EQ(mapper->DataCost(0, 0), 50000);
}

// The data cost is (1 - quality) * weight, truncated: at weight 7, quality 0.5 gives 3, -100 gives
// 707 and 0.9 gives 0.
TEST_F(Labelling, DataCostsOfBothModes)
{
    mapper->FaceViews()[0][1].quality = -100.0f;
    mapper->FaceViews()[1][1].quality = 0.9f;
    Mesh().SetFaceTag(2, -1);
    EXPECT_EQ(mapper->DataCost(1, 0), 101 * 7);
    EXPECT_EQ(mapper->DataCost(1, 1), int64_t(0.1f * 7.0f)); // single precision, truncated
    EXPECT_EQ(mapper->DataCost(2, 0), 3);                     // tag -1 still costs in mode 1
    // Converting NaN to an integer is undefined in C++, so the cost of such a face is pinned to 0.
    mapper->FaceViews()[0][0].quality = std::numeric_limits<float>::quiet_NaN(); // a collapsed face
    EXPECT_EQ(mapper->DataCost(0, 0), 0);
    // In mode 2 a label packs view and candidate as view * 9 + candidate: 4 is candidate 4 of view
    // 0, and 17 is candidate 8 of view 1.
    mapper->SetMode(2);
    EXPECT_EQ(mapper->DataCost(1, 0 * 9 + 4), 101 * 7);
    EXPECT_EQ(mapper->DataCost(1, 1 * 9 + 8), int64_t(0.1f * 7.0f));
    // Unlike mode 1, where the same face costs 3, a face with tag -1 is free under all 18 labels.
    for (int label = 0; label < 18; ++label)
        EXPECT_EQ(mapper->DataCost(2, label), 0) << label;
}

TEST_F(Labelling, ShiftedCandidatesAreSampledBilinearlyAtTheStageLevel)
{
    mapper->SetMode(2);
    Fill(0, 255);
    Fill(1, 255);
    // Candidate 0 of view 1 is moved off the image: black there.
    for (int p : {1, 2, 3, 5}) {
        mapper->VertexProjections()[1][size_t(p)].shiftedUV[0] = {-1.0f, -1.0f};
        // A bilinear read needs all four surrounding pixels inside the image. The fixture's
        // corners lie on the border and would read black, so candidate 4 is moved to the middle in
        // both views.
        mapper->VertexProjections()[1][size_t(p)].shiftedUV[4] = {0.5f, 0.5f};
        mapper->VertexProjections()[0][size_t(p)].shiftedUV[4] = {0.5f, 0.5f};
    }
    EXPECT_EQ(mapper->SmoothCost(0, 1, 4, 9 + 4), 5 * 1 * 10);
    EXPECT_EQ(mapper->SmoothCost(0, 1, 4, 9 + 0), 5 * 442 * 10);
    // A face without a view takes no part in the smoothness of mode 2.
    Mesh().SetFaceTag(1, -1);
    EXPECT_EQ(mapper->SmoothCost(0, 1, 4, 9 + 0), 0);
}

TEST_F(Labelling, SingleResolutionLogsEnergiesAndRelabelsOnlyFacesWithAView)
{
    // View 1 sees every face better; both views are black, so a seam would
    // only add cost.
    for (FaceView& view : mapper->FaceViews()[1])
        view.quality = 0.9f;
    Mesh().SetFaceTag(2, -1);
    mapper->LabelViews();
    // Face 2 is part of the energy, but its tag of -1 is kept when labels are written back.
    EXPECT_EQ(Tags(), (std::vector<int32_t>{1, 1, -1}));
    const QStringList lines = TakeEnergyLines();
    ASSERT_EQ(lines.size(), 2);
    QRegularExpression before("^Before (\\d+)$"), after("^After (\\d+)$");
    const auto b = before.match(lines[0]), a = after.match(lines[1]);
    ASSERT_TRUE(b.hasMatch() && a.hasMatch()) << lines.join('|').toStdString();
    // Start: all faces at label 0, data 3 + 3 + 3, no seam.
    EXPECT_EQ(b.captured(1).toLongLong(), 9);
    // With every face at label 1, each data cost is int(0.1 * 7) = 0 and equal labels add no seam.
    // Had face 2 stayed at label 0, its 3 would remain.
    EXPECT_EQ(a.captured(1).toLongLong(), 0);
}

TEST_F(Labelling, CycleLimitZeroKeepsTheStartingLabels)
{
    for (FaceView& view : mapper->FaceViews()[1])
        view.quality = 0.9f;
    preset->OptimizationSteps = 0;
    MakeMapper();
    // MakeMapper has reset the qualities to 0.5, so view 1 is made the better one again; only the
    // cycle limit then keeps the labels from moving.
    for (FaceView& view : mapper->FaceViews()[1])
        view.quality = 0.9f;
    Mesh().SetFaceTag(2, -1);
    mapper->LabelViews();
    // Mode 1 starts from label 0 whatever the tags say, so face 1 loses its tag of 1 even with no
    // cycle run.
    EXPECT_EQ(Tags(), (std::vector<int32_t>{0, 0, -1}));

    Mesh().SetFaceTag(0, 1);
    Mesh().SetFaceTag(1, 0);
    mapper->SetMode(2);
    mapper->LabelStage(0);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{1, 0, -1}));
    // Mode 2 starts from the tags, at candidate 4: 1 * 9 + 4 = 13 and 0 * 9 + 4 = 4. The face
    // without a view is stored as 0.
    EXPECT_EQ(mapper->StageLabels()[0], (std::vector<int32_t>{13, 4, 0}));
    // Two lines from the LabelViews run and four from the LabelStage run, as nothing was taken in
    // between.
    EXPECT_EQ(TakeEnergyLines().size(), 2 + 4);
}

TEST_F(Labelling, MultiResolutionLogsFourLinesAndStoresFullLabels)
{
    mapper->SetMode(2);
    Fill(0, 255);
    Fill(1, 0);
    // Face 0 sees view 1 best; face 1 has no view and keeps tag -1.
    mapper->FaceViews()[1][0].quality = 0.9f;
    Mesh().SetFaceTag(1, -1);
    mapper->LabelStage(0);
    const std::vector<int32_t> tags = Tags();
    EXPECT_EQ(tags[0], 1);
    EXPECT_EQ(tags[1], -1);
    // Only the view is checked: all nine candidates share one point and one data cost, so none is
    // better than another.
    EXPECT_EQ(mapper->StageLabels()[0][0] / 9, 1);
    EXPECT_EQ(mapper->StageLabels()[0][1], 0);
    const QStringList lines = TakeEnergyLines();
    ASSERT_EQ(lines.size(), 4);
    const char* prefixes[] = {"Before total Energy ", "Before Smooth Energy ", "After total Energy ",
                              "After Smooth Energy "};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].startsWith(prefixes[i])) << lines[i].toStdString();
}

TEST_F(Labelling, NothingHappensWithoutCurrentAdjacency)
{
    for (FaceView& view : mapper->FaceViews()[1])
        view.quality = 0.9f;
    const std::vector<int32_t> before = Tags();
    Mesh().AddFace(0, 1, 2, 0); // the adjacency is now out of date
    // The views hold one entry per face, so they grow with the mesh. The first three entries keep
    // their values, and view 1 still scores better, which would move tags if labelling ran.
    mapper->FaceViews()[0].resize(4);
    mapper->FaceViews()[1].resize(4, FaceView{true, false, 0.9f});
    mapper->LabelViews();
    mapper->SetMode(2);
    mapper->LabelStage(0);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{before[0], before[1], before[2], 0}));
    EXPECT_TRUE(TakeEnergyLines().isEmpty());
}

TEST_F(Labelling, FewerThanTwoLabelsOrNoFacesChangeNothing)
{
    // One view leaves a single label in mode 1, so there is nothing to choose between.
    mapper->VertexProjections().resize(1);
    mapper->FaceViews().resize(1);
    mapper->LabelViews();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(TakeEnergyLines().isEmpty());

    fusion.GetMesh()->Clear();
    // The table is rebuilt after clearing, so that the case tested is a mesh without faces and not
    // an outdated adjacency.
    fusion.GetMesh()->UpdateFaceFaceTopology();
    mapper->SetMode(2);
    mapper->LabelStage(0);
    EXPECT_TRUE(TakeEnergyLines().isEmpty());
}
