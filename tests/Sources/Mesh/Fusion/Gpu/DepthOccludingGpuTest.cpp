// The depth-occlusion task on the render system's OpenGL context (Mesa
// under the test's X server), and fusion workers that wait for its jobs
// while the GUI thread waits for them.
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"
#include "tests/Sources/Mesh/Fusion/DepthTriangles.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

using vmesh::Float3;

namespace {

class GpuTask : public texturingtest::RenderSystemTest
{
};

TEST_F(GpuTask, ClassifiesAgainstTheRenderedDepth)
{
    OrbDepthOccluding task;
    task.AllocateTarget(8, 6);
    ASSERT_TRUE(task.UsesGpu());
    // A triangle over the last column of the first row (one corner inside
    // the image), and one with every corner outside that crosses it all.
    const Float3 triangles[] = {{0.5f, -1, 2}, {1.5f, -1, 2}, {1.5f, 0, 2}, {-3, -3, 0.5f}, {3, -3, 0.5f}, {0, 5, 0.5f}};
    task.SetInput(triangles, 2);
    EXPECT_EQ(task.RangeMin(), 0.5f); // the dropped triangle still widens the range
    EXPECT_EQ(task.RangeMax(), 2.0f);
    task.Render();
    EXPECT_NEAR(task.DepthAt(7, 0), 2.0f, 1e-5f); // x = 1: last column; y = -1: first row read back
    EXPECT_EQ(task.DepthAt(3, 3), 0.0f);            // the crossing triangle was not drawn
    EXPECT_EQ(task.DepthAt(0, 5), 0.0f);
    const Float3 points[] = {{1, -1, 2.0009f}, {1, -1, 2.0011f}, {-1, 1, 1.0f}, {1.01f, 0, 1.0f}};
    uint8_t codes[4] = {};
    task.Classify(points, 4, codes);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[2], 4);
    EXPECT_EQ(codes[3], 2);

    // Input of one depth: the range is widened so the projection stays
    // finite, and the surface is drawn at that depth.
    const Float3 flat[] = {{-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, -1, 3}, {1, 1, 3}, {-1, 1, 3}};
    task.SetInput(flat, 2);
    task.Render();
    EXPECT_NEAR(task.DepthAt(4, 3), 3.0f, 1e-5f);
    float lo = 3.0f, hi = 3.0f;
    OrbDepthOccluding::WidenRange(lo, hi);
    EXPECT_FLOAT_EQ(lo, 2.999f);
    EXPECT_FLOAT_EQ(hi, 3.001f);
    lo = hi = 0.0005f;
    OrbDepthOccluding::WidenRange(lo, hi);
    EXPECT_FLOAT_EQ(lo, 0.001f);
    EXPECT_FLOAT_EQ(hi, 0.002f);

    // No input: nothing is drawn and the image keeps its values.
    task.SetInput(flat, 0);
    task.Render();
    EXPECT_NEAR(task.DepthAt(4, 3), 3.0f, 1e-5f);
    task.Release();
}

// Only the pixels the triangles can reach are drawn and read: a render
// gives the bytes of one whose triangles reach the whole frame, and what an
// earlier, larger render drew is gone.
TEST_F(GpuTask, ARenderReadsOnlyWhatItsTrianglesReachWithTheWholeFramesBytes)
{
    constexpr int kW = 64, kH = 48;
    const Float3 shape[] = {{-0.3f, -0.6f, 2.0f}, {0.45f, -0.2f, 2.5f}, {-0.1f, 0.55f, 3.0f},
                            {0.2f, 0.1f, 1.5f},   {0.7f, 0.6f, 1.5f},   {0.1f, 0.9f, 2.0f}};
    // The same with a speck in the far corner, which stretches the region
    // to the whole frame, and a cover of everything.
    Float3 stretched[9];
    std::copy(shape, shape + 6, stretched);
    stretched[6] = {-1.0f, -1.0f, 4.0f};
    stretched[7] = {-0.99f, -1.0f, 4.0f};
    stretched[8] = {-1.0f, -0.99f, 4.0f};
    const Float3 cover[] = {{-1, -1, 1.2f}, {1, -1, 1.2f}, {1, 1, 1.2f}, {-1, -1, 1.2f}, {1, 1, 1.2f}, {-1, 1, 1.2f}};
    const auto image = [&](const Float3* first, int count, const Float3* then, int thenCount) {
        OrbDepthOccluding task;
        task.AllocateTarget(kW, kH);
        EXPECT_TRUE(task.UsesGpu());
        task.SetInput(first, count);
        task.Render();
        if (then) {
            task.SetInput(then, thenCount);
            task.Render();
        }
        std::vector<float> depth;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                depth.push_back(task.DepthAt(x, y));
        return depth;
    };
    const std::vector<float> alone = image(shape, 2, nullptr, 0);
    const std::vector<float> whole = image(stretched, 3, nullptr, 0);
    const std::vector<float> afterCover = image(cover, 2, shape, 2);
    size_t drawn = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
        drawn += alone[i] != 0.0f;
        if (whole[i] != 4.0f) { // the speck's own pixels
            ASSERT_EQ(alone[i], whole[i]) << i % kW << ", " << i / kW;
        }
        ASSERT_EQ(afterCover[i], alone[i]) << i % kW << ", " << i / kW;
    }
    EXPECT_GT(drawn, size_t(200));
}

