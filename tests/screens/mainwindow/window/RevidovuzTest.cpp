/*
 * Drives a Revidovuz window through construction, showing, mode switches, closing and Clear, and
 * checks it through its widgets and the lines it logs. One LogHub listener collects those lines in
 * g_lines, which serves as a record of what ran and in which order. Settings, mode history and
 * sign-in state are shared by the whole process, so the fixture resets them around each test. A
 * ScopedAnswerer answers the modal questions and has to exist before the action that asks.
 */
#include "screens/mainwindow/window/Revidovuz.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/account/SignInGate.h"
#include "screens/developer/autostart/AutoStartNetwork.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/StatusBarProgress.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

// Tests read this list by position or by count. One that cares about a single action clears it
// again just before triggering that action.
QStringList g_lines;
void OnLine(const QString& text, bool)
{
    g_lines.append(text);
}

class RevidovuzTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is static, so the listener is added once per process and not once per test. The
        // checks that a line was written exactly once rely on this.
        static bool added = false;
        if (!added)
            LogHub::AddLogListener(OnLine);
        added = true;
        g_lines.clear();
        ModeHistory::Global().Reset();
        // A reference, so the assignments below reach the shared settings that the window reads; a
        // copy would leave them unchanged.
        GeneralParams& general = Settings::General();
        general.DeveloperMode = false;
        general.MultiCameraMode = false;
        general.Server = false;
        general.Client = false;
        SignInGate::Instance().SetState(0);
        // The first-launch welcome is a modal box of its own.
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    }
    void TearDown() override
    {
        // The test's window is already destroyed here. Events still queued are delivered before
        // the reset, so they cannot alter the shared state after it.
        QApplication::processEvents();
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        Settings::General().MultiCameraMode = false;
        Settings::General().Server = false;
        SignInGate::Instance().SetState(0);
    }
};

// The number of times the line was written.
int Count(const QString& line)
{
    // Compares whole lines, not parts of them: a line that merely starts with the given text is
    // not counted.
    return g_lines.count(line);
}

// One frame stands for the home buttons. isEnabled is also false when a parent widget is disabled,
// so this tells whether the buttons can really be used.
bool HomeButtonsEnabled(const Revidovuz& window)
{
    return window.Ui()->frame3dview->isEnabled();
}

} // namespace

