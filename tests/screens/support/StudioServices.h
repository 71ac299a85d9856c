#pragma once

// What start-up leaves running beneath the studio's window, for roads that
// build the window in the test program: the render system, the
// image-processing engine on it with the GPU filters, and an operator
// signed in (with no cloud behind the token).
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"

#include <gtest/gtest.h>

#include <memory>

namespace screentest {

inline void SignInOperator()
{
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("operator");
    user->jwt = QStringLiteral("token-1");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
}

inline void StartRenderAndEngine(std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    engine = VexaImgProc::GetImgProcLib();
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);
}

inline void StopRenderAndEngine(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine)
{
    if (engine)
        engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace screentest
