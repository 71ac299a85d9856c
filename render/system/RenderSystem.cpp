#include "render/system/RenderSystem.h"

#include "render/system/RenderManager.h"

#include <QColor>
#include <QImage>
#include <QOpenGLContext>
#include <QStringList>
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
    VexaRender::RenderRegistry::CreateManagerList();
    m_manager = VexaRender::RenderRegistry::CreateManager();
    m_manager->SetUpdateMode(VexaRender::OnDemand);
    m_manager->StartRendering();
}

bool RenderSystem::Check()
{
    if (!m_manager || !m_manager->GetContext() || !m_manager->GetContext()->isValid())
        return false;
    // The version string leads with "major.minor" (then the profile and the
    // driver); the context's format does not always report the version the
    // driver gave.
    const QString version = m_manager->GlString(GL_VERSION);
    const QStringList numbers = version.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('.'));
    if (numbers.size() < 2)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    const int major = numbers[0].toInt(&majorOk);
    const int minor = numbers[1].toInt(&minorOk);
    return majorOk && minorOk && qMakePair(major, minor) >= qMakePair(3, 3);
}

void RenderSystem::Release()
{
    if (!m_manager)
        return;
    m_manager->StopRendering();
    m_manager = nullptr;
    VexaRender::RenderRegistry::DestroyManagers();
}

VexaRender::RenderManager* RenderSystem::Manager() const
{
    return m_manager;
}

void RenderSystem::TakeMeshScreenshot(QImage& image, bool, const QColor&) const
{
    image = QImage();
}
