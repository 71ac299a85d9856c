/*
 * Drives the camera modes with fake devices and checks which views a mode puts into its panel,
 * where they lie and which view the overlay follows. Devices are registered or handed to the mode
 * first, then the mode builds its views. SwitchMode and RenderFrame come before the checks of
 * position, which compare the layout as it stands after a frame. The use of an external colour
 * camera is a shared setting, so the fixture saves it on construction and puts it back after the
 * test.
 */
#include "tests/render/rendersystem/RecordFixture.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/objects/RenderObjects.h"
#include "render/overlay/OverlayPainter.h"
#include "render/views/DeviceView.h"

using namespace recordtest;
using velmoratest::FakeDevice;

namespace {

class CameraModes : public RenderRecord
{
protected:
    void TearDown() override
    {
        // A skipped test has not run its body and so has nothing to put back.
        if (!IsSkipped())
            Settings::ExternalColorCamera().UseExternalCamera = savedExternal;
        RenderRecord::TearDown();
    }

    std::shared_ptr<FakeDevice> Register(const char* name, int kind)
    {
        auto device = std::make_shared<FakeDevice>(name, kind);
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        return device;
    }

    static DeviceView* ViewAt(RenderMode& mode, size_t index)
    {
        // The cast is unchecked, so the index must belong to a device view; a null view stays
        // null.
        return static_cast<DeviceView*>(mode.GetViewSet().GetView(index));
    }

    bool savedExternal = Settings::ExternalColorCamera().UseExternalCamera;
};

} // namespace

TEST_F(CameraModes, MultiSensorViewShowsColourAndDepthOfEachSensorThreeToARow)
{
    MultiSensorViewMode& multi = modes().GetMultiSensorViewMode();
    multi.BuildDeviceViews();
    EXPECT_EQ(multi.GetViewSet().GetPanel()->ViewCount(), 0) << "no devices: an empty panel";

    Register("SensorA", 1);
    Register("SensorB", 9);
    Register("Webcam", 6);
    multi.BuildDeviceViews();
    modes().SwitchMode(2);
    RenderFrame();
    auto panel = multi.GetViewSet().GetPanel();
    ASSERT_EQ(panel->ViewCount(), 5);
    EXPECT_EQ(panel->GetMargins(), QMargins(10, 10, 10, 10));
    // Both sensors give a colour view (0) and a depth view (1), the webcam a colour view alone: 2
    // + 2 + 1 = 5. Three to a row puts views 0 to 2 above 3 and 4, so SensorB is split across the
    // rows.
    const struct
    {
        const char* title;
        int kind;
    } expected[] = {{"SensorA", 0}, {"SensorA", 1}, {"SensorB", 0}, {"SensorB", 1}, {"Webcam", 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->GetView(i)->GetCaption(), QString::fromLatin1(expected[i].title));
        EXPECT_TRUE(panel->GetView(i)->GetCaptionFont().bold());
        EXPECT_EQ(panel->GetView(i)->GetCaptionColor(), QColor(Qt::black));
        EXPECT_EQ(ViewAt(multi, size_t(i))->GetDisplayKind(), expected[i].kind);
    }
    EXPECT_EQ(panel->GetView(2)->GetTop(), panel->GetView(0)->GetTop());
    EXPECT_GT(panel->GetView(3)->GetTop(), panel->GetView(0)->GetTop() + panel->GetView(0)->GetHeight() - 1)
        << "the second sensor's depth starts the second row";
    EXPECT_EQ(panel->GetView(4)->GetTop(), panel->GetView(3)->GetTop());
}

TEST_F(CameraModes, SensorViewKeepsTheDepthFlagAndShowsNothingForAnExpiredDevice)
{
    SensorViewMode& sensor = modes().GetSensorViewMode();
    auto panel = sensor.GetViewSet().GetPanel();
    EXPECT_EQ(panel->GetColumns(), 1);
    EXPECT_EQ(panel->GetBackgroundColor(), QColor(Qt::white));

    sensor.SetDepthView(true); // no view yet: only stored
    auto camera = std::make_shared<FakeDevice>("S", 1);
    sensor.SetDevice(camera);
    ASSERT_TRUE(sensor.GetDeviceView());
    EXPECT_EQ(sensor.GetDeviceView()->GetDisplayKind(), DeviceView::CombinedDisplay);
    EXPECT_EQ(record().GetOverlayPainter()->GetTarget().lock(), panel->GetView(0))
        << "the overlay follows although mode 1 is not current";
    sensor.SetDepthView(false);
    EXPECT_EQ(sensor.GetDeviceView()->GetDisplayKind(), DeviceView::ColorDisplay);

    // The temporary owner dies at the end of this statement, so the pointer has expired before
    // SetDevice sees it. The mode must then drop the previous camera's view, though that camera is
    // still alive.
    std::weak_ptr<FakeDevice> gone = std::make_shared<FakeDevice>("gone", 1);
    sensor.SetDevice(gone);
    EXPECT_EQ(sensor.GetDeviceView(), nullptr);
    EXPECT_EQ(panel->ViewCount(), 0);
    EXPECT_FALSE(record().GetOverlayPainter()->GetTarget().lock());
}

