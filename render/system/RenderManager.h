#pragma once

#include "render/core/IRenderManager.h"

#include <QString>

#include <memory>

class Logger;
class QOpenGLContext;
class QOpenGLFunctions;

namespace VexaRender {

class FramebuffersPool;
class GeometryPool;
class ShadersPool;
class TexturePool;
class RenderObjectsPool;
class ScenesPool;
class MultiViewImp;
class RenderWidget;
class RenderSurface;
class SchedulerImp;

// The root of the renderer: the one OpenGL context of the 3D views, the
// render surface it draws on, the task scheduler, the debug log and the
// pools. Made and destroyed only by the render registry (CreateManager,
// DestroyManagers). GUI thread only.
class RenderManager final : public IRenderManager
{
public:
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    QOpenGLContext* GetContext() override;
    IRenderWidget* GetRenderWidget() override;
    unsigned int GetSurfaceFramebufferId() override;
    IGeometryPool* GetGeometryPool() override;
    IShadersPool* GetShadersPool() override;
    ITexturePool* GetTexturePool() override;
    IRenderObjectsPool* GetRenderObjectsPool() override;
    IScenesPool* GetScenesPool() override;
    IMultiView* GetMultiView() override;
    IFramebuffersPool* GetFramebuffersPool() override;
    IScheduler* GetScheduler() override;
    void StartRendering() override;
    void StopRendering() override;
    bool MakeCurrent() override;
    void SetUpdateMode(int mode) override;
    int GetUpdateMode() override;
    void SetUpdateInterval(int milliseconds) override;
    void RequestUpdate() override;

    // The driver's debug log of the context; never null.
    Logger* GetLogger() const { return m_logger.get(); }
    RenderSurface* GetRenderSurface() const { return m_surface.get(); }
    // The concrete widget (GetRenderWidget gives its interface).
    RenderWidget* GetWidget() const { return m_widget; }
    // The context's function table; null without a valid context.
    QOpenGLFunctions* Functions() const;
    // A GL string (GL_RENDERER, GL_VENDOR, GL_VERSION) read with the context
    // current; empty when it cannot be read.
    QString GlString(unsigned int name);

private:
    friend struct ManagerFactory;
    RenderManager();
    ~RenderManager();
    void Construct();

    // Destroyed in the order the destructor spells out, not member order.
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<SchedulerImp> m_scheduler;
    std::unique_ptr<GeometryPool> m_geometryPool;
    std::unique_ptr<ShadersPool> m_shadersPool;
    std::unique_ptr<TexturePool> m_texturePool;
    std::unique_ptr<RenderObjectsPool> m_objectsPool;
    std::unique_ptr<ScenesPool> m_scenesPool;
    std::unique_ptr<MultiViewImp> m_multiView;
    std::unique_ptr<FramebuffersPool> m_framebuffersPool;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<RenderSurface> m_surface;
    // Screens re-parent it; the manager takes it back and deletes it last.
    RenderWidget* m_widget = nullptr;
};

namespace RenderRegistry {

// Creates the empty manager list; true. The render system calls it once,
// before CreateManager. A list already there is kept.
bool CreateManagerList();
// A new manager appended to the list (made first when missing); the list
// owns it. Never null; a manager without a context answers MakeCurrent
// with false.
RenderManager* CreateManager();
// Destroys every manager in list order and drops the list. Afterwards no
// context is current and the current pair is empty.
void DestroyManagers();
// Managers in the list (0 without a list).
int ManagerCount();

} // namespace RenderRegistry
} // namespace VexaRender
