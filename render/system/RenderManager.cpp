/*
 * Builds the renderer's parts around one OpenGL context, forwards calls to them and tears them
 * down in a fixed order. The registry functions at the end own the managers: CreateManager goes
 * through ManagerFactory to Construct, and DestroyManagers runs the destructors. Parts keep a
 * pointer back to the manager and find one another through its getters, so the order in Construct
 * and in the destructor matters. Forwarding calls to the surface do nothing when there is none.
 */
#include "render/system/RenderManager.h"

#include "render/core/Logger.h"
#include "render/core/RenderRegistry.h"
#include "render/framebuffers/FramebuffersPool.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/scheduler/SchedulerImp.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texturepool/TexturePool.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/widget/RenderWidget.h"
#include "render/surface/RenderSurface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <vector>

namespace VexaRender {

// The one place that may construct and destroy managers.
struct ManagerFactory
{
    static RenderManager* Make()
    {
        // The constructor leaves every part null and Construct fills them in. The two belong
        // together: the destructor uses m_widget without a null test, so a manager must not be
        // destroyed before Construct has finished.
        auto* manager = new RenderManager;
        manager->Construct();
        return manager;
    }
    static void Destroy(RenderManager* manager) { delete manager; }
};

RenderManager::RenderManager() = default;

void RenderManager::Construct()
{
    // Parts first: none touches OpenGL yet.
    m_scheduler = std::make_unique<SchedulerImp>(this);
    m_geometryPool = std::make_unique<GeometryPool>(this);
    m_texturePool = std::make_unique<TexturePool>(this);
    m_objectsPool = std::make_unique<RenderObjectsPool>(this);
    m_scenesPool = std::make_unique<ScenesPool>(this);
    m_framebuffersPool = std::make_unique<FramebuffersPool>(this);
    m_multiView = std::make_unique<MultiViewImp>(this);
    // The logger has to exist before the shaders pool, which stores its raw pointer; for the same
    // reason the destructor resets the pool first.
    m_logger = std::make_unique<Logger>(this);
    m_shadersPool = std::make_unique<ShadersPool>(this, m_logger.get());

    // A context that cannot be made is kept: start-up's render check
    // reports it, and every GL operation is then skipped.
    m_context = std::make_unique<QOpenGLContext>();
    // Sharing is fixed when the context is created, so the share context must be set before
    // create().
    m_context->setShareContext(QOpenGLContext::globalShareContext());
    m_context->create();

    // The surface copies its format from the context, so it comes after it. MakeCurrent needs
    // both, and the built-in geometry, textures and shaders are loaded only after that.
    m_surface = std::make_unique<RenderSurface>(this, m_logger.get());
    MakeCurrent();
    m_logger->Start();
    m_geometryPool->LoadBuiltIns();
    m_texturePool->LoadBuiltIns();
    m_shadersPool->LoadBuiltIns();
    m_widget = new RenderWidget(this, m_surface.get());
    // The callback captures a raw widget pointer; it stays valid because the destructor destroys
    // the surface before the widget.
    m_surface->SetFrameCallback([widget = m_widget] { widget->Update(); });
    // This only queues the creation of the targets. Until a frame has run that task,
    // GetSurfaceFramebufferId answers 0.
    m_surface->Resize(m_widget->GetPixelSize());
}

RenderManager::~RenderManager()
{
    // Every part frees its GL objects with the context current.
    MakeCurrent();
    m_multiView.reset();
    // The context and surface outlast the scheduler and the pools. From each reset on, the
    // matching getter returns null, so code reached during the rest of the teardown must test for
    // it, as RenderSurface::Resize does for the scheduler.
    m_scheduler.reset();
    m_scenesPool.reset();
    m_objectsPool.reset();
    m_texturePool.reset();
    m_shadersPool.reset();
    m_geometryPool.reset();
    m_framebuffersPool.reset();
    m_logger.reset();
    // The widget's window still gets the window system's last events (the
    // context's end below delivers them): it no longer reaches the surface.
    m_widget->ForgetSurface();
    m_surface.reset();
    RenderRegistry::MakeCurrent(nullptr, nullptr);
    m_context.reset();
    // Out of any screen's layout first, so the screen does not delete it.
    m_widget->setParent(nullptr);
    delete m_widget;
}

QOpenGLContext* RenderManager::GetContext()
{
    return m_context.get();
}

IRenderWidget* RenderManager::GetRenderWidget()
{
    return m_widget;
}

unsigned int RenderManager::GetSurfaceFramebufferId()
{
    const auto framebuffer = m_surface ? m_surface->GetFramebuffer() : nullptr;
    return framebuffer ? framebuffer->GetFramebufferId() : 0;
}

IGeometryPool* RenderManager::GetGeometryPool()
{
    return m_geometryPool.get();
}

IShadersPool* RenderManager::GetShadersPool()
{
    return m_shadersPool.get();
}

ITexturePool* RenderManager::GetTexturePool()
{
    return m_texturePool.get();
}

IRenderObjectsPool* RenderManager::GetRenderObjectsPool()
{
    return m_objectsPool.get();
}

IScenesPool* RenderManager::GetScenesPool()
{
    return m_scenesPool.get();
}

IMultiView* RenderManager::GetMultiView()
{
    return m_multiView.get();
}

IFramebuffersPool* RenderManager::GetFramebuffersPool()
{
    return m_framebuffersPool.get();
}

IScheduler* RenderManager::GetScheduler()
{
    return m_scheduler.get();
}

void RenderManager::StartRendering()
{
    if (m_surface)
        m_surface->Start();
}

void RenderManager::StopRendering()
{
    if (m_surface)
        m_surface->Stop();
}

bool RenderManager::MakeCurrent()
{
    return RenderRegistry::MakeCurrent(m_context.get(), m_surface ? m_surface->GetSurface() : nullptr);
}

void RenderManager::SetUpdateMode(int mode)
{
    if (m_surface)
        m_surface->SetUpdateMode(mode);
}

int RenderManager::GetUpdateMode()
{
    return m_surface ? m_surface->GetUpdateMode() : 0;
}

void RenderManager::SetUpdateInterval(int milliseconds)
{
    if (m_surface)
        m_surface->SetUpdateInterval(milliseconds);
}

void RenderManager::RequestUpdate()
{
    if (m_surface)
        m_surface->RequestUpdate();
}

QOpenGLFunctions* RenderManager::Functions() const
{
    return m_context && m_context->isValid() ? m_context->functions() : nullptr;
}

QString RenderManager::GlString(unsigned int name)
{
    if (!EnsureCurrent(this))
        return QString();
    const auto* text = reinterpret_cast<const char*>(m_context->functions()->glGetString(name));
    // glGetString returns null on an error such as an unknown name, and that becomes an empty
    // string.
    return text ? QString::fromLatin1(text) : QString();
}

namespace RenderRegistry {

namespace {

// Null until CreateManagerList; never destroyed before exit.
std::vector<RenderManager*>*& ManagerList()
{
    // The pointer is returned by reference so that CreateManagerList can set it and
    // DestroyManagers can null it through this function.
    static std::vector<RenderManager*>* list = nullptr;
    return list;
}

} // namespace

bool CreateManagerList()
{
    if (!ManagerList())
        ManagerList() = new std::vector<RenderManager*>;
    return true;
}

RenderManager* CreateManager()
{
    CreateManagerList();
    RenderManager* manager = ManagerFactory::Make();
    // Appended only once Construct is done, so ManagerCount does not include a manager still being
    // built.
    ManagerList()->push_back(manager);
    return manager;
}

void DestroyManagers()
{
    std::vector<RenderManager*>* list = ManagerList();
    if (!list)
        return;
    for (RenderManager* manager : *list)
        ManagerFactory::Destroy(manager);
    delete list;
    // With the pointer null again, a second DestroyManagers returns early, ManagerCount gives 0
    // and a later CreateManager starts a fresh list.
    ManagerList() = nullptr;
    MakeCurrent(nullptr, nullptr);
}

int ManagerCount()
{
    return ManagerList() ? static_cast<int>(ManagerList()->size()) : 0;
}

} // namespace RenderRegistry
} // namespace VexaRender
