// Screenshots of the render widget showing simulated Intel cameras, which
// stream a wall 1.5 m in front of them: one R200 in the sensor view (colour,
// then combined with depth), then beside a second depth sensor in the
// multi-sensor view (the Intel layer holds one camera session, so the second
// sensor is a plain depth sensor). The pictures are kept in the test's
// working folder.
#include "tests/render/rendersystem/RecordFixture.h"
#include "tests/render/support/SimulatedWall.h"

#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/objects/RenderObjects.h"
#include "render/views/DeviceView.h"

#include <cmath>

using namespace recordtest;

namespace {

const double kWallT = 0.7 / 2.2; // 1.5 m on the R200's 0.8 to 3.0 m
const Eigen::Vector3d kWall(0.7, 0.6, 0.5); // the colour of the wall the camera sees
const QColor kWallColour = QColor::fromRgbF(kWall.x(), kWall.y(), kWall.z());

class SimulatedScreens : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        simrs::SimulatedHardware::Instance().Install(rendertest::R200FacingAWall(kWall));
        intel = std::make_unique<devicecreator::IntelManager>();
        ASSERT_EQ(intel->Count(), 1);
        cameras.push_back(intel->GetDevice(0));
        cameras.push_back(std::make_shared<velmoratest::FakeDevice>("S2", 1));
        for (const auto& camera : cameras) {
            ASSERT_TRUE(camera);
            ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
            record().GetDeviceUpdater()->SetDevice(camera);
        }
    }
    void TearDown() override
    {
        for (const auto& camera : cameras)
            camera->Close();
        if (record().GetDeviceUpdater())
            record().GetDeviceUpdater()->Reset();
        cameras.clear();
        RecDeviceManager::Instance().ClearDevices();
        intel.reset();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        RenderRecord::TearDown();
    }

    // Renders until the camera's three textures exist and every view of the
    // mode shows one (the frames arrive on the camera's own threads).
    bool RenderUntilShown(RenderMode& mode, const std::vector<std::shared_ptr<IRecDevice>>& shown)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            RenderFrame();
            bool ready = true;
            for (const auto& camera : shown)
                ready = ready && record().GetDeviceUpdater()->GetColorTexture(camera)
                    && record().GetDeviceUpdater()->GetDepthTexture(camera)
                    && record().GetDeviceUpdater()->GetMapTexture(camera);
            for (size_t i = 0; ready && i < mode.GetViewSet().ViewCount(); ++i)
                ready = mode.GetViewSet().GetView(i)->GetRenderObject()->GetPart(0)->GetTexture(0) != nullptr;
            if (ready) {
                Settle();
                return true;
            }
        }
        return false;
    }

    // Renders until the view's middle pixel is the expected colour (the
    // camera's next frames carry the depth and map it needs); the last frame.
    QImage RenderUntilMiddleIs(const VexaRender::IView& view, const QColor& expected, int tolerance)
    {
        QElapsedTimer waited;
        waited.start();
        QImage shot;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            RenderFrame();
            shot = ReadSurface();
        } while (!Near(At(shot, view, 0.5, 0.5), expected, tolerance) && waited.elapsed() < 30000);
        return shot;
    }

    std::unique_ptr<devicecreator::IntelManager> intel;
    std::vector<std::shared_ptr<IRecDevice>> cameras;
};

} // namespace

TEST_F(SimulatedScreens, AnR200InColourThenCombinedThenBesideASecondSensor)
{
    SensorViewMode& sensor = modes().GetSensorViewMode();
    sensor.SetDevice(cameras[0]);
    modes().SwitchMode(SensorViewKind);
    ASSERT_TRUE(cameras[0]->Open(true, true, 3));
    ASSERT_TRUE(RenderUntilShown(sensor, {cameras[0]}));
    const VexaRender::IView& view = *sensor.GetViewSet().GetPanel()->GetView(0);
    // The texture can exist before the camera's first colour frame is in it:
    // the view shows the wall once that frame is drawn.
    const QImage colourShot = RenderUntilMiddleIs(view, kWallColour, 3);
    Save(colourShot, "simulated-r200-colour");
    const QColor wall = At(colourShot, view, 0.5, 0.5);
    ASSERT_TRUE(Near(wall, kWallColour, 3)) << "the wall's own colour";

    sensor.SetDepthView(true);
    const QColor g = GradientAt(kWallT);
    const QColor mixed((wall.red() + g.red()) / 2, (wall.green() + g.green()) / 2, (wall.blue() + g.blue()) / 2);
    const QImage combinedShot = RenderUntilMiddleIs(view, mixed, 3);
    Save(combinedShot, "simulated-r200-combined");
    EXPECT_TRUE(Near(At(combinedShot, view, 0.5, 0.5), mixed, 3));

    MultiSensorViewMode& multi = modes().GetMultiSensorViewMode();
    multi.BuildDeviceViews();
    modes().SwitchMode(MultiSensorViewKind);
    SendPixels(cameras[1]->GetColorFrame(), {30, 160, 60});
    SendPixels(cameras[1]->GetDepthFrame(), {0x58, 0x02}); // 600 mm
    ASSERT_TRUE(RenderUntilShown(multi, {cameras[0]}));
    auto panel = multi.GetViewSet().GetPanel();
    ASSERT_EQ(panel->ViewCount(), 4);
    const QImage twoShot = RenderUntilMiddleIs(*panel->GetView(1), g, 2);
    Save(twoShot, "simulated-two-sensors");
    EXPECT_TRUE(Near(At(twoShot, *panel->GetView(1), 0.5, 0.5), g, 2)) << "the wall at 1.5 m";
    EXPECT_TRUE(Near(At(twoShot, *panel->GetView(3), 0.5, 0.5), GradientAt(0.5), 3)) << "600 mm on 0.4 to 0.8 m";
}