// An input made on another thread, in room that held a larger one, draws
// the bytes SetInput draws: the occlusion's renders take inputs the pool
// made ahead.
TEST_F(GpuTask, AnInputMadeAheadElsewhereDrawsAsSetInputDoes)
{
    constexpr int kW = 64, kH = 48;
    const Float3 shape[] = {{-0.3f, -0.6f, 2.0f}, {0.45f, -0.2f, 2.5f}, {-0.1f, 0.55f, 3.0f},
                            {0.2f, 0.1f, 1.5f},   {0.7f, 0.6f, 1.5f},   {0.1f, 0.9f, 2.0f},
                            {-3.0f, -3.0f, 0.5f}, {3.0f, -3.0f, 0.5f},  {0.0f, 5.0f, 0.5f}};
    const Float3 cover[] = {{-1, -1, 1.2f}, {1, -1, 1.2f}, {1, 1, 1.2f}, {-1, -1, 1.2f}, {1, 1, 1.2f}, {-1, 1, 1.2f},
                            {-1, -1, 0.9f}, {1, -1, 0.9f}, {1, 1, 0.9f}, {-1, -1, 0.9f}, {1, 1, 0.9f}, {-1, 1, 0.9f}};
    const auto image = [&](OrbDepthOccluding& task) {
        std::vector<float> depth;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                depth.push_back(task.DepthAt(x, y));
        return depth;
    };
    OrbDepthOccluding direct;
    direct.AllocateTarget(kW, kH);
    ASSERT_TRUE(direct.UsesGpu());
    direct.SetInput(shape, 3);
    direct.Render();

    OrbDepthOccluding ahead;
    ahead.AllocateTarget(kW, kH);
    OrbDepthOccluding::Input input;
    std::thread maker([&] {
        OrbDepthOccluding::PrepareInput(cover, 4, kW, kH, true, input);
        OrbDepthOccluding::PrepareInput(shape, 3, kW, kH, true, input);
    });
    maker.join();
    ahead.SetPrepared(input);
    ahead.Render();
    EXPECT_EQ(ahead.RangeMin(), direct.RangeMin());
    EXPECT_EQ(ahead.RangeMax(), direct.RangeMax());
    const std::vector<float> expected = image(direct), got = image(ahead);
    size_t drawn = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        drawn += expected[i] != 0.0f;
        ASSERT_EQ(got[i], expected[i]) << i % kW << ", " << i / kW;
    }
    EXPECT_GT(drawn, size_t(200));
    // An input made for the CPU drawing still draws on the GPU.
    OrbDepthOccluding::PrepareInput(shape, 3, kW, kH, false, input);
    ahead.SetPrepared(input);
    ahead.Render();
    EXPECT_EQ(image(ahead), expected);
}

