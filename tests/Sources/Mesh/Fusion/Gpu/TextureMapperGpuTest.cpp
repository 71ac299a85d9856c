// Texturing on the texturing worker, its depth renders queued to the render
// thread (the GUI thread, which waits serving them), and on the GUI thread.
#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <atomic>

using vmesh::Float3;

namespace {

class GpuTexturing : public texturingtest::RenderSystemTest
{
};

struct DoneFlag : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        last = code;
        done = true;
        rendertaskpump::Notify();
    }
    std::atomic<bool> done{false};
    std::atomic<int> last{0};
};

void AddFace(OrbMesh& mesh, const Float3& a, const Float3& b, const Float3& c)
{
    const int32_t first = int32_t(mesh.Vertices().size());
    for (const Float3& p : {a, b, c}) {
        mesh.AddPosition(p);
        mesh.AddVertexRecord(int32_t(mesh.Positions().size() - 1), -1, -1, -1);
    }
    mesh.AddFace(first, first + 1, first + 2, -1);
}

// A face in front, one with a corner behind it, one reaching out of the
// image: only the first is textured, by the GL depth render as by the CPU.
TEST_F(GpuTexturing, WorkerAndGuiThreadRunsHideTheSameCorners)
{
    for (bool async : {true, false}) {
        fusiontest::SoupFusion fusion;
        auto preset = fusiontest::PlainPreset();
        preset->TextureMesh = 1;
        fusion.SetPreset(preset);
        OrbMesh& mesh = *fusion.GetMesh();
        AddFace(mesh, {-0.05f, -0.05f, 1}, {-0.05f, 0.1f, 1}, {0.1f, -0.05f, 1});
        AddFace(mesh, {0, 0, 2}, {0, 0.8f, 2}, {0.8f, 0, 2});
        AddFace(mesh, {0.2f, -0.2f, 1}, {0.2f, 0, 1}, {5, -0.2f, 1});
        StreamCameraParams camera;
        camera.width = 64;
        camera.height = 48;
        camera.fx = camera.fy = 50.0f;
        camera.cx = 31.5f;
        camera.cy = 23.5f;
        FusionShot shot = FusionShot::Default();
        shot.SetSize(64, 48);
        shot.SetColourCamera(camera);
        shot.SetDepthCamera(camera);
        shot.SetData(std::vector<uint8_t>(64 * 48 * 4, 120));
        fusion.FirstShots().push_back(shot);
        DoneFlag events;
        fusion.AddListener(&events);
        ASSERT_TRUE(fusion.StartTexturing(async, nullptr));
        rendertaskpump::WaitServing([&] { return events.done.load(); });
        EXPECT_EQ(events.last.load(), TexturingDone);
        const char* where = async ? "worker" : "GUI thread";
        EXPECT_EQ(mesh.Faces()[0].tag, 0) << where;
        EXPECT_EQ(mesh.Faces()[1].tag, -1) << where;
        EXPECT_EQ(mesh.Faces()[2].tag, -1) << where;
        fusion.StopTexturingThread();
        fusion.RemoveListener(&events);
    }
}

} // namespace
