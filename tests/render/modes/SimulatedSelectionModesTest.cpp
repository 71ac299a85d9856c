// The face-volume and cylinder modes over a simulated R200 that streams a
// wall 1.5 m away and reports a scripted face box; the pictures are kept in
// the test's working folder.
#include "tests/render/rendersystem/RecordFixture.h"
#include "tests/render/support/SimulatedWall.h"

#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "render/objects/RenderObjects.h"
#include "render/overlay/OverlayPainter.h"
#include "render/views/DeviceView.h"

using namespace recordtest;

namespace {

class SimulatedSelection : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        simrs::HardwareDescription hw = rendertest::R200FacingAWall(Eigen::Vector3d(0.2, 0.2, 0.6));
        simrs::ScriptedFace face;
        // The box is scripted in image pixels; the face test expects it back on the overlay as
        // fractions of the image size.
        face.x = 200;
        face.y = 120;
        face.width = 160;
        face.height = 200;
        hw.faces = {face};
        // The hardware has to be installed before the manager is made, as the manager finds its
        // one device there.
        simrs::SimulatedHardware::Instance().Install(hw);
        intel = std::make_unique<devicecreator::IntelManager>();
        ASSERT_EQ(intel->Count(), 1);
        camera = intel->GetDevice(0);
        ASSERT_TRUE(camera);
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
        record().GetDeviceUpdater()->SetDevice(camera);
        // The modes are not given the camera here; each test binds the one it needs.
        record().GetDeviceUpdater()->SetFramesOnDemand(false);
    }
    void TearDown() override
    {
        // Set-up may have stopped before there was a camera. Closing comes first, so the streams
        // end before the updater, the device list and the manager let go of the device.
        if (camera)
            camera->Close();
        if (record().GetDeviceUpdater())
            record().GetDeviceUpdater()->Reset();
        camera.reset();
        RecDeviceManager::Instance().ClearDevices();
        intel.reset();
        // The simulated hardware is one instance for the whole process, so the built-in
        // description is put back for the tests that follow.
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        RenderRecord::TearDown();
    }

    // Renders (the frames arrive on the camera's threads) until the check
    // holds; false after a minute.
    template <class Check>
    bool RenderUntil(Check check)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            // Handles queued events for up to 20 ms before drawing. The check runs after the
            // drawing, once per frame, so it may read the surface and keep state between calls.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            RenderFrame();
            if (check())
                return true;
        }
        return false;
    }

    // Renders until two frames in a row are the same: every stream of the
    // camera has reached the view. The last frame.
    QImage RenderUntilSteady()
    {
        // The first comparison is with the surface as it was before this call. If the picture does
        // not settle within the minute, the last frame is returned without a failure.
        QImage last = ReadSurface(), now;
        RenderUntil([&] {
            now = ReadSurface();
            const bool same = now == last;
            last = now;
            return same;
        });
        return now;
    }

    bool TexturesShown(RenderMode& mode)
    {
        DeviceUpdater* feeder = record().GetDeviceUpdater();
        // The updater must have made the colour, depth and map textures, and the view's first part
        // must have one attached. The view count is tested before view 0 is used.
        return feeder->GetColorTexture(camera) && feeder->GetDepthTexture(camera) && feeder->GetMapTexture(camera)
            && mode.GetViewSet().ViewCount() > 0
            && mode.GetViewSet().GetView(0)->GetRenderObject()->GetPart(0)->GetTexture(0) != nullptr;
    }

    // The camera is obtained from this manager, and the tear-down releases them in the opposite
    // order.
    std::unique_ptr<devicecreator::IntelManager> intel;
    std::shared_ptr<IRecDevice> camera;
};

} // namespace

