#pragma once

// The render system's OpenGL context (Mesa under the test's X server) for
// texturing tasks: made once per suite, rendering started for each test,
// the test skipped without an OpenGL 3.3 context.
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <gtest/gtest.h>

namespace texturingtest {

class RenderSystemTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }
    void SetUp() override
    {
        if (!RenderSystem::Instance().Check())
            GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server)";
        RenderSystem::Instance().Manager()->StartRendering();
    }
};

} // namespace texturingtest