// The CPU drawing, which takes the shots where the GL rasterises in
// software, draws the render's image: the same depths but for the last
// float bits of the interpolation, at every pixel but the odd one whose
// centre lies on a triangle's edge (the CPU draws every edge, the GL's
// fill rule some: that pixel shows what lies behind, or nothing). Small and large triangles in front of each other, some
// past the image's edges, on a size no multiple of four.
TEST_F(GpuTask, TheCpuDrawingDrawsTheRendersImage)
{
    EXPECT_TRUE(OrbTexturingBaseTask::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    for (const char* hardware : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                                 "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
        EXPECT_FALSE(OrbTexturingBaseTask::IsSoftwareRenderer(hardware)) << hardware;
    EXPECT_FALSE(OrbTexturingBaseTask::IsSoftwareRenderer(nullptr));
    constexpr int kW = 203, kH = 151;
    const std::vector<Float3> corners = fusiontest::DepthTriangles(99, 600, 5, 0.6f, 0.05f, 1.1f);
    const int triangles = int(corners.size() / 3);
    OrbDepthOccluding gpu;
    gpu.AllocateTarget(kW, kH);
    ASSERT_TRUE(gpu.UsesGpu());
    EXPECT_TRUE(gpu.RendersInSoftware()); // Mesa's llvmpipe under the test's X server
    gpu.SetInput(corners.data(), triangles);
    gpu.Render();
    OrbDepthOccluding cpu;
    cpu.AllocateImage(kW, kH, DepthPixelCentres::kGlViewport);
    ASSERT_FALSE(cpu.UsesGpu());
    cpu.SetInput(corners.data(), triangles);
    cpu.Render();
    size_t covered = 0, apart = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float want = gpu.DepthAt(x, y), got = cpu.DepthAt(x, y);
            covered += want != 0.0f;
            apart += (want == 0.0f) != (got == 0.0f) || std::fabs(got - want) > 1e-5f * want;
        }
    EXPECT_GT(covered, size_t(kW * kH / 2));
    EXPECT_LE(apart, covered / 1000) << apart << " of " << covered << " pixels apart";
}

TEST_F(GpuTask, WorkerJobsRunWhileTheGuiThreadWaitsRenderingOnOrStopped)
{
    for (bool stopped : {false, true}) {
        if (stopped)
            RenderSystem::Instance().Manager()->StopRendering();
        std::atomic<bool> finished{false};
        float depth = 0.0f;
        std::thread worker([&] {
            OrbDepthOccluding task(true);
            task.AllocateTarget(4, 4);
            const Float3 square[] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
            task.SetInput(square, 2);
            task.Render();
            depth = task.DepthAt(2, 2);
            task.Release();
            finished = true;
            rendertaskpump::Notify();
        });
        rendertaskpump::WaitServing([&] { return finished.load(); });
        worker.join();
        EXPECT_NEAR(depth, 1.0f, 1e-5f) << (stopped ? "stopped" : "rendering");
    }
    RenderSystem::Instance().Manager()->StartRendering();
}

struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// A mesh worker removing occluded faces with GPU jobs, and its fusion
// destroyed on the GUI thread right away: the destruction waits for the
// worker and serves its jobs.
TEST_F(GpuTask, DestroyingAFusionWhoseMeshWorkerWaitsForTheGpuEnds)
{
    for (bool stopped : {false, true}) {
        if (stopped)
            RenderSystem::Instance().Manager()->StopRendering();
        Events events;
        {
            fusiontest::SoupFusion fusion;
            auto preset = fusiontest::PlainPreset();
            preset->EnableOccludingForSurface = true;
            fusion.SetPreset(preset);
            fusion.soup = fusiontest::SphereSoup(Float3{0, 0, 1}, 0.2f, 12, 16);
            FusionShot shot = FusionShot::Default();
            StreamCameraParams camera;
            camera.width = 64;
            camera.height = 48;
            camera.fx = camera.fy = 60.0f;
            camera.cx = 31.5f;
            camera.cy = 23.5f;
            shot.SetSize(64, 48);
            shot.SetColourCamera(camera);
            shot.SetDepthCamera(camera);
            fusion.FirstShots().push_back(shot);
            fusion.AddListener(&events);
            ASSERT_TRUE(fusion.CreateMeshAsync(true));
        }
        ASSERT_EQ(events.codes.size(), 1u);
        EXPECT_EQ(events.codes[0], MeshCreated) << (stopped ? "stopped" : "rendering");
    }
    RenderSystem::Instance().Manager()->StartRendering();
}

} // namespace