TEST_F(SimulatedSelection, FaceSelectShowsTheSensorsFaceBoxAtItsFractions)
{
    ASSERT_TRUE(camera->Open(true, true, 3));
    camera->EnableModes(1);
    FaceSelectVolumeMode& face = modes().GetFaceSelectVolumeMode();
    face.SetDevice(camera);
    modes().SwitchMode(FaceSelectVolumeKind);
    const float w = float(face.GetImageWidth()), h = float(face.GetImageHeight());
    // The image size divides the expected box below, so a mode without an image ends the test
    // here.
    ASSERT_GT(w, 1);
    VexaRender::OverlayPainter& overlay = *record().GetOverlayPainter();
    ASSERT_TRUE(RenderUntil([&] {
        // The number of rectangles is checked before index 1 is read, because this runs from the
        // first frame on.
        return TexturesShown(face) && overlay.Rects().size() == 2 && overlay.Rects()[1].visible;
    })) << "the face box never showed";
    const VexaRender::OverlayRect box = overlay.Rects()[1];
    // The mode divides the sensor's pixels by the image size. For an image 640 wide, x = 200 would
    // give 0.3125 and the width of 160 would give 0.25.
    EXPECT_NEAR(box.x, 200 / w, 1e-4);
    EXPECT_NEAR(box.y, 120 / h, 1e-4);
    EXPECT_NEAR(box.width, 160 / w, 1e-4);
    EXPECT_NEAR(box.height, 200 / h, 1e-4);
    EXPECT_EQ(box.penWidth, 1.0f);
    face.SetFaceFrameGreen();
    Settle();
    Save(ReadSurface(), "mode-4-face-select");
    // The call turns the guide frame, rectangle 0, green; the face box is rectangle 1.
    EXPECT_EQ(overlay.Rects()[0].colour, QColor(0, 255, 0));
}

TEST_F(SimulatedSelection, CylinderBoundTwiceJoinsTheNewViewsSceneOnceAndItsBodyShows)
{
    ASSERT_TRUE(camera->Open(true, true, 3));
    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    cylinder.SetDevice(camera);
    auto firstScene = cylinder.GetViewSet().GetPanel()->GetView(0)->GetScene();
    auto object = cylinder.GetCylinderObject();
    ASSERT_TRUE(object);
    cylinder.SetDepthView(true);
    cylinder.SetDevice(camera); // the set-up's second bind: a new view
    auto scene = cylinder.GetViewSet().GetPanel()->GetView(0)->GetScene();
    // The rest of the test means something only if the second bind really made another scene.
    ASSERT_NE(scene, firstScene);
    EXPECT_EQ(cylinder.GetCylinderObject(), object) << "built once";
    size_t held = 0;
    // The comparison counts as 0 or 1. A sum of 0 would mean the cylinder stayed behind in the old
    // scene, and 2 that it was added twice.
    for (size_t index = 0; index < scene->ObjectCount(); ++index)
        held += scene->GetObject(index) == object;
    EXPECT_EQ(held, 1u);

    // Upright, 1.5 m ahead, in front of the wall.
    cylinder.SetAxis({0, 1, 0});
    cylinder.SetCentre({0, 0.1f, 1.2f});
    cylinder.SetRadius(0.15f);
    cylinder.SetHeight(0.3f);
    // Hidden at first, so that the picture without the body can serve as the base of the
    // comparison.
    cylinder.SetCylinderVisible(false);
    modes().SwitchMode(CalibrateCylinderKind);
    const VexaRender::IView& view = *cylinder.GetViewSet().GetPanel()->GetView(0);
    ASSERT_TRUE(RenderUntil([&] { return TexturesShown(cylinder); }));
    // A stream that arrived after this picture would change pixels too and be taken for the
    // cylinder.
    const QImage hidden = RenderUntilSteady();
    cylinder.SetCylinderVisible(true);
    // The translucent white body lightens the picture where it stands; the
    // frame that first shows it may come a few frames later on a busy host.
    QImage shown;
    int lighter = 0;
    RenderUntil([&] {
        shown = ReadSurface();
        // Counted afresh for each frame, so the total belongs to the picture that is saved.
        lighter = 0;
        for (int y = view.GetTop(); y < view.GetTop() + view.GetHeight(); y += 4)
            for (int x = view.GetX(); x < view.GetX() + view.GetWidth(); x += 4) {
                const QColor a(hidden.pixel(x, y)), b(shown.pixel(x, y));
                // One pixel in sixteen is sampled, so 200 hits stand for about 3200 pixels. Both
                // red and blue have to rise, which small differences between frames do not do.
                lighter += b.red() > a.red() + 20 && b.blue() > a.blue() + 10;
            }
        return lighter > 200;
    });
    // Saved before the check, so the picture is there to look at even when the body did not show.
    Save(shown, "mode-6-calibrate-cylinder");
    EXPECT_GT(lighter, 200) << "the body shows over the live picture";
}

