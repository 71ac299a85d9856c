#include "screens/mainwindow/window/Revidovuz.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "tests/support/QtPrinters.h"
#include "widgets/progress/StatusBarProgress.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest/QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList g_lines;
void OnLine(const QString& text, bool)
{
    g_lines.append(text);
}

void ListenOnce()
{
    static bool added = false;
    if (!added)
        LogHub::AddLogListener(OnLine);
    added = true;
}

} // namespace

TEST(Revidovuz, ShowsLogLinesUntilCleared)
{
    auto storage = std::make_shared<TemporaryStorage>([] { return QString(); });
    Revidovuz window(storage);
    EXPECT_EQ(window.Storage(), storage);
    LogHub::Log(QStringLiteral("first line"), false);
    QApplication::processEvents();
    EXPECT_TRUE(window.LogView()->toPlainText().contains(QStringLiteral("first line")));

    window.Clear();
    LogHub::Log(QStringLiteral("after clear"), false);
    QApplication::processEvents();
    EXPECT_FALSE(window.LogView()->toPlainText().contains(QStringLiteral("after clear")));
}

TEST(Revidovuz, TheQuitActionClosesTheWindowBetweenItsTraces)
{
    ListenOnce();
    g_lines.clear();
    Revidovuz window(nullptr);
    window.show();
    VexaInitializer initializer(nullptr, 0);
    QMenuBar* bar = initializer.CreateMenuBar(&window);
    ASSERT_EQ(window.menuBar(), bar);
    QAction* quit = bar->actions().value(0)->menu()->actions().value(0);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
    EXPECT_EQ(quit->shortcut(), QKeySequence(QKeySequence::Quit));
    quit->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(g_lines, (QStringList{"->> Revidovuz | OnMenuQuitTriggered", "<<- Revidovuz | OnMenuQuitTriggered"}));
}

// A worker drives the window's status-bar progress through the installed
// front; clean-up leaves nothing installed.
TEST(Revidovuz, WorkersDriveTheStatusBarProgressUntilCleared)
{
    Revidovuz window(nullptr);
    window.show();
    std::thread worker([] {
        const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress();
        ASSERT_TRUE(statusBar);
        statusBar->SetRange(0, 100);
        statusBar->SetLabel(QStringLiteral("#NoSuchStatusKey"));
        statusBar->SetVisible(true);
        statusBar->SetValue(250);
    });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ProgressBar()->value() == 100; }, 10000));
    EXPECT_EQ(window.ProgressBar()->maximum(), 100);
    EXPECT_TRUE(window.ProgressBar()->isVisible());
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_TRUE(window.ProgressLabel()->text().endsWith(QStringLiteral("  ")));

    GetStatusBarProgress()->SetVisible(false);
    EXPECT_FALSE(window.ProgressBar()->isVisible());
    EXPECT_FALSE(window.ProgressLabel()->isVisible());
    EXPECT_FALSE(window.statusBar()->isVisible());

    window.Clear();
    EXPECT_FALSE(GetStatusBarProgress());
}

TEST(Revidovuz, ANewWindowRetiresTheOldFrontAndItsEndEmptiesTheCell)
{
    Revidovuz first(nullptr);
    first.show();
    const std::shared_ptr<IStatusBarProgress> firstFront = GetStatusBarProgress();
    {
        Revidovuz second(nullptr);
        EXPECT_NE(GetStatusBarProgress(), firstFront);
        firstFront->SetVisible(false);
        QApplication::processEvents();
        EXPECT_TRUE(first.statusBar()->isVisible()) << "the old front is unbound";
    }
    EXPECT_FALSE(GetStatusBarProgress()) << "the second window emptied the cell it held";
    first.Clear();
}
