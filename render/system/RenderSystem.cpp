#include "render/system/RenderSystem.h"

#include "render/system/RenderManager.h"

#include <QColor>
#include <QImage>
#include <QOpenGLContext>
#include <qopengl.h>

RenderSystem& RenderSystem::Instance()
{
    // Never destroyed: a start-up that fails leaves the context in place,
    // and deleting it after the application object is gone is not safe.
    static RenderSystem* instance = new RenderSystem;
    return *instance;
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem()
{
    Release();
}

void RenderSystem::Init()
{
    Release();
    auto manager = std::make_unique<RenderManager>();
    // A manager whose context could not be made is kept: the start-up
    // check tells "no context" apart from "no manager".
    manager->Create();
    m_manager = std::move(manager);
}

bool RenderSystem::Check()
{
    if (!m_manager || !m_manager->Context())
        return false;
    return !m_manager->GlString(GL_VERSION).isEmpty();
}

void RenderSystem::Release()
{
    m_manager.reset();
}

RenderManager* RenderSystem::Manager() const
{
    return m_manager.get();
}

void RenderSystem::TakeMeshScreenshot(QImage& image, bool, const QColor&) const
{
    image = QImage();
}
