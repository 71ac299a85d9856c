/*
 * Follows the shared render record from never built through built, rebuilt and released, and
 * checks what a mode switch does to the feed settings and the active panel.
 * RenderSystem::Instance() is one object for the whole process: the plain tests need it unbuilt
 * when they start, while the RenderRecord fixture builds it in SetUp and releases it in TearDown.
 * The switch tests first force a state that differs from the expected one, so that a switch which
 * does nothing cannot pass.
 */
#include "tests/render/rendersystem/RecordFixture.h"

#include "formats/session/handlers/MeshPreview.h"
#include "imageprocessing/VexaImgProc/viewpanel/ViewPanels.h"
#include "render/core/RenderRegistry.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/modes/MeshMode.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"

#include <QOpenGLContext>

#include <set>

using namespace recordtest;
namespace reg = VexaRender::RenderRegistry;

TEST(RenderSystemRecord, ReleaseOfARecordNeverBuiltReleasesOnlyTheEmptyRegistry)
{
    RenderSystem& record = RenderSystem::Instance();
    record.Release();
    record.Release();
    EXPECT_EQ(reg::ManagerCount(), 0);
    EXPECT_FALSE(record.Check());
    EXPECT_FALSE(record.GetRenderWidget() || record.Manager() || record.GetDeviceUpdater() || record.GetFusionUpdater()
                 || record.GetVideoUpdater() || record.GetRenderModes() || record.GetOverlayPainter()
                 || record.GetScheduler());
}

TEST(RenderSystemRecord, SessionsGetNoMeshPictureBeforeTheRecordIsBuilt)
{
    // Starts as a valid 4 x 4 image, so a null picture afterwards can only be the call's doing.
    QImage picture(4, 4, QImage::Format_RGB32);
    orbsession::TakeMeshScreenshot(picture, false, Qt::white);
    EXPECT_TRUE(picture.isNull());
}

TEST_F(RenderRecord, SessionsTakeTheMeshPictureOfTheBuiltRecordOnlyInTheMeshMode)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    orbsession::TakeMeshScreenshot(picture, false, Qt::white);
    EXPECT_TRUE(picture.isNull()) << "no mode is current after Init";

    modes().SwitchMode(MeshKind);
    orbsession::TakeMeshScreenshot(picture, false, Qt::white);
    // The picture went in null from the call above, so its size comes from the screenshot and not
    // from the caller.
    EXPECT_EQ(picture.size(), QSize(512, 512));

    record().Release();
    // TearDown hides the widget whenever this pointer is set, so the pointer must not outlive the
    // record's release. TearDown's own Release then runs on a record already released.
    widget = nullptr;
    orbsession::TakeMeshScreenshot(picture, false, Qt::white);
    EXPECT_TRUE(picture.isNull()) << "a released record has no mesh view";
}

