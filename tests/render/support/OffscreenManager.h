/*
 * Supplies a working context and nothing else: the pools, scheduler, widget and multi view are
 * null, and the rendering and update calls do nothing. The context is made current through
 * RenderRegistry, so the registry's record of the current context includes this one, and the
 * destructor has to clear it again.
 */
#pragma once

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <memory>

// A render manager reduced to a context on an offscreen surface, for the
// renderer's leaves (geometry, binary meshes, pools) tested on their own.
// Create makes both; before it nothing can be made current.
class OffscreenManager : public VexaRender::IRenderManager
{
public:
    // The registry must not keep pointing at a context about to be destroyed. It is cleared only
    // when this context is the current one, so another manager's stays current.
    ~OffscreenManager()
    {
        if (m_context && VexaRender::RenderRegistry::CurrentContext() == m_context.get())
            VexaRender::RenderRegistry::MakeCurrent(nullptr, nullptr);
    }

    // Both parts are built in locals and stored only when both work, so a failure leaves the
    // members as they were.
    bool Create()
    {
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        auto context = std::make_unique<QOpenGLContext>();
        if (!surface->isValid() || !context->create())
            return false;
        m_surface = std::move(surface);
        m_context = std::move(context);
        return true;
    }
    QOpenGLContext* Context() const { return m_context.get(); }
    QOpenGLFunctions* Functions() const { return m_context ? m_context->functions() : nullptr; }

    QOpenGLContext* GetContext() override { return m_context.get(); }
    VexaRender::IRenderWidget* GetRenderWidget() override { return nullptr; }
    // 0 is OpenGL's default framebuffer.
    unsigned int GetSurfaceFramebufferId() override { return 0; }
    VexaRender::IGeometryPool* GetGeometryPool() override { return nullptr; }
    VexaRender::IShadersPool* GetShadersPool() override { return nullptr; }
    VexaRender::ITexturePool* GetTexturePool() override { return nullptr; }
    VexaRender::IRenderObjectsPool* GetRenderObjectsPool() override { return nullptr; }
    VexaRender::IScenesPool* GetScenesPool() override { return nullptr; }
    VexaRender::IMultiView* GetMultiView() override { return nullptr; }
    VexaRender::IFramebuffersPool* GetFramebuffersPool() override { return nullptr; }
    VexaRender::IScheduler* GetScheduler() override { return nullptr; }
    void StartRendering() override {}
    void StopRendering() override {}
    bool MakeCurrent() override
    {
        return VexaRender::RenderRegistry::MakeCurrent(m_context.get(), m_surface.get());
    }
    void SetUpdateMode(int) override {}
    int GetUpdateMode() override { return 0; }
    void SetUpdateInterval(int) override {}
    void RequestUpdate() override {}

private:
    // Declared before the context and so destroyed after it.
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
};
