#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "tests/widgets/support/ChildTest.h"

#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>

namespace modetest {
namespace {

TEST(ModeRunScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ModeRunOnX.*")));
}

class ModeRunOnX : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
            GTEST_SKIP() << "runs as the child of ModeRunScreenshot.OnAnXServer";
        // The 3D Model home reports what its start-up finds (a missing
        // camera, a failed depth-fusion set-up) in boxes: taken as read.
        boxes = screentest::ScriptedBoxes::Install();
        ProgramModesTest::SetUp();
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

// The operator's way from the 3D View through the 3D Model and the scan
// chooser to a scan, its mesh result and home again.
TEST_F(ModeRunOnX, ThreeDViewToScanToResultAndHome)
{
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);

    const struct
    {
        int viewId;
        int page;
    } run[] = {{15, 20}, {16, 21}, {25, 7}, {1, 1}, {8, 12}};
    for (const auto& step : run) {
        SwitchViewMode(step.viewId);
        QCoreApplication::processEvents();
        EXPECT_EQ(GetCurrentViewModeId(), step.viewId);
        EXPECT_EQ(form.stackedWidget->currentIndex(), step.page) << step.viewId;
        EXPECT_TRUE(Mode(step.viewId)->IsOpened()) << step.viewId;
    }
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/mode-run-mesh-result.png")));
    EXPECT_EQ(ModeAs<FusionMode>(1)->GetScreen()->GetScanKind(), 1);

    const int home = GetHomeViewModeId();
    SwitchViewMode(home);
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), home);
    EXPECT_TRUE(Mode(home)->IsOpened());
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/mode-run-home.png")));
}

} // namespace
} // namespace modetest
