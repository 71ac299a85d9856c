/*
 * Tests the progress dialog and the holder that owns one. The dialog takes its bar and label from
 * direct slot calls and, while shown, from the log hub, whose reports need the event loop to run
 * before they can be checked. The holder either creates a dialog or, when told not to, drives the
 * installed status bar, so the tests look at the dialog itself or at a recorded list of calls.
 */
#include "tests/support/QtPrinters.h"

#include "widgets/progress/ProgressDialogHolder.h"
#include "widgets/progress/StatusBarProgress.h"
#include "widgets/progress/WProgressDialog.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs pending events in several rounds, so that an event posted while handling another is also
// delivered before the caller checks.
void Pump()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// Log hub reports from a worker reach a shown dialog's bar and label on the
// GUI thread; a closed dialog no longer follows them.
TEST(WProgressDialog, FollowsTheLogHubWhileShown)
{
    WProgressDialog dialog;
    dialog.SlotShowDialog(QStringLiteral("Export"), QStringLiteral("Preparing"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    LogHub::Progress(0.25f, "Writing...");
    Pump();
    EXPECT_EQ(dialog.Bar()->value(), 25);
    // The fraction 0.25 becomes 25 on the bar, and the percentage is added to the text, followed
    // by two spaces.
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Writing... 25%  "));
    dialog.SlotCloseDialog();
    EXPECT_FALSE(dialog.isVisible());
    LogHub::Progress(0.8f, "Writing...");
    Pump();
    // The 80% report came after closing, so the bar keeps the 25 from before.
    EXPECT_EQ(dialog.Bar()->value(), 25);
}

TEST(WProgressDialog, SecondShowOnlyChangesTheTexts)
{
    WProgressDialog dialog;
    dialog.SlotShowDialog(QStringLiteral("Export"), QStringLiteral("Preparing"));
    dialog.SlotShowDialog(QStringLiteral("Export 2"), QStringLiteral("Writing"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export 2"));
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Writing"));
    dialog.SlotSetRange(0, 10);
    dialog.SlotSetValue(4);
    dialog.SlotSetLabel(QStringLiteral("Half"));
    EXPECT_EQ(dialog.Bar()->maximum(), 10);
    EXPECT_EQ(dialog.Bar()->value(), 4);
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Half"));
}

TEST(ProgressDialogHolder, DialogIsReplacedAndClosed)
{
    ProgressDialogHolder holder;
    holder.Show(QStringLiteral("Export"), QStringLiteral("One"), true, 0, 100);
    // A QPointer turns null when its object is destroyed. It shows below that the second Show
    // deletes the old dialog at once, without events having to run.
    QPointer<WProgressDialog> first = holder.Dialog();
    ASSERT_TRUE(first);
    holder.Show(QStringLiteral("Export"), QStringLiteral("Two"), true);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(holder.Dialog(), nullptr);
    EXPECT_EQ(holder.Dialog()->Label()->text(), QStringLiteral("Two"));
    holder.SetValue(30);
    EXPECT_EQ(holder.Dialog()->Bar()->value(), 30);
    holder.Close();
    EXPECT_EQ(holder.Dialog(), nullptr);
    EXPECT_FALSE(holder.IsShown());
    // Nothing to act on any more.
    holder.SetValue(50);
    holder.SetLabel(QStringLiteral("x"));
    holder.SetRange(0, 5);
}

// Records what the holder asks of the main window's status bar.
class RecordingStatusBar : public IStatusBarProgress
{
public:
    void SetRange(int minimum, int maximum) override { calls << QStringLiteral("range %1 %2").arg(minimum).arg(maximum); }
    void SetValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
    void SetLabel(const QString& text) override { calls << QStringLiteral("label ") + text; }
    void SetVisible(bool visible) override { calls << QStringLiteral("visible %1").arg(visible); }
    QStringList calls;
};

TEST(ProgressDialogHolder, WithoutDialogDrivesTheStatusBar)
{
    {
        // Nothing installed: nothing happens.
        ProgressDialogHolder holder;
        holder.Show(QString(), QStringLiteral("#Saving"), false, 0, 100);
        EXPECT_TRUE(holder.IsShown());
        EXPECT_EQ(holder.Dialog(), nullptr);
    }
    // The test keeps its own reference, so the recorded calls can still be read after the status
    // bar is uninstalled.
    auto statusBar = std::make_shared<RecordingStatusBar>();
    SetStatusBarProgress(statusBar);
    {
        // The holder has to go out of scope while the status bar is still installed, since its end
        // is what produces the final "visible 0".
        ProgressDialogHolder holder;
        holder.Show(QString(), QStringLiteral("#Saving"), false, 0, 100);
        holder.SetValue(40); // a dialog's operation: nothing here
    }
    SetStatusBarProgress(nullptr);
    // The order matters: range, value and label are set before the bar becomes visible. The value
    // 0 comes from Show with its minimum of 0, and the 40 appears nowhere.
    EXPECT_EQ(statusBar->calls, (QStringList{QStringLiteral("range 0 100"), QStringLiteral("value 0"),
                                             QStringLiteral("label #Saving"), QStringLiteral("visible 1"),
                                             QStringLiteral("visible 0")}));
}

} // namespace
