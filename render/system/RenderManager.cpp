#include "render/system/RenderManager.h"

#include "render/system/Logger.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

RenderManager::RenderManager()
    : m_logger(std::make_unique<Logger>(this))
{
}

RenderManager::~RenderManager()
{
    // The debug logger is stopped in the context it listens to.
    m_logger.reset();
    if (m_context && QOpenGLContext::currentContext() == m_context.get())
        m_context->doneCurrent();
    m_context.reset();
    m_surface.reset();
}

bool RenderManager::Create()
{
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(QSurfaceFormat::defaultFormat());
    surface->create();
    if (!surface->isValid())
        return false;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->setShareContext(QOpenGLContext::globalShareContext());
    if (!context->create())
        return false;
    m_surface = std::move(surface);
    m_context = std::move(context);
    m_logger->Start();
    return true;
}

bool RenderManager::MakeCurrent()
{
    return m_context && m_surface && m_context->makeCurrent(m_surface.get());
}

bool RenderManager::EnsureCurrent()
{
    if (m_context && QOpenGLContext::currentContext() == m_context.get())
        return true;
    return MakeCurrent();
}

void RenderManager::DoneCurrent()
{
    if (m_context)
        m_context->doneCurrent();
}

QOpenGLContext* RenderManager::Context() const
{
    return m_context.get();
}

QSurface* RenderManager::Surface() const
{
    return m_surface.get();
}

QOpenGLFunctions* RenderManager::Functions() const
{
    return m_context ? m_context->functions() : nullptr;
}

QString RenderManager::GlString(unsigned int name)
{
    if (!MakeCurrent())
        return QString();
    const auto* text = reinterpret_cast<const char*>(m_context->functions()->glGetString(name));
    return text ? QString::fromLatin1(text) : QString();
}
