/*
 * Drives the live views against the process-wide render system and device registry, then checks
 * which render mode is current, whether the render widget sits in the layout and how many devices
 * stay bound. The suite brings the render system up once, while each test gets its own page and
 * grid layout and lends them the one shared widget. Tear-down takes that widget back before the
 * page dies and empties the shared state. The last test goes further and reads rendered pixels
 * back to count grid lines. Without a usable render system the tests skip.
 */
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/RenderedShots.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/core/IRenderWidget.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/liveview/CameraView.h"
#include "screens/liveview/LiveViewSteps.h"
#include "screens/liveview/SensorView.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using rendershots::ReadSurface;

velmoratest::SandboxHome g_home;

using velmoratest::FakeDevice;

class LiveView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // With no X server the render system is left alone; SetUp then asks Check() and turns its
        // absence into a skip instead of a failure.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }

    void SetUp() override
    {
        // The skip returns from here, so page and layout stay null. GoogleTest still calls
        // TearDown after a skipped SetUp, which is why the layout is tested there.
        if (!RenderSystem::Instance().Check())
            GTEST_SKIP() << "the render record needs OpenGL through an X server (DISPLAY)";
        RecDeviceManager::Instance().ClearDevices();
        page = std::make_unique<QWidget>();
        page->resize(640, 480);
        // Owned by the page through Qt's parent link; the raw pointer must not be used once the
        // page is reset.
        layout = new QGridLayout(page.get());
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override
    {
        // The widget belongs to the render system and is used again by the next test. A QWidget
        // deletes its children, so the widget has to leave the layout and lose its parent before
        // the page is destroyed.
        if (RenderSystem::Instance().GetRenderWidget() && layout)
            layout->removeWidget(RenderSystem::Instance().GetRenderWidget());
        if (RenderSystem::Instance().GetRenderWidget())
            RenderSystem::Instance().GetRenderWidget()->setParent(nullptr);
        page.reset();
        // Bindings and registrations live in singletons. Left in place, they would shift the
        // device counts that the next test expects.
        RenderSystem::Instance().GetDeviceUpdater()->Reset();
        RecDeviceManager::Instance().ClearDevices();
    }

    static RenderModes& Modes() { return *RenderSystem::Instance().GetRenderModes(); }
    static DeviceUpdater& Updater() { return *RenderSystem::Instance().GetDeviceUpdater(); }
    // Gives -1 when the widget is not in the layout and 0 when it is the first item.
    int WidgetIndex() const { return layout->indexOf(RenderSystem::Instance().GetRenderWidget()); }

    // A refused registration is recorded as a failure, but the device is returned all the same and
    // the test goes on.
    std::shared_ptr<FakeDevice> AddDevice(const char* identifier, std::int32_t kind)
    {
        auto device = std::make_shared<FakeDevice>(identifier, kind);
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        return device;
    }

    std::unique_ptr<QWidget> page;
    QGridLayout* layout = nullptr;
};

TEST_F(LiveView, HideThenShowPutsTheWidgetInOnceInTheSensorMode)
{
    AddDevice("S1", 1);
    liveview::SensorView view;
    view.Hide(layout);
    EXPECT_EQ(layout->count(), 0) << "hiding a view that is not shown changes nothing";

    // The second round proves that Hide undid Show completely: a leftover item would make the
    // count 2, and binding S1 again must not raise the device count above 1.
    for (int round = 0; round < 2; ++round) {
        view.Show(layout);
        EXPECT_TRUE(view.IsShown());
        EXPECT_EQ(layout->count(), 1) << round;
        EXPECT_EQ(WidgetIndex(), 0) << round;
        EXPECT_EQ(Modes().GetCurrentModeIndex(), SensorViewKind) << round;
        ASSERT_NE(Modes().GetSensorViewMode().GetDeviceView(), nullptr) << round;
        view.Hide(layout);
        EXPECT_FALSE(view.IsShown());
        EXPECT_EQ(WidgetIndex(), -1) << round;
        EXPECT_EQ(Updater().DeviceCount(), 1) << "the device stays bound";
    }

    // The view is hidden at this point, so the depth switch has to reach the render mode without
    // the widget being in the layout.
    view.SetDepthView(true);
    EXPECT_TRUE(Modes().GetSensorViewMode().IsDepthView());
    view.SetDepthView(false);
    EXPECT_FALSE(Modes().GetSensorViewMode().IsDepthView());
    view.ClearRenderMode();
    EXPECT_EQ(Modes().GetCurrentModeIndex(), NoRenderMode);
}

// With an empty registry the mode is still entered and the widget still placed; just the device
// view stays null.
TEST_F(LiveView, WithoutDevicesTheSensorModeShowsNoView)
{
    liveview::SensorView view;
    view.Show(layout);
    EXPECT_EQ(Modes().GetCurrentModeIndex(), SensorViewKind);
    EXPECT_EQ(Modes().GetSensorViewMode().GetDeviceView(), nullptr);
    EXPECT_EQ(WidgetIndex(), 0);
}

