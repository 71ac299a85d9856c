#include "render/framebuffers/FramebuffersPool.h"

#include "render/core/IRenderManager.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <vector>

namespace VexaRender {

FramebuffersPool::FramebuffersPool(IRenderManager* manager)
    : m_manager(manager)
{
}

FramebuffersPool::~FramebuffersPool()
{
    m_manager->MakeCurrent();
    m_named.Clear();
}

std::shared_ptr<IFramebuffer> FramebuffersPool::CreateFramebuffer()
{
    if (!m_manager->MakeCurrent())
        return {};
    return std::make_shared<Framebuffer>(m_manager);
}

int FramebuffersPool::Add(const QString& name, std::shared_ptr<IFramebuffer> framebuffer)
{
    return m_named.Add(name, std::move(framebuffer));
}

bool FramebuffersPool::RemoveObject(const std::shared_ptr<IFramebuffer>& framebuffer)
{
    return m_named.RemoveObject(framebuffer);
}

bool FramebuffersPool::RemoveByName(const QString& name)
{
    return m_named.RemoveByName(name);
}

std::shared_ptr<IFramebuffer> FramebuffersPool::Get(const QString& name)
{
    return m_named.Get(name);
}

int FramebuffersPool::Count()
{
    return m_named.Count();
}

void FramebuffersPool::SetTarget(std::shared_ptr<IFramebuffer> framebuffer)
{
    if (!framebuffer || !m_manager->MakeCurrent())
        return;
    QOpenGLContext* context = m_manager->GetContext();
    QOpenGLExtraFunctions* gl = context && context->isValid() ? context->extraFunctions() : nullptr;
    if (!gl)
        return;
    m_target = framebuffer;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->GetFramebufferId());
    std::vector<GLenum> buffers;
    std::shared_ptr<QOpenGLTexture> first;
    for (int i = 0; i < 4; ++i) {
        if (auto texture = framebuffer->GetColorTexture(i)) {
            buffers.push_back(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i));
            if (!first)
                first = texture;
        }
    }
    if (first) {
        gl->glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        gl->glViewport(0, 0, first->width(), first->height());
    }
}

void FramebuffersPool::ResetTarget()
{
    if (m_manager->MakeCurrent())
        m_target.reset();
    QOpenGLContext* context = m_manager->GetContext();
    QOpenGLExtraFunctions* gl = context && context->isValid() ? context->extraFunctions() : nullptr;
    if (!gl)
        return;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_manager->GetSurfaceFramebufferId());
    if (IRenderWidget* widget = m_manager->GetRenderWidget()) {
        const QSize size = widget->GetPixelSize();
        gl->glViewport(0, 0, size.width(), size.height());
    }
}

std::shared_ptr<IFramebuffer> FramebuffersPool::GetTarget()
{
    return m_target.lock();
}

} // namespace VexaRender
