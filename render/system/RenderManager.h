#pragma once

#include <QString>

#include <memory>

class Logger;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions;
class QSurface;

// The OpenGL context every view and the image-processing engine render
// with, and the hidden surface it is made current on when no view is shown.
// GUI thread only.
class RenderManager
{
public:
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Makes the surface and the context (sharing with Qt's global context),
    // then starts the debug log, which the parts that load resources follow.
    // False when either cannot be made.
    bool Create();
    // Makes the context current on the surface; false without a context.
    bool MakeCurrent();
    // Keeps the context where it is current already (a view's surface in the
    // middle of a frame, with its framebuffer and viewport); otherwise as
    // MakeCurrent. Parts that only need the context use this.
    bool EnsureCurrent();
    void DoneCurrent();

    // Null until Create succeeded.
    QOpenGLContext* Context() const;
    QSurface* Surface() const;
    // The context's function table; null without a context.
    QOpenGLFunctions* Functions() const;
    // The driver's debug log of the context; never null.
    Logger* GetLogger() const { return m_logger.get(); }

    // A GL string (GL_RENDERER, GL_VENDOR, GL_VERSION) with the context made
    // current; empty when it cannot be read.
    QString GlString(unsigned int name);

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<Logger> m_logger;
};