TEST_F(LiveView, StopUnbindsEveryDeviceAndClearsBothSensorModes)
{
    AddDevice("S1", 1);
    AddDevice("S2", 1);
    liveview::SensorView view;
    // ShowAll fills the multi-sensor mode, and the Hide and Show further down fill the
    // single-sensor mode. Both therefore hold something when Stop is called, so the zero counts
    // afterwards mean something.
    view.ShowAll(layout);
    EXPECT_EQ(Modes().GetCurrentModeIndex(), MultiSensorViewKind);
    EXPECT_EQ(Updater().DeviceCount(), 2);
    EXPECT_GT(Modes().GetMultiSensorViewMode().GetViewSet().ViewCount(), 0u);
    view.Hide(layout);
    view.Show(layout);
    ASSERT_NE(Modes().GetSensorViewMode().GetDeviceView(), nullptr);

    view.Stop(layout);
    EXPECT_FALSE(view.IsShown());
    EXPECT_EQ(WidgetIndex(), -1);
    EXPECT_EQ(Updater().DeviceCount(), 0);
    EXPECT_EQ(Modes().GetSensorViewMode().GetViewSet().ViewCount(), 0u);
    EXPECT_EQ(Modes().GetMultiSensorViewMode().GetViewSet().ViewCount(), 0u);
    EXPECT_EQ(Modes().GetSensorViewMode().GetDeviceView(), nullptr);

    // Stopping a view that is not shown still unbinds.
    liveview::BindAllDevices(RenderSystem::Instance());
    // Two again, because Stop unbinds devices from the updater but leaves S1 and S2 in the
    // registry.
    EXPECT_EQ(Updater().DeviceCount(), 2);
    view.Stop(layout);
    EXPECT_EQ(Updater().DeviceCount(), 0);
}


bool IsGridGrey(QRgb pixel)
{
    // Qt::darkGray is 128 in each channel, so values from 117 to 139 pass. The tolerance allows
    // for small shifts in the rendered colour.
    const QColor grey(Qt::darkGray);
    return std::abs(qRed(pixel) - grey.red()) < 12 && std::abs(qGreen(pixel) - grey.green()) < 12 &&
           std::abs(qBlue(pixel) - grey.blue()) < 12;
}

// Runs of grid-grey pixels along a row or a column.
int GreyRuns(const QImage& image, bool alongRow, int at)
{
    // A run is counted where grey begins, so a line several pixels thick counts once: other, grey,
    // grey, other, grey gives 2.
    int runs = 0;
    bool inRun = false;
    const int length = alongRow ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        // The fixed coordinate is y when walking along a row and x when walking down a column.
        const bool grey = IsGridGrey(alongRow ? image.pixel(i, at) : image.pixel(at, i));
        if (grey && !inRun)
            ++runs;
        inRun = grey;
    }
    return runs;
}

TEST_F(LiveView, TheCameraViewFramesTheColourCameraWithAFiveByThreeGrid)
{
    AddDevice("W1", 6);
    liveview::CameraView view;
    page->show();
    // Pixels are read back in this test, so the page must really be on screen before the view is
    // shown in it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    view.Show(layout);
    EXPECT_EQ(WidgetIndex(), 0);
    EXPECT_EQ(Modes().GetCurrentModeIndex(), ColorCameraKind);
    EXPECT_TRUE(RenderSystem::Instance().GetOverlayPainter()->IsGridShown());
    // The surface gets its size some time after the widget is placed; reading earlier could give
    // an empty picture. The wait ends after 10 seconds at the latest.
    ASSERT_TRUE(QTest::qWaitFor([] { return !RenderSystem::Instance().GetRenderWidget()->GetPixelSize().isEmpty(); },
                                10000));
    const QImage shot = ReadSurface();
    QDir().mkpath(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots"));
    EXPECT_TRUE(shot.save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots/camera-view-grid.png")));
    // Near the top, away from the horizontal lines, a row crosses the five
    // vertical lines; near the left edge a column crosses the three
    // horizontal ones.
    EXPECT_EQ(GreyRuns(shot, true, shot.height() / 12), 5);
    // In a picture of 640 by 480 this walks down column 53, and the check before it walks along
    // row 40.
    EXPECT_EQ(GreyRuns(shot, false, shot.width() / 12), 3);

    // Hide has to switch the grid off as well, since the overlay painter is shared with the other
    // views. Stop then finds the view already hidden and still unbinds the camera.
    view.Hide(layout);
    EXPECT_FALSE(RenderSystem::Instance().GetOverlayPainter()->IsGridShown());
    EXPECT_EQ(WidgetIndex(), -1);
    view.Stop(layout);
    EXPECT_EQ(Updater().DeviceCount(), 0);
}

} // namespace
