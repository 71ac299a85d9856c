// A built-in program that does not build makes the record's check fail
// although every part of the record exists. The broken fragment program is
// a resource of this test, registered before the renderer's own so that it
// is found first.
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/RenderModes.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QtGlobal>

#include <gtest/gtest.h>

TEST(RenderSystemCheck, FailsWhenOneBuiltInProgramDoesNotBuild)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    Q_CLEANUP_RESOURCE(render_shaders);
    Q_CLEANUP_RESOURCE(broken_shaders);
    Q_INIT_RESOURCE(broken_shaders); // first in the lookup; the pool registers its own after it

    RenderSystem& record = RenderSystem::Instance();
    record.Init();
    ASSERT_TRUE(record.GetRenderWidget() && record.Manager() && record.GetScheduler() && record.GetDeviceUpdater()
                && record.GetVideoUpdater() && record.GetRenderModes() && record.GetOverlayPainter()
                && record.GetFusionUpdater());
    VexaRender::IShadersPool* shaders = record.Manager()->GetShadersPool();
    ASSERT_TRUE(shaders);
    EXPECT_FALSE(shaders->GetBuiltInProgram(VexaRender::DepthGenerationProgram));
    for (int index = 0; index < VexaRender::DepthGenerationProgram; ++index)
        EXPECT_TRUE(shaders->GetBuiltInProgram(index)) << index;
    EXPECT_FALSE(record.Check());
    record.Release();
    Q_CLEANUP_RESOURCE(broken_shaders);
}
