#pragma once

#include <QOpenGLWindow>

#include <memory>

class QOpenGLBuffer;
class QOpenGLContext;
class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLVertexArrayObject;

namespace VexaRender {

class IEventHandler;
class IRenderManager;
class RenderSurface;

// Draws the render surface's colour texture on a quad over the whole window
// (the checkerboard until the surface has targets) and routes input to the
// current event handler.
class RenderWindowRenderer
{
public:
    RenderWindowRenderer(IRenderManager* manager, RenderSurface* surface);
    ~RenderWindowRenderer();

    void InitializeGL(QOpenGLContext* context);
    void Paint(QOpenGLContext* context);
    void SetEventHandler(std::weak_ptr<IEventHandler> handler) { m_handler = std::move(handler); }
    // The surface is going: the checkerboard is drawn from now on.
    void ForgetSurface() { m_surface = nullptr; }
    // The handler while its owner lives, else null.
    std::shared_ptr<IEventHandler> Handler() const { return m_handler.lock(); }
    // Calls `forward` on the current handler, when alive, and then on the
    // active panel's handler (none until the multi view has panels).
    template <typename Forward>
    void Route(Forward forward)
    {
        if (auto handler = m_handler.lock())
            forward(*handler);
    }
    // Touch begin, update and end of touch screens; touch pads and other
    // touch events are not routed. True when routed.
    bool RouteTouch(class QTouchEvent* event);

private:
    IRenderManager* m_manager;
    RenderSurface* m_surface;
    std::weak_ptr<IEventHandler> m_handler;
    std::shared_ptr<QOpenGLShaderProgram> m_program;
    std::shared_ptr<QOpenGLTexture> m_fallback;
    std::shared_ptr<QOpenGLBuffer> m_buffer;
    std::shared_ptr<QOpenGLVertexArrayObject> m_vao;
};

class RenderWindow : public QOpenGLWindow
{
    Q_OBJECT

public:
    RenderWindow(IRenderManager* manager, RenderSurface* surface);
    ~RenderWindow() override;

    RenderWindowRenderer* Renderer() const { return m_renderer.get(); }
    void SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool IsInputEnabled() const { return m_inputEnabled; }
    // The surface is going while the window may still be resized and
    // drawn (the manager's end delivers the window system's last events).
    void ForgetSurface()
    {
        m_surface = nullptr;
        m_renderer->ForgetSurface();
    }

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void touchEvent(QTouchEvent* e) override;

private:
    std::unique_ptr<RenderWindowRenderer> m_renderer;
    IRenderManager* m_manager;
    RenderSurface* m_surface;
    bool m_inputEnabled = true;
};

} // namespace VexaRender
