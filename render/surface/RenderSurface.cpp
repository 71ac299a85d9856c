/*
 * Turns frame requests and timer ticks into frames drawn to an offscreen framebuffer.
 * RequestUpdate posts an event; event and timerEvent pass it to FinishFrame, which calls Render
 * and, in continuous mode, asks for the next frame. Resize only records the size and queues a
 * task, so CreateTargets runs inside a later Render with the context current. Nothing is rendered
 * unless Start has been called, and m_updatePending keeps continuous requests from piling up.
 */
#include "render/surface/RenderSurface.h"

#include "render/core/IRenderManager.h"
#include "render/core/Logger.h"
#include "render/core/RenderRegistry.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/scheduler/SchedulerImp.h"
#include "render/texturepool/TexturePool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>
#include <QTimerEvent>

namespace VexaRender {

namespace {

// Frame requests travel as an event type of their own: Qt folds queued
// QEvent::UpdateRequest events of one receiver into one, which would turn
// two on-demand requests into a single frame.
QEvent::Type FrameRequestType()
{
    // Each registerEventType call hands out a new number, so the static keeps one type for both
    // posting and recognising requests.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

RenderSurface::RenderSurface(IRenderManager* manager, Logger* logger)
    : m_manager(manager)
    , m_logger(logger)
    , m_userData(std::make_shared<TaskUserData>())
{
    // Queued tasks hold only a weak pointer to this record and reach the surface through owner, so
    // a task that outlives the surface can tell that it is gone.
    m_userData->owner = this;
    auto surface = std::make_unique<QOffscreenSurface>();
    QOpenGLContext* context = m_manager ? m_manager->GetContext() : nullptr;
    surface->setFormat(context ? context->format() : QSurfaceFormat::defaultFormat());
    surface->create();
    // An invalid surface is dropped here and m_surface stays null; MakeCurrentForced then returns
    // false and Render stops before any GL call.
    if (surface->isValid())
        m_surface = std::move(surface);
}

RenderSurface::~RenderSurface()
{
    m_started = false;
    // The targets free their GL names in the context.
    bool current = MakeCurrentForced();
    m_framebuffer.reset();
    // The framebuffer makes its manager's context current on the manager's
    // surface, which is this one and already gone from the manager when the
    // manager ends: the context is left current on nothing. The textures
    // need it current, on our own surface.
    current = MakeCurrentForced() || current;
    m_depthTexture.reset();
    m_colorTexture.reset();
    // The context must let go of the surface before the surface is destroyed.
    if (current)
        RenderRegistry::MakeCurrent(nullptr, nullptr);
    m_surface.reset();
    // Tasks still queued for the surface find their data expired.
    m_userData.reset();
    m_timer.stop();
}

void RenderSurface::Start()
{
    m_started = true;
    m_clock->Restart();
    RequestUpdate();
}

void RenderSurface::Stop()
{
    m_started = false;
    // A request still queued when Stop runs is discarded by event without clearing the flag. Left
    // set, it would make the RequestUpdate in the next Start post nothing in continuous mode.
    m_updatePending = false;
    m_clock->Stop();
}

void RenderSurface::RequestUpdate()
{
    if (!m_started)
        return;
    // The exchange sets the flag and reads its old value in one step, so of two threads asking
    // together only one posts. In the other modes the test ends before the exchange and the flag
    // is untouched.
    if (m_updateMode == Continuous && m_updatePending.exchange(true))
        return;
    QCoreApplication::postEvent(this, new QEvent(FrameRequestType()), Qt::NormalEventPriority);
}

void RenderSurface::SetUpdateMode(int mode)
{
    m_updateMode = mode;
    switch (mode) {
    case Continuous:
        m_timer.stop();
        m_updatePending = false;
        break;
    case Timer:
        // The timer runs even while the surface is stopped; timerEvent ignores the ticks until
        // Start.
        m_timer.start(m_interval, Qt::PreciseTimer, this);
        break;
    case OnDemand:
        m_timer.stop();
        break;
    default:
        break;
    }
    RequestUpdate();
}

void RenderSurface::SetUpdateInterval(int milliseconds)
{
    m_interval = milliseconds;
    if (m_updateMode == Timer)
        m_timer.start(m_interval, Qt::PreciseTimer, this);
}

void RenderSurface::Resize(const QSize& size)
{
    // A request for 10 by 500 gives 32 by 500. GetTargetSize reports the new size at once, before
    // the textures are replaced.
    m_targetSize = QSize(std::max(size.width(), MinimumSide), std::max(size.height(), MinimumSide));
    auto* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (!scheduler)
        return;
    // The task carries no size: CreateTargets reads m_targetSize when it runs. After resizes to
    // 100 by 100 and 200 by 200 within one frame, both tasks build 200 by 200.
    scheduler->PostTask(
        [](IRenderManager*, std::weak_ptr<TaskUserData> data) {
            if (auto alive = data.lock())
                static_cast<RenderSurface*>(alive->owner)->CreateTargets();
        },
        m_userData);
}

QEvent::Type RenderSurface::FrameRequestEvent()
{
    return FrameRequestType();
}

QSurface* RenderSurface::GetSurface() const
{
    return m_surface.get();
}

bool RenderSurface::MakeCurrentForced()
{
    QOpenGLContext* context = m_manager ? m_manager->GetContext() : nullptr;
    if (!context || !m_surface)
        return false;
    return RenderRegistry::MakeCurrent(context, m_surface.get());
}

void RenderSurface::Render()
{
    if (!m_started)
        return;
    const float now = static_cast<float>(m_clock->ElapsedSeconds());
    // The first step after Start measures from the frame time kept from
    // before the restart, as it stands.
    m_lastTimeStep = now - m_previousFrameTime;
    // Stored before the context checks, so a frame skipped for want of a context does not lengthen
    // the next time step.
    m_previousFrameTime = now;

    QOpenGLContext* context = m_manager->GetContext();
    if (!context || !MakeCurrentForced())
        return;
    // The manager returns the interface, but both passes are called on SchedulerImp. Posted tasks
    // go before the bind below because CreateTargets may replace m_framebuffer; with another
    // scheduler type the frame is only cleared.
    auto* scheduler = dynamic_cast<SchedulerImp*>(m_manager->GetScheduler());
    if (scheduler)
        scheduler->RunPostedTasks();
    if (!context->isValid() || !context->functions())
        return;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer ? m_framebuffer->GetFramebufferId() : 0);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    // GL_COLOR_ATTACHMENT0 is valid only for a framebuffer object; on the default framebuffer, id
    // 0, glDrawBuffers would raise a GL error.
    if (m_framebuffer && m_framebuffer->GetFramebufferId() != 0)
        gl->glDrawBuffers(1, &drawBuffer);
    gl->glViewport(0, 0, m_targetSize.width(), m_targetSize.height());
    gl->glClearColor(1, 1, 1, 1);
    gl->glClearDepthf(1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scheduler)
        scheduler->RunFrame(m_lastTimeStep);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Waits until the GPU has finished, so the callback finds the colour texture complete.
    gl->glFinish();
    if (m_frameCallback)
        m_frameCallback();
}

void RenderSurface::FinishFrame(bool render)
{
    if (render)
        Render();
    // The flag must be cleared before RequestUpdate, or its exchange would find it set and the
    // continuous loop would end. Continuous requests made during Render are folded into the one
    // posted here.
    m_updatePending = false;
    if (m_started && m_updateMode == Continuous)
        RequestUpdate();
}

bool RenderSurface::event(QEvent* e)
{
    if (e->type() != FrameRequestType() && e->type() != QEvent::UpdateRequest)
        return QObject::event(e);
    // While stopped, the request is still consumed, but without a frame.
    if (m_started)
        FinishFrame(true);
    return true;
}

void RenderSurface::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    if (m_started)
        FinishFrame(true);
}

void RenderSurface::CreateTargets()
{
    if (!MakeCurrentForced())
        return;
    IFramebuffersPool* pool = m_manager->GetFramebuffersPool();
    ITexturePool* textures = m_manager->GetTexturePool();
    std::shared_ptr<IFramebuffer> framebuffer = pool ? pool->CreateFramebuffer() : nullptr;
    auto color = textures ? textures->CreateTexture(GL_TEXTURE_2D) : nullptr;
    auto depth = textures ? textures->CreateTexture(GL_TEXTURE_2D) : nullptr;
    // The new targets are held in locals until all three exist, so a failure here leaves the
    // previous ones in use.
    if (!framebuffer || !color || !depth)
        return;

    color->setSize(m_targetSize.width(), m_targetSize.height());
    color->setFormat(QOpenGLTexture::RGBA8_UNorm);
    color->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    color->setWrapMode(QOpenGLTexture::ClampToEdge);
    color->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);

    depth->setSize(m_targetSize.width(), m_targetSize.height());
    depth->setFormat(QOpenGLTexture::D24);
    depth->allocateStorage(QOpenGLTexture::Depth, QOpenGLTexture::UInt32);

    // Storage is allocated before attaching, since a texture without storage would leave the
    // framebuffer incomplete.
    framebuffer->AttachColorTexture(0, color);
    framebuffer->AttachDepthTexture(depth);
    m_framebuffer = std::move(framebuffer);
    m_colorTexture = std::move(color);
    m_depthTexture = std::move(depth);
    if (!m_framebuffer->IsComplete() && m_logger)
        m_logger->LogError(QStringLiteral("Invalid framebuffer"));
}

} // namespace VexaRender