TEST_F(RevidovuzTest, ConstructionWritesItsMilestonesInOrderAndLeavesButtonsDisabled)
{
    Revidovuz window(nullptr);
    const QStringList milestones{
        "->> Revidovuz",
        "Revidovuz | SetupUI",
        "Revidovuz | PrepareMainWindow",
        "Revidovuz | InitMainWindow",
        "->> Revidovuz | Init",
        "<<- Revidovuz | Init",
        "Revidovuz | Init",
        "->> Revidovuz | InitDeveloper",
        "Revidovuz | InitDeveloper",
        "Revidovuz | RegisterSignals",
        "->> Revidovuz | SetEnabledButtons",
        "<<- Revidovuz | SetEnabledButtons",
        "Revidovuz | SetEnabledButtons",
        "Revidovuz | Sleep",
        "<<- Revidovuz",
    };
    // The search resumes just behind the last match. A milestone found at index 4 makes the next
    // search start at 5, so other lines may lie in between, but a milestone written only earlier
    // fails.
    int at = 0;
    for (const QString& line : milestones) {
        const int found = g_lines.indexOf(line, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << line.toStdString();
        at = found + 1;
    }
    RevidovuzClass* ui = window.Ui();
    EXPECT_FALSE(HomeButtonsEnabled(window));
    // The window has not been shown, so isVisible would be false for every child. isHidden tells
    // apart the widgets that were hidden explicitly.
    EXPECT_TRUE(ui->frame3dmodel->isHidden());
    EXPECT_TRUE(ui->frame3dlook->isHidden());
    EXPECT_TRUE(ui->btnHelp->isHidden());
    // The base replaced the seam's own widgets: the form's log view and status bar.
    EXPECT_EQ(window.statusBar(), ui->statusBar);
    EXPECT_EQ(window.ProgressBar()->parentWidget(), ui->statusBar);
    EXPECT_EQ(window.Form(), ui);
    EXPECT_EQ(window.PageStack(), ui->stackedWidget);
    EXPECT_TRUE(GetModeByComponentId(20)) << "the view-mode framework was built";
    EXPECT_TRUE(window.LeftToolBar()->GetChild(2)) << "the file bar is registered";
}

TEST_F(RevidovuzTest, FirstShowOpensThe3DViewModeOnceAndReadyEnablesTheButtons)
{
    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(GetCurrentViewModeId(), Revidovuz::kHomeViewMode);
    EXPECT_EQ(Count("Revidovuz | ShowEvent | SwitchViewMode e3DViewMode"), 1);
    EXPECT_TRUE(window.ReadyTimer().isActive());
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.FixedWindowSize());
    EXPECT_EQ(window.maximumSize(), window.FixedWindowSize());

    // The timer can fire only while events are processed, which qWaitFor does for up to 20
    // seconds. It is Ready that enables the buttons, so they are checked after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.ReadyTimer().isActive(); }, 20000));
    EXPECT_EQ(Count("->> Revidovuz | Ready"), 1);
    EXPECT_TRUE(HomeButtonsEnabled(window));

    // A second show neither switches, nor restarts the timer, nor connects again.
    SwitchViewMode(0);
    window.hide();
    window.show();
    QApplication::processEvents();
    // Mode 0 was chosen before hiding, so a repeated switch to the home mode would show here.
    EXPECT_EQ(GetCurrentViewModeId(), 0);
    EXPECT_EQ(Count("Revidovuz | ShowEvent | SwitchViewMode e3DViewMode"), 1);
    // The show handler ran twice, while its mode switch above is still counted once.
    EXPECT_EQ(Count("->> Revidovuz | ShowEvent"), 2);
    EXPECT_FALSE(window.ReadyTimer().isActive());
    EXPECT_EQ(window.FirstLaunchConnections(), 1);
    window.Clear();
}

TEST_F(RevidovuzTest, HomeButtonsDisableThemselvesAndSwitch)
{
    Revidovuz window(nullptr);
    // Called directly, so the test needs neither a shown window nor the timer.
    window.Ready();
    ASSERT_TRUE(HomeButtonsEnabled(window));
    // Drops the lines from construction and Ready, so index 0 is the first line the click writes.
    g_lines.clear();
    window.Ui()->pushBtn3dView->click();
    // Disabled before the switch; the framework enables them once it is done.
    EXPECT_EQ(g_lines.value(0), QStringLiteral("->> Revidovuz | OnClick3dView"));
    // value() returns an empty string for a missing index, so a click that logs too little fails
    // the comparison and does not stop the program.
    EXPECT_EQ(g_lines.value(1), QStringLiteral("->> Revidovuz | SetEnabledButtons"));
    EXPECT_EQ(GetCurrentViewModeId(), 15);
    window.Clear();
}

