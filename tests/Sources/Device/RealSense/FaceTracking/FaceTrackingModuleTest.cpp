/*
 * Tests FaceTrackingModule on simulated cameras: when a face box counts as inside the frame, which
 * face supplies the box and which the pose, and what Init and Stop leave behind. FaceBench
 * installs a desk with one camera, then creates the session and sense manager and opens the
 * camera. A test initialises a module with that device, and Step acquires a frame and passes it
 * through the module. The simulated hardware is shared by the whole process, so TearDown puts the
 * built-in desk back.
 */
#include "Sources/Device/RealSense/FaceTracking/FaceTrackingModule.h"
#include "Sources/Device/RealSense/Simulated/PXCSession.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"

#include <gtest/gtest.h>

namespace {

using velmoratest::OpenedCamera;

// A 640 x 576 frame centred in a 1280 x 720 image spans 320 to 960 across and 72 to 648 down. The
// cases sit on either side of each limit.
TEST(FaceTrackingModule, FaceFrameTest)
{
    struct Case
    {
        int x, y, w, h;
        bool in;
    };
    // Left edge 320 is still in. Width 561 ends at 400 + 561 = 961 and height 349 at 300 + 349 =
    // 649, each one past the limit. The top limit is lower than the frame's own 72: a box at 159
    // passes and one at 158 does not.
    for (const Case& c : {Case{400, 300, 200, 200, true}, Case{300, 300, 200, 200, false},
                          Case{320, 300, 200, 200, true}, Case{400, 159, 200, 200, true}, Case{400, 158, 200, 200, false},
                          Case{400, 300, 561, 200, false}, Case{400, 300, 200, 349, false}}) {
        EXPECT_EQ(FaceTrackingModule::BoxInFrame(1280, 720, 640, 576, c.x, c.y, c.w, c.h), c.in)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

class FaceBench : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void Install(int model, std::vector<simrs::ScriptedFace> faces, bool without720 = false)
    {
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.clear();
        simrs::CameraDesc cam = simrs::DefaultCamera(model, "C1");
        // Moving the 1280-wide profiles to 60 fps takes away the one the module asks for, which
        // makes Init fail.
        if (without720)
            for (simrs::StreamProfileDesc& p : cam.profiles)
                if (p.width == 1280)
                    p.fps = 60.0f;
        hw.cameras.push_back(cam);
        hw.faces = std::move(faces);
        // The desk has to be in place before the session and the camera are created, as both work
        // on the installed hardware.
        simrs::SimulatedHardware::Instance().Install(hw);
        m_session = PXCSession::CreateInstance();
        m_senseManager = m_session->CreateSenseManager();
        m_camera = std::make_unique<OpenedCamera>("C1");
    }
    // Lets go in reverse order of creation: camera, sense manager, session. The pointers are still
    // null if a test never called Install.
    void TearDown() override
    {
        m_camera.reset();
        if (m_senseManager)
            m_senseManager->Release();
        if (m_session)
            m_session->Release();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }
    // One frame through the module; true when the callback saw the sample.
    bool Step(FaceTrackingModule& module)
    {
        EXPECT_EQ(m_senseManager->AcquireFrame(true, -1), PXC_STATUS_NO_ERROR);
        // Stays false if the module does not call back at all, as after Stop.
        bool called = false;
        module.OnSample([&](PXCCapture::Sample& sample) { called = sample.color != nullptr; });
        return called;
    }

    // A member, so that the address given to the modules stays valid for the whole test.
    const int m_modes = 1;
    PXCSession* m_session = nullptr;
    PXCSenseManager* m_senseManager = nullptr;
    std::unique_ptr<OpenedCamera> m_camera;
};

// Detection, the in-frame answer and the box come from the first face, while the angles come from
// the last. The second face lies outside the frame, so using its box by mistake would show.
TEST_F(FaceBench, FirstFaceDecidesThePoseComesFromTheLastFace)
{
    simrs::ScriptedFace first;
    first.x = 400, first.y = 300, first.width = 200, first.height = 200;
    first.angles = {{1.0f, 2.0f, 3.0f}};
    simrs::ScriptedFace second;
    second.x = 10, second.y = 10, second.width = 50, second.height = 50;
    second.angles = {{10.0f, 20.0f, 30.0f}};
    Install(simrs::kModelSR300, {first, second});

    FaceTrackingModule module(m_senseManager, &m_modes, nullptr, nullptr);
    float tl[2], br[2];
    int a = -1, b = -1, c = -1;
    // Before Init the getters still write zeros. The angles start at -1 and would add up to -3 if
    // they were left alone.
    module.GetFaceRect(tl, br);
    module.GetPoseAngles(&a, &b, &c);
    EXPECT_EQ(tl[0] + tl[1] + br[0] + br[1], 0.0f);
    EXPECT_EQ(a + b + c, 0);

    ASSERT_TRUE(module.Init(m_camera->Device()));
    EXPECT_EQ(Settings::Selfie().FaceFrameWidth, 640);
    EXPECT_EQ(Settings::Selfie().FaceFrameHeight, 576);
    ASSERT_TRUE(Step(module));
    EXPECT_TRUE(module.IsFaceDetected());
    EXPECT_TRUE(module.IsFaceInFrame());
    module.GetFaceRect(tl, br);
    EXPECT_EQ(tl[0], 400.0f);
    EXPECT_EQ(tl[1], 300.0f);
    // The bottom right corner is position plus size, 400 + 200 = 600, and so lies just past the
    // last pixel of the box.
    EXPECT_EQ(br[0], 600.0f);
    EXPECT_EQ(br[1], 500.0f);
    ASSERT_TRUE(module.IsPoseValid());
    module.GetPoseAngles(&a, &b, &c);
    // The angles come out in another order than scripted: 10, 20, 30 of the second face is
    // returned as 30, 10, 20.
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(c, 20);

    // A second Init is a no-op; after Stop the module starts again.
    EXPECT_TRUE(module.Init(m_camera->Device()));
    EXPECT_TRUE(module.Stop());
    // Stop clears the last result, so a caller cannot go on using an old face.
    EXPECT_FALSE(module.IsFaceDetected());
    EXPECT_FALSE(module.IsPoseValid());
    EXPECT_FALSE(Step(module));
}

// The box starts at 300, left of the limit of 320. Being detected and being in the frame are
// separate answers.
TEST_F(FaceBench, OutOfFrameFaceIsSeenButNotInTheFrame)
{
    simrs::ScriptedFace face;
    face.x = 300, face.y = 300, face.width = 200, face.height = 200;
    Install(simrs::kModelF200, {face});
    FaceTrackingModule module(m_senseManager, &m_modes, nullptr, nullptr);
    ASSERT_TRUE(module.Init(m_camera->Device()));
    ASSERT_TRUE(Step(module));
    EXPECT_TRUE(module.IsFaceDetected());
    EXPECT_FALSE(module.IsFaceInFrame());
}

// On an R200 the module switches pose and expressions off and holds property 202 at 0 while it
// runs. Stop has to put the earlier value back.
TEST_F(FaceBench, R200RunsWithoutPoseAndWithProperty202AtZero)
{
    simrs::ScriptedFace face;
    face.x = 400, face.y = 300, face.width = 200, face.height = 200;
    // Angles are scripted, so the invalid pose below comes from the configuration and not from
    // missing data.
    face.angles = {{5.0f, 6.0f, 7.0f}};
    Install(simrs::kModelR200, {face});
    // A value other than 0, so that both the change and its return can be seen.
    ASSERT_EQ(m_camera->Device()->SetProperty(202, 3.0f), PXC_STATUS_NO_ERROR);
    FaceTrackingModule module(m_senseManager, &m_modes, nullptr, nullptr);
    ASSERT_TRUE(module.Init(m_camera->Device()));
    float value = -1.0f;
    ASSERT_EQ(m_camera->Device()->QueryProperty(202, &value), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(m_senseManager->QueryFace()->ActiveConfiguration().pose);
    EXPECT_FALSE(m_senseManager->QueryFace()->ActiveConfiguration().expressions);
    ASSERT_TRUE(Step(module));
    EXPECT_TRUE(module.IsFaceDetected());
    EXPECT_FALSE(module.IsPoseValid());
    module.Stop();
    ASSERT_EQ(m_camera->Device()->QueryProperty(202, &value), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(value, 3.0f);
}

// The module remembers the failure: a second Init with the same device, or one with null, is
// refused as well.
TEST_F(FaceBench, AFailedInitStaysFailed)
{
    Install(simrs::kModelSR300, {}, true);
    FaceTrackingModule module(m_senseManager, &m_modes, nullptr, nullptr);
    EXPECT_FALSE(module.Init(m_camera->Device()));
    EXPECT_FALSE(module.IsInitialised());
    EXPECT_FALSE(module.Init(m_camera->Device()));
    EXPECT_FALSE(module.Init(nullptr));
}

// Without scripted faces the scene's sphere is the head.
TEST_F(FaceBench, TheSceneHeadIsBoxed)
{
    Install(simrs::kModelSR300, {});
    FaceTrackingModule module(m_senseManager, &m_modes, nullptr, nullptr);
    ASSERT_TRUE(module.Init(m_camera->Device()));
    ASSERT_TRUE(Step(module));
    ASSERT_TRUE(module.IsFaceDetected());
    float tl[2], br[2];
    module.GetFaceRect(tl, br);
    // The size of a rendered head is not known exactly, so only a lower bound is checked. A sphere
    // should give a box that is square to within a pixel.
    EXPECT_GT(br[0] - tl[0], 20.0f);
    EXPECT_NEAR(br[0] - tl[0], br[1] - tl[1], 1.0f);
}

} // namespace