TEST_F(RenderRecord, InitBuildsEveryPartWithAPanelPerModeAndReleaseTakesThemDown)
{
    EXPECT_EQ(reg::ManagerCount(), 1);
    EXPECT_EQ(record().GetRenderWidget(), record().Manager()->GetRenderWidget());
    EXPECT_EQ(record().GetScheduler(), record().Manager()->GetScheduler());
    EXPECT_EQ(record().Manager()->GetUpdateMode(), VexaRender::OnDemand);
    EXPECT_EQ(modes().GetCurrentModeIndex(), 0);
    EXPECT_EQ(modes().GetCurrentMode(), nullptr);
    EXPECT_FALSE(DrawingPanel()) << "no mode is active after Init";
    // A set keeps distinct panels: 14 modes yield 14 entries only if no two share one. A null
    // panel would count as one entry too, which is why null is looked up separately.
    std::set<VexaRender::IMultiViewPanel*> panels;
    for (int index = 1; index <= 14; ++index) {
        ASSERT_NE(modes().GetMode(index), nullptr) << index;
        panels.insert(modes().GetMode(index)->GetViewSet().GetPanel().get());
    }
    EXPECT_EQ(panels.size(), 14u);
    EXPECT_EQ(panels.count(nullptr), 0u);
    // Modes are numbered from 1 to 14; the neighbours on both sides give null.
    EXPECT_EQ(modes().GetMode(0), nullptr);
    EXPECT_EQ(modes().GetMode(15), nullptr);

    record().Init(); // again: the old record goes first
    // Still one manager: a rebuild that kept the old one registered would give 2.
    EXPECT_EQ(reg::ManagerCount(), 1);
    EXPECT_TRUE(record().Check());
    widget = record().Manager()->GetWidget();

    record().Release();
    widget = nullptr;
    EXPECT_FALSE(record().Check());
    EXPECT_FALSE(record().Manager() || record().GetRenderModes() || record().GetOverlayPainter());
    EXPECT_EQ(reg::ManagerCount(), 0);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

// One row of the switch table: the index and the settings that go with it. With changesFeed false
// the test starts from the opposite settings and expects those to stay: row 20 has framesOnDemand
// true, so the flag is set to false before the switch and must still be false after it.
struct SwitchCase
{
    int index;
    bool framesOnDemand;
    bool fusionTimer;
    int updateMode;
    bool changesFeed; // false: 0-14 only set the feed
};

// Takes the parameter through WithParamInterface because RenderRecord already derives from
// testing::Test; TestWithParam would add a second Test base.
class SwitchModeTable : public RenderRecord, public ::testing::WithParamInterface<SwitchCase>
{
};

// Every row starts from the opposite of what it expects, so each setting is
// seen to change (or, outside 0 to 14, seen to stay).
TEST_P(SwitchModeTable, SetsTheFeedAndActivatesTheModesPanel)
{
    const SwitchCase c = GetParam();
    DeviceUpdater& devices = *record().GetDeviceUpdater();
    FusionUpdater& fusion = *record().GetFusionUpdater();
    // Gives the switch a current mode to leave. It has to come before the settings below, as this
    // switch writes all three of them itself.
    modes().SwitchMode(1);
    devices.SetFramesOnDemand(!c.framesOnDemand);
    if (c.fusionTimer)
        fusion.StopTimer();
    else
        fusion.StartTimer(50);
    const int startMode = c.updateMode == VexaRender::OnDemand ? VexaRender::Continuous : VexaRender::OnDemand;
    record().Manager()->SetUpdateMode(startMode);

    modes().SwitchMode(c.index);
    EXPECT_EQ(modes().GetCurrentModeIndex(), c.index);
    if (c.changesFeed) {
        EXPECT_EQ(devices.IsFramesOnDemand(), c.framesOnDemand);
        EXPECT_EQ(fusion.IsTimerActive(), c.fusionTimer);
        EXPECT_EQ(record().Manager()->GetUpdateMode(), c.updateMode);
    } else {
        EXPECT_EQ(devices.IsFramesOnDemand(), !c.framesOnDemand);
        EXPECT_EQ(fusion.IsTimerActive(), !c.fusionTimer);
        EXPECT_EQ(record().Manager()->GetUpdateMode(), startMode);
    }
    if (c.index >= 1 && c.index <= 14) {
        ASSERT_NE(modes().GetCurrentMode(), nullptr);
        EXPECT_EQ(modes().GetCurrentMode(), modes().GetMode(c.index));
        // The image-processing mode hands the widget to the engine's panel.
        EXPECT_EQ(DrawingPanel(), c.index == ImageProcKind ? VexaImgProc::GetViewPanel(0)
                                                           : modes().GetMode(c.index)->GetViewSet().GetPanel());
    } else {
        EXPECT_EQ(modes().GetCurrentMode(), nullptr);
        // Checked for 0 only: an index outside the range leaves the previous mode's panel active,
        // here that of mode 1.
        if (c.index == 0) {
            EXPECT_FALSE(DrawingPanel());
        }
    }
}

constexpr int kOnRequest = VexaRender::OnDemand;
constexpr int kContinuous = VexaRender::Continuous;

INSTANTIATE_TEST_SUITE_P(
    RenderModes, SwitchModeTable,
    ::testing::Values(SwitchCase{0, true, false, kOnRequest, true}, SwitchCase{1, false, false, kOnRequest, true},
                      SwitchCase{2, false, false, kContinuous, true}, SwitchCase{3, false, false, kOnRequest, true},
                      SwitchCase{4, false, false, kOnRequest, true}, SwitchCase{5, true, false, kContinuous, true},
                      SwitchCase{6, false, false, kContinuous, true}, SwitchCase{7, false, false, kOnRequest, true},
                      SwitchCase{8, true, true, kOnRequest, true}, SwitchCase{9, true, true, kOnRequest, true},
                      SwitchCase{10, true, false, kContinuous, true}, SwitchCase{11, true, false, kContinuous, true},
                      SwitchCase{12, false, false, kOnRequest, true}, SwitchCase{13, true, false, kContinuous, true},
                      SwitchCase{14, false, false, kContinuous, true}, SwitchCase{20, true, false, kOnRequest, false},
                      SwitchCase{-1, false, true, kContinuous, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // Test names may hold only letters, digits and underscores, so the minus sign of -1 has to
        // be spelled out.
        return info.param.index < 0 ? std::string("minus1") : "index" + std::to_string(info.param.index);
    });

TEST_F(RenderRecord, SwitchSequencesDeactivateAndActivateTheRightModes)
{
    VexaRender::OverlayPainter& overlay = *record().GetOverlayPainter();
    auto camera = std::make_shared<velmoratest::FakeDevice>("S1", 1);
    modes().GetSensorViewMode().SetDevice(camera);
    // The overlay targets this view while mode 1 is current, so the target tells below whether
    // that mode was activated or deactivated.
    const std::shared_ptr<VexaRender::IView> sensorView = modes().GetSensorViewMode().GetViewSet().GetPanel()->GetView(0);
    ASSERT_TRUE(sensorView);

    // The fusion timer runs only while 8 (or 9) is current.
    modes().SwitchMode(8);
    EXPECT_TRUE(record().GetFusionUpdater()->IsTimerActive());
    modes().SwitchMode(10);
    EXPECT_FALSE(record().GetFusionUpdater()->IsTimerActive());

    // The current index again: deactivated, then activated anew.
    auto other = multiView().CreatePanel();
    // Puts a foreign panel in front, so that the mesh panel can only be back if the repeated index
    // really activates the mode.
    multiView().SetActivePanel(other);
    modes().SwitchMode(10);
    EXPECT_EQ(DrawingPanel(), modes().GetMeshMode().GetViewSet().GetPanel());
    modes().SwitchMode(1);
    overlay.SetTarget(std::weak_ptr<VexaRender::IView>());
    modes().SwitchMode(1);
    EXPECT_EQ(overlay.GetTarget().lock(), sensorView) << "activated again";

    // A bad index deactivates mode 1 and activates nothing; the next switch
    // finds nothing to deactivate.
    record().GetDeviceUpdater()->SetFramesOnDemand(false);
    modes().SwitchMode(20);
    EXPECT_FALSE(overlay.GetTarget().lock()) << "mode 1 was deactivated";
    EXPECT_EQ(modes().GetCurrentMode(), nullptr);
    EXPECT_EQ(DrawingPanel(), modes().GetSensorViewMode().GetViewSet().GetPanel()) << "nothing else activated";
    EXPECT_FALSE(record().GetDeviceUpdater()->IsFramesOnDemand());
    // Leaving mode 1 clears the target, as seen above, so with the target put back by hand a
    // second deactivation would show.
    overlay.SetTarget(sensorView);
    modes().SwitchMode(0);
    EXPECT_EQ(overlay.GetTarget().lock(), sensorView) << "nothing was deactivated";
}
