/*
 * Drives the RenderSystem singleton through its life in one test: before Init, after Init, after a
 * second Init and after Release. The registry's manager count and both current-context pointers
 * are read along the way, so a manager or context left behind fails the test.
 */
#include "render/core/RenderRegistry.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <gtest/gtest.h>

namespace reg = VexaRender::RenderRegistry;

// The offscreen platform reaches OpenGL only through an X server.
TEST(RenderSystem, InitMakesOneStartedOnDemandManagerAndReleaseDestroysIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem& render = RenderSystem::Instance();
    EXPECT_FALSE(render.Check()) << "nothing before Init";
    render.Init();
    ASSERT_TRUE(render.Manager());
    EXPECT_EQ(reg::ManagerCount(), 1);
    // Asserted, because the calls below go through Manager() and need a started one; on failure
    // the GL version string is printed.
    ASSERT_TRUE(render.Check()) << render.Manager()->GlString(GL_VERSION).toStdString();
    EXPECT_EQ(render.Manager()->GetUpdateMode(), VexaRender::OnDemand);
    EXPECT_TRUE(render.Manager()->Functions());
    EXPECT_FALSE(render.Manager()->GlString(GL_RENDERER).isEmpty());

    render.Init(); // again: the old manager goes first
    EXPECT_EQ(reg::ManagerCount(), 1);

    render.Release();
    EXPECT_FALSE(render.Manager());
    EXPECT_FALSE(render.Check());
    EXPECT_EQ(reg::ManagerCount(), 0);
    EXPECT_EQ(reg::CurrentContext(), nullptr);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}
