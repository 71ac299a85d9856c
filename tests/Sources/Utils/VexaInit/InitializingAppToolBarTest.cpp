/*
 * Checks how SetToolBarVisible treats a button node by mode: the lock follows the requested
 * visibility in any mode, while the widget is shown or hidden only if the given mode is the
 * current one. The steps build on each other, each starting from the state the last one left.
 */
#include "screens/liveview/InitializingApp.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "viewmodes/core/ModeHistory.h"

#include <QFrame>

#include <gtest/gtest.h>

namespace {

// A mode's button node as the per-mode initializers keep it hidden while
// the device it needs is missing.
TEST(InitializingAppToolBar, HidesAndLocksOnlyInTheCurrentModeAndUnlocksWhenShown)
{
    QFrame bar;
    auto* button = new QFrame(&bar);
    auto root = std::make_shared<VexaToolBar>();
    root->SetWidget(&bar);
    ASSERT_TRUE(root->AddButton(20, button));
    const std::shared_ptr<IVexaToolBar> node = root->GetChild(20);
    bar.show();
    // Makes 16 the current mode, so calls with 15 stand for a mode in the background.
    ModeHistory::Global().Reset({0, 16});

    InitializingApp::SetToolBarVisible(16, node, false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(node->IsLocked());
    root->SetVisibleTree(true);
    EXPECT_FALSE(button->isVisible()) << "locked against tree-wide shows";

    InitializingApp::SetToolBarVisible(15, node, true);
    EXPECT_FALSE(node->IsLocked());
    EXPECT_FALSE(button->isVisible()) << "another mode is current: unlocked but left as it is";
    InitializingApp::SetToolBarVisible(16, node, true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(node->IsLocked());

    InitializingApp::SetToolBarVisible(15, node, false);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(node->IsLocked()) << "locked even when not current";
    // A null node must be accepted without a crash. The history is global, so it is reset
    // afterwards.
    InitializingApp::SetToolBarVisible(16, nullptr, false);
    ModeHistory::Global().Reset();
}

} // namespace
