/*
 * Checks that the updater turns a fusion's rendered view into a texture and tells its views about
 * it. A timer tick posts work to a scheduler and the tests run that work by hand with RunTasks, so
 * they choose when the texture appears. The expected picture comes from rendering the same fusion
 * directly with the pose the updater should have used, and the two are compared byte for byte.
 * Later tests cover when views are notified, which notifications a fusion view accepts, and when a
 * tick asks for a redraw.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/views/FusionView.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/render/support/FeederSupport.h"

#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using feedertest::CountingManager;
using feedertest::RecordingView;

namespace {

constexpr int kWidth = 160; // 160 x 120 images
// Edge length of the volume. Its half, 0.3, is the centre the orbit test turns about.
constexpr float kEdge = 0.6f;

// A fusion holding a 32³ volume fused from two depth frames of the scene.
std::shared_ptr<OrbFusion> SmallFusion()
{
    static const FusionPreset preset = trackertest::DefaultPreset();
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Pose start = fusionscene::LookingAtCentre(0.0, 0.7);
    std::unique_ptr<FusionTracker> tracker = trackertest::MakeTracker(preset, start, kWidth, 32, kEdge);
    // Both frames are taken from the start pose, so the camera does not move between them.
    for (int i = 0; i < 2; ++i)
        trackertest::Feed(*tracker, fusionscene::Depth(scene, start, kWidth, 0.0, i));
    auto fusion = std::make_shared<OrbFusion>();
    fusion->SetTracker(std::move(tracker));
    return fusion;
}

std::vector<std::uint8_t> Render(OrbFusion& fusion, const std::array<float, 16>& pose)
{
    // 160 x 120 pixels of 4 bytes, 76800 in all; RenderView gets only a pointer, so the size must
    // be right here.
    std::vector<std::uint8_t> image(std::size_t(kWidth) * (kWidth * 3 / 4) * 4);
    EXPECT_TRUE(fusion.RenderView(image.data(), pose, false));
    return image;
}

// Alpha is not looked at, so an opaque black picture counts as empty. Without this check two blank
// pictures would compare equal and prove nothing.
bool HasContent(const std::vector<std::uint8_t>& image)
{
    for (std::size_t i = 0; i < image.size(); i += 4)
        if (image[i] || image[i + 1] || image[i + 2])
            return true;
    return false;
}

class FusionUpdaterGl : public feedertest::GlManagerTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(trackertest::InitFusionLayer()); }
    static void TearDownTestSuite() { trackertest::ReleaseFusionLayer(); }

    std::vector<std::uint8_t> Texture(FusionUpdater& updater)
    {
        // Read as BGRA bytes, so the result can be compared directly with what RenderView wrote.
        return ReadBack(updater.GetTexture().get(), GL_BGRA, GL_UNSIGNED_BYTE, 4);
    }
};

} // namespace

TEST_F(FusionUpdaterGl, ATickShowsTheFusionFromItsCamera)
{
    std::shared_ptr<OrbFusion> fusion = SmallFusion();
    FusionUpdater updater(manager);
    updater.Start(fusion);
    updater.UpdateTimer();
    // The tick only posts the work; the texture exists once the tasks have run.
    RunTasks();
    ASSERT_TRUE(updater.GetTexture());
    EXPECT_EQ(updater.GetTexture()->width(), kWidth);
    EXPECT_EQ(updater.GetTexture()->height(), kWidth * 3 / 4);
    const std::vector<std::uint8_t> expected = Render(*fusion, fusion->GetCurrentPose());
    ASSERT_TRUE(HasContent(expected)) << "the scene must be in sight";
    EXPECT_EQ(Texture(updater), expected);
}

TEST_F(FusionUpdaterGl, OrbitTicksTurnTheCameraAboutTheVolumeCentre)
{
    std::shared_ptr<OrbFusion> fusion = SmallFusion();
    FusionUpdater updater(manager);
    updater.SetOrbit(true);
    updater.SetOrbitSpeed(30.0f * float(M_PI) / 180.0f);
    updater.SetOrbitDistance(0.7f);
    // Starting the timer hands over the 33 ms interval from which each tick's angle is worked out,
    // and the interval survives the stop.
    updater.StartTimer(33);
    updater.StopTimer(); // the test ticks by hand
    updater.Start(fusion);
    updater.UpdateTimer();
    // 0.033 s at 30 degrees, or pi/6 radians, per second is about 0.0173 radians a tick.
    const float step = 0.033f * float(M_PI) / 6.0f;
    EXPECT_NEAR(updater.GetOrbitAngle(), step, 1e-6);
    updater.UpdateTimer();
    EXPECT_NEAR(updater.GetOrbitAngle(), 2 * step, 1e-6);
    // Both ticks are already counted, so the picture must show the angle after the second one.
    RunTasks();

    // Ry(a) . T(0, 0, -d) as a product of the two, then half the volume's
    // origin added to the translation.
    const float a = updater.GetOrbitAngle();
    const float ry[16] = {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0, std::sin(a), 0, std::cos(a), 0, 0, 0, 0, 1};
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.7f, 1};
    std::array<float, 16> pose{};
    // Matrices are stored by columns: row r of column c is at c * 4 + r, so the translation sits
    // in elements 12 to 14.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                pose[c * 4 + r] += ry[k * 4 + r] * t[c * 4 + k];
    for (int i = 0; i < 3; ++i)
        pose[12 + i] += kEdge * 0.5f;
    const std::vector<std::uint8_t> expected = Render(*fusion, pose);
    ASSERT_TRUE(HasContent(expected));
    EXPECT_EQ(Texture(updater), expected);
}

TEST_F(FusionUpdaterGl, ViewsAreToldOncePerStartAndFusionViewsRebind)
{
    std::shared_ptr<OrbFusion> fusion = SmallFusion();
    FusionUpdater updater(manager);
    auto recording = std::make_shared<RecordingView>();
    auto panel = manager->GetMultiView()->CreatePanel();
    auto view = std::make_shared<FusionView>(manager, &updater);
    view->Attach(panel);
    updater.AddView(recording);
    updater.AddView(view);
    using Calls = std::vector<std::pair<int, IRecDevice*>>;

    updater.Start(fusion);
    updater.UpdateTimer(); // the texture is not created yet: nobody is told
    EXPECT_TRUE(recording->Calls().empty());
    RunTasks();
    // The first tick after the texture exists tells the views and the second must not, so one call
    // is recorded. Its device is null, as a fusion belongs to none.
    updater.UpdateTimer();
    updater.UpdateTimer();
    EXPECT_EQ(recording->Calls(), (Calls{{3, nullptr}}));
    RunTasks(); // the view's re-bind
    ASSERT_TRUE(updater.GetTexture());
    EXPECT_EQ(view->GetRenderObject()->GetPart(0)->GetTexture(0), updater.GetTexture());

    updater.Start(fusion);
    updater.UpdateTimer();
    updater.UpdateTimer();
    // A new Start allows one more notification. The texture is already there, so it comes without
    // running tasks in between.
    EXPECT_EQ(recording->Calls(), (Calls{{3, nullptr}, {3, nullptr}}));
}

TEST_F(FusionUpdaterGl, AFusionViewIgnoresNotificationsForALiveDevice)
{
    std::shared_ptr<OrbFusion> fusion = SmallFusion();
    FusionUpdater updater(manager);
    auto view = std::make_shared<FusionView>(manager, &updater);
    // The view is not added to the updater, so it hears only the notifications this test sends.
    view->Attach(manager->GetMultiView()->CreatePanel());
    updater.Start(fusion);
    updater.UpdateTimer();
    RunTasks();
    ASSERT_TRUE(updater.GetTexture());
    auto device = std::make_shared<velmoratest::FakeDevice>("sensor", 9);
    view->UpdateTexture(ITextureUpdater::FusionTexture, device);
    // Each of these two calls gets one half wrong: the first has the fusion kind with a live
    // device, the second no device but the colour kind. Neither may bind the texture.
    view->UpdateTexture(ITextureUpdater::ColorTexture, std::weak_ptr<IRecDevice>());
    RunTasks();
    EXPECT_FALSE(view->GetRenderObject()->GetPart(0)->GetTexture(0));
    view->UpdateTexture(ITextureUpdater::FusionTexture, std::weak_ptr<IRecDevice>());
    RunTasks();
    EXPECT_EQ(view->GetRenderObject()->GetPart(0)->GetTexture(0), updater.GetTexture());
}

TEST(FusionUpdater, AnExpiredFusionStillAsksForARedrawOnRequest)
{
    CountingManager onRequest;
    FusionUpdater updater(&onRequest);
    updater.Start(std::make_shared<OrbFusion>()); // no tracker: nothing to render
    updater.UpdateTimer();
    EXPECT_EQ(onRequest.updates, 1);
    {
        // The inner scope drops the test's own reference before the next tick.
        auto fusion = std::make_shared<OrbFusion>();
        updater.Start(fusion);
    }
    updater.UpdateTimer();
    EXPECT_EQ(onRequest.updates, 2);
    // With nothing to render, the tick asks for a redraw directly and posts no task.
    EXPECT_EQ(onRequest.scheduler.posted, 0);

    CountingManager continuous(VexaRender::Continuous);
    FusionUpdater other(&continuous);
    // In continuous mode frames come anyway, so a tick requests none.
    other.UpdateTimer();
    EXPECT_EQ(continuous.updates, 0);
}
