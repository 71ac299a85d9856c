#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "tests/render/support/OffscreenManager.h"

#include <gtest/gtest.h>

using namespace VexaRender;

TEST(Scenes, KeepObjectsInOrderAndRemoveTheFirstMatch)
{
    ScenesPool pool(nullptr);
    const auto scene = pool.CreateScene();
    ASSERT_TRUE(scene);
    OffscreenManager manager;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !manager.Create())
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderObjectsPool objects(&manager);
    const auto first = objects.CreateObject();
    const auto second = objects.CreateObject();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(scene->AddObject(first), 0u);
    EXPECT_EQ(scene->AddObject(second), 1u);
    EXPECT_EQ(scene->AddObject(first), 2u);
    EXPECT_TRUE(scene->RemoveObject(first));
    EXPECT_EQ(scene->GetObject(0), second) << "later entries move up";
    EXPECT_EQ(scene->GetObject(1), first);
    EXPECT_FALSE(scene->GetObject(2));
    scene->RemoveAllObjects();
    EXPECT_EQ(scene->ObjectCount(), 0u);

    EXPECT_EQ(objects.Add(QStringLiteral("x"), first), 0);
    EXPECT_EQ(objects.Get(QStringLiteral("x")), first);
    EXPECT_EQ(pool.Add(QStringLiteral("s"), scene), 0);
    EXPECT_TRUE(pool.RemoveByName(QStringLiteral("s")));
}

TEST(RenderObjectsPoolWithoutContext, CreatesNothing)
{
    OffscreenManager manager; // never created
    RenderObjectsPool objects(&manager);
    EXPECT_FALSE(objects.CreateObject());
    MultiViewImp multiView(&manager);
    EXPECT_FALSE(multiView.CreatePanel());
}

TEST(MultiView, ActivePanelIsHeldWeakly)
{
    OffscreenManager manager;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !manager.Create())
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    MultiViewImp multiView(&manager);
    auto panel = multiView.CreatePanel();
    ASSERT_TRUE(panel);
    panel->SetMargins(1, 2, 3, 4);
    EXPECT_EQ(panel->GetMargins(), QMargins(2, 1, 4, 3));
    multiView.SetActivePanel(panel);
    EXPECT_EQ(multiView.GetActivePanel(), panel);
    multiView.DeactivatePanel();
    EXPECT_EQ(multiView.GetActivePanel(), panel) << "stays for a later activation";
    panel.reset();
    EXPECT_FALSE(multiView.GetActivePanel());
}
