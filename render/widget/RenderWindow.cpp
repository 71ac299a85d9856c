/*
 * Paints a render surface's colour texture over a whole Qt OpenGL window and passes the window's
 * input to an event handler that is only held weakly. RenderWindow receives Qt's callbacks and
 * hands them to its RenderWindowRenderer, which owns the GL objects: initializeGL builds them,
 * paintGL draws with them, and the window's destructor frees them while the context is current.
 * Input reaches the handler first and Qt's base class second; while input is disabled only the
 * base class gets it. A resize also resizes the surface, in device pixels.
 */
#include "render/widget/RenderWindow.h"

#include "render/core/IEventHandler.h"
#include "render/core/IRenderManager.h"
#include "render/framebuffers/Framebuffer.h"
#include "render/surface/RenderSurface.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>

// The quad's shaders and the checkerboard live in the shaders and texture
// pools' resources.
static void InitWindowResources()
{
    // The macro declares a function of the global namespace, so this helper has to stand outside
    // VexaRender; inside it the resource symbols would not be found at link time.
    Q_INIT_RESOURCE(render_shaders);
    Q_INIT_RESOURCE(render_textures);
}

namespace VexaRender {

namespace {

// Two triangles over clip space: position (x, y, z, w), texture coordinate.
const float kQuad[6 * 6] = {
    -1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 1, 0, 1,
    -1, 1,  0, 1, 0, 1, 1, -1, 0, 1, 1, 0, 1,  1, 0, 1, 1, 1,
};
// Six floats of 4 bytes make 24 bytes a vertex; the texture coordinate starts after the four
// position floats, at byte 16.
constexpr int kStride = 6 * sizeof(float);

QString ReadText(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

RenderWindowRenderer::RenderWindowRenderer(IRenderManager* manager, RenderSurface* surface)
    : m_manager(manager)
    , m_surface(surface)
{
}

// Needs the window's context current, because destroying the buffer and the vertex array makes GL
// calls. Either may be null when InitializeGL stopped early.
RenderWindowRenderer::~RenderWindowRenderer()
{
    m_program.reset();
    if (m_buffer)
        m_buffer->destroy();
    m_buffer.reset();
    if (m_vao)
        m_vao->destroy();
    m_vao.reset();
    m_fallback.reset();
    m_handler.reset();
}

// Every failure returns early and leaves the members not yet made null, which Paint takes as the
// sign to draw nothing but the clear colour. The context must be current.
void RenderWindowRenderer::InitializeGL(QOpenGLContext* context)
{
    InitWindowResources();
    bool vertexOk = false;
    bool fragmentOk = false;
    const QString vertex = ReadText(QStringLiteral(":/VexaRender/Shaders/tex_vs.glsl"), vertexOk);
    const QString fragment = ReadText(QStringLiteral(":/VexaRender/Shaders/tex_ps.glsl"), fragmentOk);
    auto program = std::make_shared<QOpenGLShaderProgram>();
    // The conditions run left to right and stop at the first failure, so m_program is only ever
    // set to a program that has linked.
    if (vertexOk && fragmentOk && program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex)
        && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) && program->link())
        m_program = program;
    if (!m_program)
        return;

    const QImage checkerboard(QStringLiteral(":/VexaRender/Textures/checkerboard.bmp"));
    if (checkerboard.isNull())
        return;
    m_fallback = std::make_shared<QOpenGLTexture>(checkerboard, QOpenGLTexture::GenerateMipMaps);

    auto buffer = std::make_shared<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
    buffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
    auto vao = std::make_shared<QOpenGLVertexArrayObject>();
    // The buffer and the vertex array are still locals here, so a failure of either leaves both
    // members null rather than one of them.
    if (!buffer->create() || !vao->create())
        return;
    buffer->bind();
    buffer->allocate(kQuad, sizeof(kQuad));
    vao->bind();
    // The vertex array records, for each attribute, the buffer bound when setAttributeBuffer is
    // called. The buffer must therefore be bound at that point, with the vertex array bound as
    // well.
    buffer->bind();
    m_program->bind();
    m_program->enableAttributeArray(0);
    m_program->setAttributeBuffer(0, GL_FLOAT, 0, 4, kStride);
    m_program->enableAttributeArray(1);
    m_program->setAttributeBuffer(1, GL_FLOAT, 4 * sizeof(float), 2, kStride);
    vao->release();
    buffer->release();
    m_buffer = std::move(buffer);
    m_vao = std::move(vao);

