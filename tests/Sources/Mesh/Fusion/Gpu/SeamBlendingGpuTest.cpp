// Seam blending on the render system's OpenGL context: a fan of three faces
// around a centre, each face textured from its own flat-coloured view, so
// every pair of views shares one seam.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <string>

using vmesh::Float2;
using vmesh::Float3;

namespace {

constexpr int kSide = 64;
const uint8_t kColours[3] = {40, 120, 200};
// Each face's corners (centre, outer a, outer b) in its own view.
const Float2 kCornerUV[3] = {{0.5f, 0.8f}, {0.1f, 0.2f}, {0.9f, 0.2f}};

class GpuSeams : public texturingtest::RenderSystemTest
{
};

struct Fan
{
    OrbFusion fusion;
    std::vector<std::vector<uint8_t>> before;

    // tags: the view of each face (0 .. views - 1).
    // A view numbered oddView gets half the side.
    Fan(int views, const int tags[3], int edgeRadius, int oddView = -1)
    {
        auto preset = std::make_shared<Preset>();
        preset->EdgeRadius = edgeRadius;
        fusion.SetPreset(preset);
        OrbMesh& mesh = *fusion.GetMesh();
        const float pi = 3.14159265f;
        mesh.AddPosition({0, 0, 1});
        for (int k = 0; k < 3; ++k)
            mesh.AddPosition({std::cos(2 * pi * k / 3), std::sin(2 * pi * k / 3), 1});
        for (const Float2& uv : kCornerUV)
            mesh.AddTexCoord(uv.u, uv.v);
        for (int f = 0; f < 3; ++f) {
            const int32_t first = int32_t(mesh.Vertices().size());
            const int32_t positions[3] = {0, 1 + f, 1 + (f + 1) % 3};
            for (int c = 0; c < 3; ++c)
                mesh.AddVertexRecord(positions[c], -1, c, -1);
            mesh.AddFace(first, first + 1, first + 2, tags[f]);
        }
        mesh.UpdateTopology();
        fusion.AddShot(kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 0), FusionShot::kBlackShot);
        for (int v = 0; v < views; ++v) {
            const int side = v == oddView ? kSide / 2 : kSide;
            std::vector<uint8_t> pixels(size_t(side * side * 4), kColours[v]);
            for (size_t i = 3; i < pixels.size(); i += 4)
                pixels[i] = 255;
            fusion.AddShot(side, side, pixels);
            before.push_back(pixels);
        }
    }
    void Blend()
    {
        TextureMapper mapper(fusion, fusion.GetPreset());
        mapper.BlendSeams();
    }
    const uint8_t* View(int v)
    {
        int64_t w = 0, h = 0;
        return fusion.GetShotPixels(v + 1, w, h);
    }
    bool Unchanged(int v) { return std::equal(before[v].begin(), before[v].end(), View(v)); }
    // Byte 0 three pixels inside the face from the middle of its edge from
    // the centre to outer corner `outer` (1 or 2), in the face's own view.
    uint8_t NearEdge(int v, int outer)
    {
        const Float2 mid = {(kCornerUV[0].u + kCornerUV[outer].u) / 2, (kCornerUV[0].v + kCornerUV[outer].v) / 2};
        const Float2 centroid = {0.5f, 0.4f};
        const float du = centroid.u - mid.u, dv = centroid.v - mid.v;
        const float length = std::sqrt(du * du * kSide * kSide + dv * dv * kSide * kSide);
        const float x = mid.u * kSide + 3.0f * du * kSide / length;
        const float y = (1.0f - mid.v) * kSide - 3.0f * dv * kSide / length;
        return View(v)[(size_t(y) * kSide + size_t(x)) * 4];
    }
    uint8_t AtCentroid(int v) { return View(v)[(size_t((1.0f - 0.4f) * kSide) * kSide + kSide / 2) * 4]; }
};

// Three views: pairs (2, 1), (2, 0), (1, 0). View 0 never changes; view 1
// moves towards view 0 along their seam but keeps its colour along its
// seam with view 2, which never serves as a neighbour; view 2 moves
// towards both. Far from the seams every view keeps its colour.
TEST_F(GpuSeams, ThreeViewsBlendTheListedPairsOnly)
{
    const int tags[3] = {0, 1, 2}; // face f borders f - 1 at outer 1 and f + 1 at outer 2
    Fan fan(3, tags, 4);
    fan.Blend();
    EXPECT_TRUE(fan.Unchanged(0));
    EXPECT_LT(fan.NearEdge(1, 1), 110); // seam with face 0 (view 0)
    EXPECT_GT(fan.NearEdge(1, 1), 40);
    EXPECT_EQ(fan.NearEdge(1, 2), 120); // seam with face 2 (view 2)
    EXPECT_GT(fan.NearEdge(2, 1), 130); // seam with face 1 (view 1), from 200 down
    EXPECT_LT(fan.NearEdge(2, 1), 200);
    EXPECT_LT(fan.NearEdge(2, 2), 190); // seam with face 0 (view 0)
    for (int v = 1; v < 3; ++v)
        EXPECT_EQ(fan.AtCentroid(v), kColours[v]) << v;
    // Alpha survives blending.
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(fan.View(v)[(size_t(20) * kSide + 32) * 4 + 3], 255);
}

// Two views: only (1, 0); view 1 moves towards view 0 along both seams.
TEST_F(GpuSeams, TwoViewsBlendOnlyTheSecondTowardsTheFirst)
{
    const int tags[3] = {0, 1, 0};
    Fan fan(2, tags, 4);
    fan.Blend();
    EXPECT_TRUE(fan.Unchanged(0));
    EXPECT_LT(fan.NearEdge(1, 1), 110);
    EXPECT_LT(fan.NearEdge(1, 2), 110);
}

// No band (radius 0), no current adjacency, no texture coordinates: no
// image changes.
TEST_F(GpuSeams, SkippedStepsLeaveEveryImage)
{
    const int tags[3] = {0, 1, 2};
    for (int variant = 0; variant < 3; ++variant) {
        Fan fan(3, tags, variant == 0 ? 0 : 4);
        OrbMesh& mesh = *fan.fusion.GetMesh();
        if (variant == 1)
            mesh.AddFace(0, 1, 2, -1); // an edit: the face-face table goes stale
        if (variant == 2)
            mesh.ClearTexCoords();
        ASSERT_EQ(mesh.IsFaceFaceValid(), variant != 1);
        fan.Blend();
        for (int v = 0; v < 3; ++v)
            EXPECT_TRUE(fan.Unchanged(v)) << "variant " << variant << " view " << v;
    }
}

// A view of another size than the first is neither blended nor used as a
// neighbour, and the log says so; the other pairs go on.
TEST_F(GpuSeams, ViewsOfAnotherSizeAreLeftOutAndLogged)
{
    static std::vector<std::string> lines;
    static bool listening = false;
    if (!listening) {
        LogHub::AddLogListener([](const QString& text, bool) { lines.push_back(text.toStdString()); });
        listening = true;
    }
    lines.clear();
    const int tags[3] = {0, 1, 2};
    Fan fan(3, tags, 4, 1);
    fan.Blend();
    EXPECT_TRUE(fan.Unchanged(0));
    EXPECT_TRUE(fan.Unchanged(1));
    EXPECT_EQ(fan.NearEdge(2, 1), 200); // its seam with view 1 is not blended
    EXPECT_LT(fan.NearEdge(2, 2), 190); // its seam with view 0 is
    auto logged = [](const char* part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("view 1 differs in size from the first view; not blended"));
    EXPECT_TRUE(logged("view 1 differs in size from the first view; not used as a neighbour"));
}

} // namespace