// The cylinder set-up works in the depth camera's frame with y up; the
// simulated scene's frame has y down. A ball seen at (0.25, 0.2, 1.2) in
// the scene is at (0.25, -0.2, 1.2) for the cylinder, which must stand on it.
TEST_F(SimulatedSelection, CylinderStandsWhereTheSensorSeesItsCentre)
{
    simrs::HardwareDescription hw = rendertest::R200FacingAWall(Eigen::Vector3d(0.2, 0.2, 0.6));
    simscene::Primitive ball;
    ball.type = simscene::Primitive::Type::Sphere;
    ball.center = Eigen::Vector3d(0.25, 0.2, 1.2);
    ball.radius = 0.1;
    ball.texture.colorA = Eigen::Vector3d(0.9, 0.1, 0.1);
    hw.scene.primitives.push_back(ball);
    // Takes down what SetUp built and builds it again from the description with the ball, in the
    // same order: hardware, manager, camera, device list, updater.
    camera->Close();
    record().GetDeviceUpdater()->Reset();
    RecDeviceManager::Instance().ClearDevices();
    intel.reset();
    simrs::SimulatedHardware::Instance().Install(hw);
    intel = std::make_unique<devicecreator::IntelManager>();
    camera = intel->GetDevice(0);
    // The camera is tested first, so a missing device is not passed on to the list.
    ASSERT_TRUE(camera && RecDeviceManager::Instance().AddDevice(camera));
    record().GetDeviceUpdater()->SetDevice(camera);
    ASSERT_TRUE(camera->Open(true, true, 3));

    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    cylinder.SetDevice(camera);
    cylinder.SetAxis({0, 1, 0});
    // The ball's centre with the sign of y turned, and below it the ball's radius. The height of
    // 0.05 is less than the ball's diameter of 0.2.
    cylinder.SetCentre({0.25f, -0.2f, 1.2f});
    cylinder.SetRadius(0.1f);
    cylinder.SetHeight(0.05f);
    cylinder.SetCylinderVisible(false);
    modes().SwitchMode(CalibrateCylinderKind);
    ASSERT_TRUE(RenderUntil([&] { return TexturesShown(cylinder); }));
    const QImage hidden = RenderUntilSteady();
    cylinder.SetCylinderVisible(true);
    RenderFrame();
    const QImage shown = ReadSurface();
    Save(shown, "mode-6-cylinder-on-ball");

    // Centres of the ball's red pixels and of the pixels the cylinder changed.
    const VexaRender::IView& view = *cylinder.GetViewSet().GetPanel()->GetView(0);
    double ballX = 0, ballY = 0, ballN = 0, cylX = 0, cylY = 0, cylN = 0;
    for (int y = view.GetTop(); y < view.GetTop() + view.GetHeight(); ++y)
        for (int x = view.GetX(); x < view.GetX() + view.GetWidth(); ++x) {
            const QColor a(hidden.pixel(x, y)), b(shown.pixel(x, y));
            // The ball's colour (0.9, 0.1, 0.1) is about (230, 26, 26) in full light, so the
            // limits leave room for shading. They are applied to the picture without the cylinder.
            if (a.red() > 150 && a.blue() < 80) {
                ballX += x;
                ballY += y;
                ++ballN;
            }
            // Exact comparison: a pixel that differs at all counts as cylinder, which is why the
            // first picture had to be steady.
            if (a != b) {
                cylX += x;
                cylY += y;
                ++cylN;
            }
        }
    // The counts divide the sums below. Requiring more than 100 also keeps a few stray pixels from
    // passing for a centre.
    ASSERT_GT(ballN, 100);
    ASSERT_GT(cylN, 100);
    EXPECT_NEAR(cylX / cylN, ballX / ballN, 12) << "across";
    // A wrong sign of y would put the cylinder at +0.2 instead of -0.2, on the other side of the
    // horizontal middle and far beyond 12 pixels.
    EXPECT_NEAR(cylY / cylN, ballY / ballN, 12) << "up and down";
}
