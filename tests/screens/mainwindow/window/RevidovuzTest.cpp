#include "screens/mainwindow/splash/VexaSlogan.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <gtest/gtest.h>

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

TEST(Splash, ShownMarkFollowsShowAndHideWithOrWithoutAWidget)
{
    DestroySplash();
    ShowSplash();
    EXPECT_TRUE(IsSplashShown()) << "marked even without a widget";
    HideSplash();
    CreateSplash();
    ASSERT_TRUE(VexaSlogan::Instance().Widget());
    EXPECT_FALSE(VexaSlogan::Instance().Widget()->isVisible());
    ShowSplash();
    EXPECT_TRUE(VexaSlogan::Instance().Widget()->isVisible());
    HideSplash();
    EXPECT_FALSE(IsSplashShown());
    DestroySplash();
    EXPECT_FALSE(VexaSlogan::Instance().Widget());
}
