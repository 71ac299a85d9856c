/*
 * Tests the hooks through which lower code reaches the progress widgets. With hooks installed, a
 * display made by the factory drives the status bar and the plate calls show and hide the
 * process-wide plate; with empty hooks the same calls have no visible effect. Hooks and status bar
 * are shared by the whole process, so the fixture installs the hooks before each test and resets
 * both afterwards.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/progress/PlateTestWindow.h"

#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "widgets/progress/ProgressDisplayHooks.h"
#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"
#include "widgets/progress/StatusBarProgress.h"

#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns each call into a line of text, so one list comparison checks both the arguments and the
// order.
class RecordingStatusBar : public IStatusBarProgress
{
public:
    void SetRange(int minimum, int maximum) override { calls << QStringLiteral("range %1 %2").arg(minimum).arg(maximum); }
    void SetValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
    void SetLabel(const QString& text) override { calls << QStringLiteral("label ") + text; }
    void SetVisible(bool visible) override { calls << QStringLiteral("visible %1").arg(visible); }
    QStringList calls;
};

class ProgressDisplayHooksTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallProgressDisplayHooks(); }
    // Drops the test's status bar and installs the hooks again, because a test may have replaced
    // them with empty ones.
    void TearDown() override
    {
        SetStatusBarProgress(nullptr);
        InstallProgressDisplayHooks();
    }
};

// Lower code's display is the widget library's holder: it drives the status
// bar while shown and takes its progress down when it goes.
TEST_F(ProgressDisplayHooksTest, DisplayDrivesTheStatusBarUntilItGoes)
{
    auto statusBar = std::make_shared<RecordingStatusBar>();
    SetStatusBarProgress(statusBar);
    {
        // The display lives only in this block; its destruction at the closing brace adds the last
        // entry, "visible 0".
        const auto display = vprogress::MakeDisplay();
        display->Show(QString(), QStringLiteral("Recording Video"), false, 0, 100);
    }
    EXPECT_EQ(statusBar->calls, (QStringList{QStringLiteral("range 0 100"), QStringLiteral("value 0"),
                                             QStringLiteral("label Recording Video"), QStringLiteral("visible 1"),
                                             QStringLiteral("visible 0")}));
}

TEST_F(ProgressDisplayHooksTest, PlateHooksShowAndHideTheProcessWidePlate)
{
    // The window creates the plate in its constructor, so it has to exist before ShowPlate is
    // called and the presenter is asked for the plate.
    PlateTestWindow window;
    window.show();
    vprogress::ShowPlate(QStringLiteral("Importing"), QStringLiteral("completed"));
    ProgressPlateDialog* plate = GetProgressPlate().Presenter()->Plate();
    EXPECT_TRUE(plate->isVisible());
    EXPECT_EQ(plate->CaptionLabel()->text(), QStringLiteral("Importing"));
    vprogress::HidePlate();
    EXPECT_FALSE(plate->isVisible());
}

// Until start-up installs them, lower code still gets a display to call,
// and nothing is shown.
TEST_F(ProgressDisplayHooksTest, WithoutHooksTheDisplayShowsNothing)
{
    // Empty functions take the place of the hooks SetUp has just installed.
    vprogress::InstallDisplayFactory({});
    vprogress::InstallPlateHooks({}, {});
    auto statusBar = std::make_shared<RecordingStatusBar>();
    SetStatusBarProgress(statusBar);
    PlateTestWindow window;
    window.show();
    const auto display = vprogress::MakeDisplay();
    // Callers can use the display without a null check even when no factory is installed.
    ASSERT_NE(display, nullptr);
    display->Show(QStringLiteral("Export"), QStringLiteral("One"), true, 0, 100);
    display->Close();
    vprogress::ShowPlate(QStringLiteral("Importing"), QString());
    EXPECT_TRUE(statusBar->calls.isEmpty());
    EXPECT_FALSE(GetProgressPlate().Presenter()->Plate()->isVisible());
    // The window notes each visibility change reported to it, so an empty list also rules out a
    // plate that was shown briefly and hidden again.
    EXPECT_TRUE(window.visibility.isEmpty());
}

} // namespace
