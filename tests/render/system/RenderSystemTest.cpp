#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <gtest/gtest.h>

namespace {

} // namespace

// The offscreen platform reaches OpenGL only through an X server.
TEST(RenderSystem, InitChecksAndReleasesTheSharedContext)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem& render = RenderSystem::Instance();
    EXPECT_FALSE(render.Check()) << "nothing before Init";
    render.Init();
    ASSERT_TRUE(render.Manager());
    ASSERT_TRUE(render.Check());
    EXPECT_TRUE(render.Manager()->Functions());
    EXPECT_FALSE(render.Manager()->GlString(GL_VERSION).isEmpty());
    EXPECT_FALSE(render.Manager()->GlString(GL_RENDERER).isEmpty());
    render.Release();
    EXPECT_FALSE(render.Manager());
    EXPECT_FALSE(render.Check());
}

TEST(RenderManager, WithoutAContextNothingAnswers)
{
    RenderManager manager;
    EXPECT_FALSE(manager.Context());
    EXPECT_FALSE(manager.Functions());
    EXPECT_FALSE(manager.MakeCurrent());
    EXPECT_TRUE(manager.GlString(GL_VERSION).isEmpty());
}
