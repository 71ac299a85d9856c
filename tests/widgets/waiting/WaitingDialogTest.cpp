/*
 * Checks the fixed texts of both waiting dialogs, then drives one of them through show, close,
 * Escape and Cancel while signal spies count what the shared base class reports.
 */
#include "tests/support/QtPrinters.h"

#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingForExportDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(WaitingDialogs, TitlesAndStatusLines)
{
    VexaWaitingDialog connection;
    EXPECT_EQ(connection.windowTitle(), QStringLiteral("Connection lost"));
    EXPECT_EQ(connection.Form().lblStatus->text(), QStringLiteral("Waiting for connection"));
    EXPECT_EQ(connection.Form().btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(connection.isModal());
    WaitingForExportDialog exporting;
    EXPECT_EQ(exporting.windowTitle(), QStringLiteral("Export 3D Model"));
    EXPECT_EQ(exporting.Form().lblStatus->text(), QStringLiteral("Exporting..."));
}

// Neither the window frame nor Escape ends a waiting dialog; Cancel is
// reported after the click, never inside it.
TEST(WaitingDialogs, OnlyCancelEndsThem)
{
    VexaWaitingDialog dialog;
    QSignalSpy shown(&dialog, &WaitingDialogBase::SignalShown);
    QSignalSpy canceled(&dialog, &WaitingDialogBase::SignalCanceled);
    dialog.show();
    EXPECT_EQ(shown.count(), 1);
    // close() returns false when the widget refuses the close event.
    EXPECT_FALSE(dialog.close());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Lets a cancel wrongly queued by the close or by Escape arrive before the count is checked.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(canceled.count(), 0);
    dialog.Form().btnCancel->click();
    EXPECT_EQ(canceled.count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(canceled.count(), 1);
    // show() does nothing on a visible widget, so the dialog is hidden first to get a second
    // SignalShown.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
