#pragma once

#include "render/core/IRenderWidget.h"

class QOpenGLContext;

namespace VexaRender {

class IFramebuffersPool;
class IGeometryPool;
class IScheduler;
class IShadersPool;
class ITexturePool;
class IRenderObjectsPool;
class IScenesPool;
class IMultiView;

// Update modes of the render surface.
enum RenderUpdateMode
{
    Continuous = 0,
    Timer = 1,
    OnDemand = 2,
};

// The renderer's root as its parts reach it: the one context, the render
// widget, the pools, the task scheduler and the render surface's controls.
// A manager is destroyed only through its concrete type, by the render
// registry. GUI thread only, except RequestUpdate (see there).
class IRenderManager
{
public:
    virtual QOpenGLContext* GetContext() = 0;
    // Null while no widget exists.
    virtual IRenderWidget* GetRenderWidget() = 0;
    // The render surface's framebuffer, which every temporary binding
    // returns to; 0 (the default framebuffer) before the surface made one.
    virtual unsigned int GetSurfaceFramebufferId() = 0;
    virtual IGeometryPool* GetGeometryPool() = 0;
    virtual IShadersPool* GetShadersPool() = 0;
    virtual ITexturePool* GetTexturePool() = 0;
    virtual IRenderObjectsPool* GetRenderObjectsPool() = 0;
    virtual IScenesPool* GetScenesPool() = 0;
    virtual IFramebuffersPool* GetFramebuffersPool() = 0;
    virtual IMultiView* GetMultiView() = 0;
    virtual IScheduler* GetScheduler() = 0;
    // Starts the render surface: it renders from the next request on.
    virtual void StartRendering() = 0;
    // Requests and timer ticks render nothing until StartRendering.
    virtual void StopRendering() = 0;
    // Makes the context current on the manager's surface; false when it
    // cannot, and every GL operation is then skipped.
    virtual bool MakeCurrent() = 0;
    // A RenderUpdateMode.
    virtual void SetUpdateMode(int mode) = 0;
    virtual int GetUpdateMode() = 0;
    // The timer mode's interval; restarts the timer at once in that mode.
    virtual void SetUpdateInterval(int milliseconds) = 0;
    // Asks the render surface for one frame. Any thread (it only reads
    // flags and posts an event).
    virtual void RequestUpdate() = 0;

protected:
    ~IRenderManager() = default;
};

} // namespace VexaRender
