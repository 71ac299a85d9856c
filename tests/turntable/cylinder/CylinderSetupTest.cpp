/*
 * Checks CylinderSetup without a running sensor, first as a bare value holder and then wired to
 * the render modes of a record. A fake camera supplies only stream sizes and depth intrinsics. In
 * the fixture, the record's device updater and the set-up get the same camera, so the view and the
 * set-up work on one device. The tests act on one side, set-up or view, and read the result on the
 * other straight after the call, without waiting.
 */
#include "tests/render/rendersystem/RecordFixture.h"

#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/SelectAreaMode.h"
#include "turntable/cylinder/CylinderSetup.h"

#include <memory>

namespace {

using recordtest::RenderRecord;
using velmoratest::FakeDevice;

// A depth camera with a 1920 x 1080 colour and a 640 x 480 depth stream and
// known depth intrinsics (42 to 45).
class CylinderCamera : public FakeDevice
{
public:
    CylinderCamera()
        : FakeDevice("cylinder-cam", 1)
    {
        recordtest::Resize(GetColorFrame(), 1920, 1080);
        recordtest::Resize(GetDepthFrame(), 640, 480);
    }
    void GetIntrinsic(int code, float* out) override
    {
        const float values[4] = {580, 581, 320, 240};
        // Any other code leaves *out untouched, so the caller must initialise it; code 43, for
        // instance, yields values[1] = 581.
        if (code >= 42 && code <= 45)
            *out = values[code - 42];
    }
};

TEST(CylinderSetupValues, ANewObjectAndTheSliderRadius)
{
    CylinderSetup setup;
    EXPECT_FLOAT_EQ(setup.GetRadius(), 0.125f);
    EXPECT_FLOAT_EQ(setup.GetHeight(), 100.0f);
    EXPECT_EQ(setup.GetCenter(), QVector3D());
    EXPECT_EQ(setup.GetAxis(false), QVector3D());
    EXPECT_EQ(setup.GetAxis(true), QVector3D());
    EXPECT_EQ(setup.GetMode(), 0);
    EXPECT_FALSE(setup.IsValid());
    EXPECT_FALSE(setup.IsDetected());
    EXPECT_FALSE(setup.IsStarted());

    // The screens hand the 250 mm slider over as 250 / 2000 metres.
    setup.SetRadius(250 / 2000.0f);
    EXPECT_FLOAT_EQ(setup.GetRadius(), 0.125f);
    // 250 mm is a diameter, so 2000 both halves it and turns it into metres: 0.125, whose square
    // is 0.015625.
    EXPECT_FLOAT_EQ(setup.GetRadiusSquared(), 0.015625f);

    setup.SetDetected(true);
    EXPECT_TRUE(setup.IsDetected());
}

TEST(CylinderSetupValues, ThePlaneBecomesTheAxisButTheAxisLeavesThePlane)
{
    CylinderSetup setup;
    setup.SetTablePlane(QVector4D(0, 1, 0, -0.5f));
    EXPECT_EQ(setup.GetAxis(false), QVector3D(0, 1, 0));
    // With true the axis comes back scaled: the unit normal times the initial height of 100.
    EXPECT_EQ(setup.GetAxis(true), QVector3D(0, 100, 0));
    setup.SetAxis(QVector3D(1, 0, 0));
    EXPECT_EQ(setup.GetAxis(false), QVector3D(1, 0, 0));
    EXPECT_EQ(setup.GetTablePlane(), QVector4D(0, 1, 0, -0.5f));
}

TEST(CylinderSetupValues, StartReadsTheDeviceAndAGoneDeviceOnlyStops)
{
    CylinderSetup setup;
    auto camera = std::make_shared<CylinderCamera>();
    setup.Start(camera);
    EXPECT_TRUE(setup.IsStarted());
    EXPECT_EQ(setup.GetColorWidth(), 1920);
    EXPECT_EQ(setup.GetColorHeight(), 1080);
    EXPECT_EQ(setup.GetDepthWidth(), 640);
    EXPECT_EQ(setup.GetDepthHeight(), 480);
    // 1920 x 0.03 = 57.6, truncated.
    EXPECT_EQ(setup.GetMinSelectionWidth(), 57);
    // The minimum height follows the colour width too; 1080 x 0.03 would give only 32.
    EXPECT_EQ(setup.GetMinSelectionHeight(), 57);

    std::weak_ptr<IRecDevice> gone;
    {
        auto other = std::make_shared<CylinderCamera>();
        // The weak pointer outlives its only owner, so it has expired by the time Start receives
        // it, while the set-up is still running on the first camera.
        gone = other;
    }
    setup.Start(gone);
    EXPECT_FALSE(setup.IsStarted());
    // Geometry and mode survive a stop.
    setup.SetRadius(0.2f);
    // The set-up is already stopped here, so this also covers a repeated Stop.
    setup.Stop();
    EXPECT_FLOAT_EQ(setup.GetRadius(), 0.2f);
}

class CylinderSetupModes : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // tested before the record is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        camera = std::make_shared<CylinderCamera>();
        record().GetDeviceUpdater()->SetDevice(camera);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped SetUp, hence the null check. The updater
        // lets go of the camera first, and the set-up is destroyed while the record's render modes
        // still exist; the base teardown must stay last.
        if (record().GetDeviceUpdater())
            record().GetDeviceUpdater()->Reset();
        setup.reset();
        camera.reset();
        RenderRecord::TearDown();
    }

    std::shared_ptr<CylinderCamera> camera;
    std::unique_ptr<CylinderSetup> setup = std::make_unique<CylinderSetup>();
};