    // The quad is already in clip space, so the matrices are identities. Uniform values stay with
    // the linked program, so Paint need not set these again.
    const QMatrix4x4 identity;
    m_program->setUniformValue("local", identity);
    m_program->setUniformValue("world", identity);
    m_program->setUniformValue("view", identity);
    m_program->setUniformValue("proj", identity);
    m_fallback->bind(0);
    m_program->setUniformValue("slot0", 0);
    m_program->release();
    context->functions()->glActiveTexture(GL_TEXTURE0);
}

// Clears to white before checking the GL objects, so a window whose set-up failed shows plain
// white instead of undefined contents.
void RenderWindowRenderer::Paint(QOpenGLContext* context)
{
    if (!context || !context->isValid() || !context->functions())
        return;
    QOpenGLFunctions* gl = context->functions();
    gl->glClearColor(1, 1, 1, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A set-up that failed leaves nothing to draw with.
    if (!m_program || !m_vao || !m_buffer || !m_fallback)
        return;
    m_program->bind();
    m_vao->bind();
    m_buffer->bind();
    // The surface, its framebuffer and its texture may each be null, and any of them missing
    // selects the checkerboard. Nothing is kept between paints, so ForgetSurface takes effect at
    // the next one.
    const auto framebuffer = m_surface ? m_surface->GetFramebuffer() : nullptr;
    const auto colour = framebuffer ? framebuffer->GetColorTexture(0) : nullptr;
    if (colour)
        colour->bind(0);
    else
        m_fallback->bind(0);
    m_program->setUniformValue("slot0", 0);
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
    m_buffer->release();
    m_vao->release();
    m_program->release();
    gl->glActiveTexture(GL_TEXTURE0);
}

// The result tells whether the event is of a routed kind: it is true even when the handler has
// gone and Route called nobody. An event without a device is treated like one from a touch screen;
// TouchCancel falls to the default and gives false.
bool RenderWindowRenderer::RouteTouch(QTouchEvent* event)
{
    if (event->device() && event->device()->type() == QTouchDevice::TouchPad)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin: Route([event](IEventHandler& h) { h.OnTouchBegin(event); }); return true;
    case QEvent::TouchUpdate: Route([event](IEventHandler& h) { h.OnTouchUpdate(event); }); return true;
    case QEvent::TouchEnd: Route([event](IEventHandler& h) { h.OnTouchEnd(event); }); return true;
    default: return false;
    }
}

RenderWindow::RenderWindow(IRenderManager* manager, RenderSurface* surface)
    // Shares with the manager's context itself, so the surface's colour
    // texture shows also when Qt's global share context is missing.
    : QOpenGLWindow(manager ? manager->GetContext() : nullptr, QOpenGLWindow::NoPartialUpdate)
    , m_renderer(std::make_unique<RenderWindowRenderer>(manager, surface))
    , m_manager(manager)
    , m_surface(surface)
{
}

// The renderer is released here by hand, between makeCurrent and doneCurrent. Left to the member's
// own destruction it would go after this body, with no context current for its GL calls.
RenderWindow::~RenderWindow()
{
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}

void RenderWindow::initializeGL()
{
    m_renderer->InitializeGL(context());
}

void RenderWindow::paintGL()
{
    m_renderer->Paint(context());
}

bool RenderWindow::event(QEvent* e)
{
    // The active panel's handler sees every event first; there is none
    // until the multi view has panels.
    return QOpenGLWindow::event(e);
}

// The handler hears of the resize before the surface has its new size. Disabled input silences
// only the handler; the surface still follows the window.
void RenderWindow::resizeEvent(QResizeEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnResize(e); });
    if (m_surface) {
        // Qt gives logical sizes, the surface takes device pixels, and the casts cut fractions
        // off: 801 x 600 at a ratio of 1.5 becomes 1201 x 900.
        const qreal ratio = devicePixelRatio();
        m_surface->Resize(QSize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio)));
    }
    QOpenGLWindow::resizeEvent(e);
}

// QWindow's own handler ignores the event, and it runs last, so the event ends unaccepted whatever
// the event handler set on it. The release, mouse and wheel overrides below follow the same order.
void RenderWindow::keyPressEvent(QKeyEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnKeyPress(e); });
    QOpenGLWindow::keyPressEvent(e);
}

void RenderWindow::keyReleaseEvent(QKeyEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnKeyRelease(e); });
    QOpenGLWindow::keyReleaseEvent(e);
}

void RenderWindow::mousePressEvent(QMouseEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnMousePress(e); });
    QOpenGLWindow::mousePressEvent(e);
}

void RenderWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnMouseRelease(e); });
    QOpenGLWindow::mouseReleaseEvent(e);
}

// A QWindow gets moves with no button held too, so the handler sees hovering as well as dragging.
void RenderWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnMouseMove(e); });
    QOpenGLWindow::mouseMoveEvent(e);
}

void RenderWindow::wheelEvent(QWheelEvent* e)
{
    if (m_inputEnabled)
        m_renderer->Route([e](IEventHandler& h) { h.OnWheel(e); });
    QOpenGLWindow::wheelEvent(e);
}

// The result of RouteTouch is not needed, as the base class gets the event either way. It leaves
// the touch unaccepted, so Qt may follow it with synthesized mouse events, which arrive through
// the mouse overrides.
void RenderWindow::touchEvent(QTouchEvent* e)
{
    if (e && m_inputEnabled)
        m_renderer->RouteTouch(e);
    QOpenGLWindow::touchEvent(e);
}

} // namespace VexaRender