TEST_F(RevidovuzTest, DeveloperModeDecidesTheConsoleButtonLogBoxAndShortcut)
{
    {
        // This window has its own block, so it is gone before the settings change and the second
        // window is built.
        Revidovuz window(nullptr);
        EXPECT_TRUE(window.Ui()->btnDev->isHidden());
        EXPECT_TRUE(window.Ui()->groupInfoBox->isHidden());
        EXPECT_EQ(window.DeveloperShortcut(), nullptr);
        EXPECT_TRUE(window.SelfTests()) << "no network auto-start is pending";
        window.Clear();
    }
    // Developer mode and the key are set before construction, because the button, log box and
    // shortcut are checked on a window that has just been built.
    Settings::General().DeveloperMode = true;
    Settings::HotKey().KeyDeveloper = QStringLiteral("Ctrl+Shift+D");
    Revidovuz window(nullptr);
    EXPECT_FALSE(window.Ui()->btnDev->isHidden());
    EXPECT_FALSE(window.Ui()->groupInfoBox->isHidden());
    ASSERT_TRUE(window.DeveloperShortcut());
    EXPECT_EQ(window.DeveloperShortcut()->key(), QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    // With this context the shortcut also works while another window of the application is active.
    EXPECT_EQ(window.DeveloperShortcut()->context(), Qt::ApplicationShortcut);
    window.Clear();
    EXPECT_EQ(window.DeveloperShortcut(), nullptr);
}

TEST_F(RevidovuzTest, APendingServerAutoStartLeavesOutTheSelfTests)
{
    // Both switches are set before the window exists, since the auto-start is expected to be
    // running as soon as the constructor returns.
    Settings::General().MultiCameraMode = true;
    Settings::General().Server = true;
    Revidovuz window(nullptr);
    ASSERT_TRUE(window.NetworkAutoStart());
    EXPECT_TRUE(window.NetworkAutoStart()->IsStarted());
    EXPECT_TRUE(window.NetworkAutoStart()->IsServerMode());
    // The counterpart of the developer-mode test, where no auto-start is pending and the
    // self-tests exist.
    EXPECT_EQ(window.SelfTests(), nullptr);
    window.Clear();
    EXPECT_EQ(window.NetworkAutoStart(), nullptr);
}

// The close protocol, answered through the message-box observer.
TEST_F(RevidovuzTest, CloseProtocol)
{
    Revidovuz window(nullptr);
    window.show();
    int aboutToClose = 0;
    QObject::connect(&window, &Revidovuz::AboutToCloseSignal, [&] { ++aboutToClose; });

    {   // No: the window stays and nobody is told.
        velmoratest::ScopedAnswerer no(velmoratest::Answer::SecondButton);
        // close() returns false when the close event was refused, so the return value and the
        // visibility must agree.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(aboutToClose, 0);
        ASSERT_EQ(no->Seen().size(), 1u);
    }
    {   // Yes, with a screen that must save first: stays, then a queued
        // accept closes without a second question.
        velmoratest::ScopedAnswerer yes(velmoratest::Answer::FirstButton);
        // Sender and receiver live in the same thread, so the slot runs inside the emission,
        // before close() returns its answer.
        auto suspend = QObject::connect(&window, &Revidovuz::AboutToCloseSignal, &window, &Revidovuz::SuspendClosing);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(aboutToClose, 1);
        // Disconnected before the accept, so nothing could suspend the closing a second time.
        QObject::disconnect(suspend);
        // Queued by name, so the accept runs from the event loop after close() has returned, as it
        // would for a screen that finishes saving later.
        QMetaObject::invokeMethod(&window, "AcceptClosing", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
        EXPECT_EQ(yes->Seen().size(), 1u) << "asked only once";
        EXPECT_EQ(aboutToClose, 1);
    }
    {   // The flag set: closes at once, unasked, and the flag is cleared.
        window.show();
        velmoratest::ScopedAnswerer no(velmoratest::Answer::SecondButton);
        // The answerer would refuse, so a hidden window shows that no question was asked.
        window.AcceptClosing();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(no->Seen().empty());
        window.show();
        EXPECT_FALSE(window.close()) << "the flag was cleared, so this one asks";
        EXPECT_EQ(no->Seen().size(), 1u);
    }
    window.Clear();
}

TEST_F(RevidovuzTest, ProfilesAreUploadedBeforeClosingOnlyForASignedInUser)
{
    // A local change waits for the cloud; the account service holds no
    // user, so the upload fails at once without a request.
    VexaImgProc::FilterProfileStore& store = VexaImgProc::GetImgProcLib()->Caches().ProfileStore();
    // The store belongs to the process-wide image library and outlives both windows. The flag is
    // therefore set once for both cases and taken back at the end, or later tests would start with
    // a waiting change.
    store.SetJsonFlag(true);
    velmoratest::ScopedAnswerer yes(velmoratest::Answer::FirstButton);
    {
        Revidovuz window(nullptr);
        window.show();
        EXPECT_TRUE(window.close());
        EXPECT_EQ(Count("Can't upload profiles to cloud before app closing.."), 0) << "nobody is signed in";
        window.Clear();
    }
    // The only difference from the first case: the gate now reports a signed-in user, so closing
    // attempts the upload and logs its failure.
    SignInGate::Instance().SetState(1);
    Revidovuz window(nullptr);
    window.show();
    EXPECT_TRUE(window.close()) << "a failed upload does not keep the window open";
    EXPECT_EQ(Count("Can't upload profiles to cloud before app closing.."), 1);
    EXPECT_FALSE(ProfileManager::Instance().IsUnchangedSinceSync()) << "the change still waits";
    window.Clear();
    store.SetJsonFlag(false);
}

TEST_F(RevidovuzTest, ProgressBarOrPlateKeepTheModeButtonsDisabledUntilBothAreHidden)
{
    Revidovuz window(nullptr);
    window.show();
    window.Ready();
    SwitchViewMode(0);
    QApplication::processEvents();
    QFrame* frame = window.Ui()->frame_SettingsDevice;
    // The slots are called directly, without a real bar or plate. With both shown the frame is
    // disabled, with only the plate it stays so, and with neither it is enabled again.
    window.OnStatusBarSetVisible(true);
    window.OnProgressPlateSetVisible(true);
    EXPECT_FALSE(frame->isEnabled());
    window.OnStatusBarSetVisible(false);
    EXPECT_FALSE(frame->isEnabled()) << "the plate still shows";
    window.OnProgressPlateSetVisible(false);
    EXPECT_TRUE(frame->isEnabled());
    window.Clear();
}

TEST_F(RevidovuzTest, WorkersDriveTheStatusBarProgressUntilCleared)
{
    Revidovuz window(nullptr);
    window.show();
    // The progress calls come from a second thread, as they would from real work. The ASSERT
    // inside leaves only the lambda, not the test.
    std::thread worker([] {
        const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress();
        ASSERT_TRUE(statusBar);
        statusBar->SetRange(0, 100);
        statusBar->SetLabel(QStringLiteral("#NoSuchStatusKey"));
        statusBar->SetVisible(true);
        // Beyond the range of 0 to 100 set above, so the bar is expected to stop at 100.
        statusBar->SetValue(250);
    });
    // The main thread processes no events while it waits here. The worker's calls must therefore
    // return without needing the main thread, or the join would never end.
    worker.join();
    // The log mirror may have moved the bar already: wait for the shown one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.ProgressBar()->isVisible() && window.ProgressBar()->value() == 100; }, 10000));
    EXPECT_TRUE(window.ProgressBar()->isVisible());
    EXPECT_TRUE(window.statusBar()->isVisible());
    // Only the padding is checked, not the wording: two spaces after the text and none before it.
    EXPECT_TRUE(window.ProgressLabel()->text().endsWith(QStringLiteral("  ")));
    EXPECT_FALSE(window.ProgressLabel()->text().startsWith(QLatin1Char(' ')));

    // The log view is the form's.
    LogHub::Log(QStringLiteral("first line"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Ui()->mainInfoView->toPlainText().contains("first line"); }, 10000));

    // Clear also withdraws the global access points, so a caller asking for the status bar
    // afterwards gets null and not a window that is going away.
    window.Clear();
    EXPECT_FALSE(GetStatusBarProgress());
    EXPECT_EQ(window.ProgressBar(), nullptr);
    EXPECT_EQ(GetProgressPlate().Presenter(), nullptr);
    // The slots are harmless now; visibility still reaches the status bar.
    window.OnStatusBarSetRange(0, 5);
    window.OnStatusBarSetLabel(QStringLiteral("x"));
    window.OnStatusBarSetVisible(false);
    EXPECT_FALSE(window.statusBar()->isVisible());
    LogHub::Log(QStringLiteral("after clear"), false);
    // Gives a queued log line the chance to arrive; without this the next check could pass merely
    // because nothing had been delivered yet.
    QApplication::processEvents();
    EXPECT_FALSE(window.Ui()->mainInfoView->toPlainText().contains("after clear"));
    // These two traces have two spaces after the arrow, unlike the others, and Count needs the
    // exact text.
    EXPECT_EQ(Count("->>  Revidovuz | Clear"), 1);
    EXPECT_EQ(Count("<<-  Revidovuz | Clear"), 1);
}

TEST_F(RevidovuzTest, PreparingWithoutAFormDoesNothing)
{
    MainWindow base(nullptr, nullptr);
    base.PrepareMainWindow(nullptr);
    EXPECT_EQ(base.ProgressBar(), nullptr);
    EXPECT_EQ(base.Form(), nullptr);
    // The manager is global, so this also relies on earlier windows having taken theirs down.
    EXPECT_EQ(GetViewModeManager(), nullptr);
    EXPECT_FALSE(GetStatusBarProgress());
}

TEST_F(RevidovuzTest, ALanguageChangeRefitsTheLeftBarAndRetitlesTheWindow)
{
    Revidovuz window(nullptr);
    // A title the window would not choose itself, so a retitling can be noticed.
    window.setWindowTitle(QStringLiteral("something else"));
    ProfilesWidget* profiles = window.GetProfilesWidget();
    ASSERT_TRUE(profiles);
    profiles->setMinimumWidth(400);
    QEvent change(QEvent::LanguageChange);
    // sendEvent runs the handler before it returns, so the results can be checked at once.
    QApplication::sendEvent(&window, &change);
    const int scrollBar = window.Ui()->leftScroll->verticalScrollBar()->sizeHint().width();
    // With a profiles widget 400 wide and a scroll bar of 16, the left bar must be 400 + 20 + 16 =
    // 436 wide.
    EXPECT_EQ(window.LeftToolBar()->GetWidth(), profiles->width() + 20 + scrollBar);
    EXPECT_NE(window.windowTitle(), QStringLiteral("something else"));
    EXPECT_FALSE(window.windowTitle().isEmpty());
    window.Clear();
}

TEST_F(RevidovuzTest, TheQuitActionClosesTheWindowBetweenItsTraces)
{
    Revidovuz window(nullptr);
    window.show();
    VexaInitializer initializer(nullptr, 0);
    QMenuBar* bar = initializer.CreateMenuBar(&window);
    ASSERT_EQ(window.menuBar(), bar);
    // The action is found by position, as the first entry of the first menu, so reordering the
    // menus breaks this lookup.
    QAction* quit = bar->actions().value(0)->menu()->actions().value(0);
    ASSERT_TRUE(quit);
    velmoratest::ScopedAnswerer yes(velmoratest::Answer::FirstButton);
    g_lines.clear();
    quit->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(g_lines.value(0), QStringLiteral("->> Revidovuz | OnMenuQuitTriggered"));
    // The closing trace must be the very last line: the whole close, question included, runs
    // inside the handler.
    EXPECT_EQ(g_lines.last(), QStringLiteral("<<- Revidovuz | OnMenuQuitTriggered"));
    window.Clear();
}

TEST_F(RevidovuzTest, TheExitButtonAsksAndCloses)
{
    Revidovuz window(nullptr);
    window.show();
    velmoratest::ScopedAnswerer yes(velmoratest::Answer::FirstButton);
    // click() returns only after the question has been answered and the close has run, so no
    // waiting is needed.
    window.Ui()->btnExit->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Count("->> Revidovuz | OnClickDoQuit"), 1);
    window.Clear();
}
