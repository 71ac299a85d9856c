#pragma once

// What the feeder and view tests share: a real render manager whose queued
// render tasks the test runs itself, a counting manager without OpenGL, a
// texture read back through a framebuffer, and a view that records the
// feeders' notifications.
#include "render/core/RenderRegistry.h"
#include "render/scheduler/SchedulerImp.h"
#include "render/system/RenderManager.h"
#include "render/texture/ITextureUpdater.h"
#include "tests/render/support/OffscreenManager.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace feedertest {

// A real manager (context, pools, scheduler, multi view); tasks run only
// when the test calls RunTasks.
class GlManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(VexaRender::RenderRegistry::CreateManagerList());
        manager = VexaRender::RenderRegistry::CreateManager();
        ASSERT_TRUE(manager && manager->GetContext() && manager->GetContext()->isValid());
    }
    void TearDown() override { VexaRender::RenderRegistry::DestroyManagers(); }

    void RunTasks() { static_cast<VexaRender::SchedulerImp*>(manager->GetScheduler())->RunPostedTasks(); }

    // The texture's pixels, read through a framebuffer in the given format
    // and type, rows packed; empty when it cannot be attached.
    std::vector<std::uint8_t> ReadBack(QOpenGLTexture* texture, unsigned format, unsigned type, int bytesPerPixel)
    {
        if (!texture || !manager->MakeCurrent())
            return {};
        QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
        GLuint fbo = 0;
        gl->glGenFramebuffers(1, &fbo);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->textureId(), 0);
        std::vector<std::uint8_t> pixels;
        if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            pixels.assign(std::size_t(texture->width()) * texture->height() * bytesPerPixel, 0xCD);
            gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
            gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
            gl->glReadPixels(0, 0, texture->width(), texture->height(), format, type, pixels.data());
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
        gl->glDeleteFramebuffers(1, &fbo);
        return pixels;
    }

    VexaRender::RenderManager* manager = nullptr;
};

// Counts what is queued and drops it.
class CountingScheduler : public VexaRender::IScheduler
{
public:
    VexaRender::TaskHandle AddDrawTask(VexaRender::DrawTask, std::weak_ptr<VexaRender::TaskUserData>) override
    {
        return nullptr;
    }
    void RemoveDrawTask(VexaRender::TaskHandle) override {}
    void PostTask(VexaRender::PostedTask, std::weak_ptr<VexaRender::TaskUserData>) override { ++posted; }
    VexaRender::TaskHandle AddPaintTask(VexaRender::PaintTask, std::weak_ptr<VexaRender::TaskUserData>) override
    {
        return nullptr;
    }
    void RemovePaintTask(VexaRender::TaskHandle) override {}
    std::atomic<int> posted{0};
};

// A manager without OpenGL in the given update mode, counting redraw
// requests and queued tasks.
class CountingManager : public OffscreenManager
{
public:
    explicit CountingManager(int mode = VexaRender::OnDemand)
        : updateMode(mode)
    {
    }
    VexaRender::IScheduler* GetScheduler() override { return &scheduler; }
    int GetUpdateMode() override { return updateMode; }
    void RequestUpdate() override { ++updates; }

    CountingScheduler scheduler;
    int updateMode;
    std::atomic<int> updates{0};
};

// Records every notification (kind and device address) in order.
class RecordingView : public ITextureUpdater
{
public:
    void UpdateTexture(int kind, std::weak_ptr<IRecDevice> device) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.emplace_back(kind, device.lock().get());
    }
    std::vector<std::pair<int, IRecDevice*>> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

    std::mutex mutex;
    std::vector<std::pair<int, IRecDevice*>> calls;
};

} // namespace feedertest
