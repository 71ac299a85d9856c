#pragma once

#include <QSize>

class QOpenGLContext;

namespace VexaRender {

class IFramebuffersPool;
class IScheduler;

// The render widget as the renderer's parts see it.
class IRenderWidget
{
public:
    // The widget's size in device pixels (logical size × device pixel ratio).
    virtual QSize GetPixelSize() const = 0;

protected:
    ~IRenderWidget() = default;
};

// The renderer's root as its parts reach it: the one context, the render
// widget, the task scheduler and frame requests. A manager is destroyed only
// through its concrete type.
class IRenderManager
{
public:
    virtual QOpenGLContext* GetContext() = 0;
    // Null while no widget exists.
    virtual IRenderWidget* GetRenderWidget() = 0;
    virtual IScheduler* GetScheduler() = 0;
    virtual IFramebuffersPool* GetFramebuffersPool() = 0;
    // The render surface's framebuffer, which every temporary binding
    // returns to; 0 (the default framebuffer) before the surface made one.
    virtual unsigned int GetSurfaceFramebufferId() = 0;
    // Makes the context current on the manager's surface; false when it
    // cannot, and every GL operation is then skipped.
    virtual bool MakeCurrent() = 0;
    // Asks the render surface for one frame (on-demand update mode).
    virtual void RequestUpdate() = 0;

protected:
    ~IRenderManager() = default;
};

} // namespace VexaRender