TEST_F(CameraModes, ExternalCameraCalibrationPutsTheColourCameraBelowTheSensorWhenInUse)
{
    ExternalCameraCalibrateMode& calibrate = modes().GetExternalCameraCalibrateMode();
    auto panel = calibrate.GetViewSet().GetPanel();
    EXPECT_EQ(panel->GetMargins().bottom(), 16);
    EXPECT_EQ(panel->GetMargins(), QMargins(0, 0, 0, 16));
    auto sensor = Register("Sensor", 1);
    Register("Webcam", 6);

    Settings::ExternalColorCamera().UseExternalCamera = false;
    calibrate.SetDevice(sensor);
    EXPECT_EQ(panel->ViewCount(), 1);

    Settings::ExternalColorCamera().UseExternalCamera = true;
    // The mode takes the setting into account when it is given a device, hence the second call for
    // the same sensor. It replaces the earlier view: adding to it would give 3 views, not 2.
    calibrate.SetDevice(sensor);
    modes().SwitchMode(7);
    RenderFrame();
    ASSERT_EQ(panel->ViewCount(), 2);
    EXPECT_EQ(ViewAt(calibrate, 1)->GetDevice().lock(), RecDeviceManager::Instance().GetColorDevice().lock());
    EXPECT_GT(panel->GetView(1)->GetTop(), panel->GetView(0)->GetTop());
    EXPECT_EQ(record().GetOverlayPainter()->GetTarget().lock(), panel->GetView(0)) << "the overlay stays on the sensor";
}

TEST_F(CameraModes, ColorCameraCropsTheImagesCentreToTheTargetAspect)
{
    ColorCameraMode& colour = modes().GetColorCameraMode();
    colour.ShowColorDevice(480, 480);
    EXPECT_EQ(colour.GetViewSet().GetPanel()->ViewCount(), 0) << "no colour device";

    auto webcam = Register("Webcam", 6);
    modes().SwitchMode(12);
    record().GetDeviceUpdater()->SetDevice(webcam);
    colour.ShowColorDevice(480, 480);
    // 640 x 480: the outer eighths red, the middle blue.
    Resize(webcam->GetColorFrame(), 640, 480);
    // Three bytes a pixel, red first, sized to match the frame as resized above. The blue middle
    // is 560 - 80 = 480 wide, exactly the square crop.
    std::vector<std::uint8_t> pixels(640 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool outer = x < 80 || x >= 560;
            std::uint8_t* p = &pixels[(std::size_t(y) * 640 + x) * 3];
            p[0] = outer ? 255 : 0;
            p[1] = 0;
            p[2] = outer ? 0 : 255;
        }
    webcam->GetColorFrame()->SetData(pixels.data(), int(pixels.size()));
    Settle();

    DeviceView* view = ViewAt(colour, 0);
    ASSERT_TRUE(view);
    // A square cut from 640 x 480 keeps 480 / 640 = 0.75 of the width and the full height, which
    // are the first two values.
    const float* params1 = view->GetRenderObject()->GetPart(0)->GetMaterial().params[1];
    EXPECT_FLOAT_EQ(params1[0], 0.75f);
    EXPECT_FLOAT_EQ(params1[1], 1.0f);
    EXPECT_FLOAT_EQ(params1[2], 1.0f);
    EXPECT_FLOAT_EQ(params1[3], 0.0f);
    const QImage shot = ReadSurface();
    Save(shot, "colour-camera-cropped");
    const VexaRender::IView& camera = *colour.GetViewSet().GetPanel()->GetView(0);
    EXPECT_EQ(camera.GetWidth(), camera.GetHeight()) << "the target's square aspect";
    // At 0.01 of the view the cropped picture shows source column 80 + 0.01 * 480 = 84.8, which is
    // blue; uncropped it would be 6.4, which is red. On the right, 0.99 gives 555.2, still short
    // of the red at 560.
    EXPECT_TRUE(Near(At(shot, camera, 0.01, 0.5), Qt::blue, 8)) << "left eighth cropped";
    EXPECT_TRUE(Near(At(shot, camera, 0.99, 0.5), Qt::blue, 8)) << "right eighth cropped";
}