TEST_F(CylinderSetupModes, EachModeShowsItsRenderModeAndOnlyAdjustKeepsTheCylinder)
{
    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    setup->Start(camera);
    // Adjusting first: the cylinder view binds the device and builds the
    // cylinder, which the valid flag then shows.
    setup->SetMode(3);
    EXPECT_EQ(modes().GetCurrentModeIndex(), CalibrateCylinderKind);
    ASSERT_TRUE(cylinder.GetCylinderObject());

    const struct
    {
        int mode;
        int renderMode;
        bool shown;
    } table[] = {{0, SensorViewKind, false},
                 {1, SelectAreaKind, false},
                 {2, CalibrateCylinderKind, false},
                 {3, CalibrateCylinderKind, true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.mode);
        // Each row needs the flag raised again, because the mode change of the row before may have
        // cleared it.
        setup->SetValid(true);
        ASSERT_TRUE(cylinder.IsCylinderVisible());
        setup->SetMode(row.mode);
        EXPECT_EQ(setup->GetMode(), row.mode);
        EXPECT_EQ(modes().GetCurrentModeIndex(), row.renderMode);
        EXPECT_EQ(cylinder.IsCylinderVisible(), row.shown);
        EXPECT_EQ(setup->IsValid(), row.shown);
    }

    // Any other mode is only stored.
    setup->SetMode(7);
    EXPECT_EQ(setup->GetMode(), 7);
    // The loop ended in mode 3 with a valid cylinder, so an unchanged view and a visible cylinder
    // show that mode 7 touched neither.
    EXPECT_EQ(modes().GetCurrentModeIndex(), CalibrateCylinderKind);
    EXPECT_TRUE(cylinder.IsCylinderVisible());
}

TEST_F(CylinderSetupModes, GeometryReachesTheViewAndADraggedCentreComesBack)
{
    CalibrateCylinderMode& cylinder = modes().GetCalibrateCylinderMode();
    setup->Start(camera);
    setup->SetRadius(0.3f);
    setup->SetHeight(0.8f);
    setup->SetAxis(QVector3D(0, 1, 0));
    setup->SetCenter(QVector3D(0.1f, -0.2f, 1.5f));
    EXPECT_FLOAT_EQ(cylinder.GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(cylinder.GetHeight(), 0.8f);
    EXPECT_EQ(cylinder.GetAxis(), QVector3D(0, 1, 0));
    EXPECT_EQ(cylinder.GetCentre(), QVector3D(0.1f, -0.2f, 1.5f));

    // In adjust mode a centre dragged in the view becomes the set-up's.
    setup->SetMode(3);
    cylinder.SetCentre(QVector3D(0.4f, -0.2f, 1.2f));
    cylinder.NotifyCentreChanged();
    EXPECT_EQ(setup->GetCenter(), QVector3D(0.4f, -0.2f, 1.2f));

    // Idle drops that subscription.
    setup->SetMode(0);
    // The point differs from the earlier drag, so a subscription still alive would show up as a
    // changed centre.
    cylinder.SetCentre(QVector3D(0, 0, 2));
    cylinder.NotifyCentreChanged();
    EXPECT_EQ(setup->GetCenter(), QVector3D(0.4f, -0.2f, 1.2f));
}

TEST_F(CylinderSetupModes, AreaModeTakesTheSelectionAndASmallOneOnlyClearsIt)
{
    SelectAreaMode& area = modes().GetSelectAreaMode();
    setup->Start(camera);
    setup->SetMode(1);
    EXPECT_EQ(modes().GetCurrentModeIndex(), SelectAreaKind);
    int heard = 0;
    // Registered after the mode change, so only the selection itself could raise the count.
    setup->AddObserver([&heard] { ++heard; });
    // Whatever was drawn, the set-up reads the rectangle and resets it; with
    // no frame copied yet no centre is found and nobody is told.
    area.SetAnchor(10, 10);
    area.UpdateSelection(200, 200);
    area.NotifySelection();
    EXPECT_EQ(area.GetImageRect(), SelectAreaMode::ImageRect());
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(setup->IsValid());
    // A successful selection would have moved on to mode 3.
    EXPECT_EQ(setup->GetMode(), 1);
}

} // namespace
