#include "render/core/RenderRegistry.h"

#include "render/core/IRenderManager.h"

#include <QOpenGLContext>
#include <QPointer>

namespace VexaRender {
namespace RenderRegistry {

namespace {

struct Registry
{
    // A context may be destroyed behind the registry's back; QPointer
    // forgets it then instead of leaving a dangling pointer.
    QPointer<QOpenGLContext> context;
    QSurface* surface = nullptr;
};

Registry& Instance()
{
    static Registry registry;
    return registry;
}

} // namespace

bool MakeCurrent(QOpenGLContext* context, QSurface* surface)
{
    Registry& registry = Instance();
    if (registry.context)
        registry.context->doneCurrent();
    registry.context = context;
    registry.surface = surface;
    if (!context || !surface)
        return false;
    return context->makeCurrent(surface);
}

QOpenGLContext* CurrentContext()
{
    return Instance().context.data();
}

QSurface* CurrentSurface()
{
    return Instance().surface;
}

} // namespace RenderRegistry

bool EnsureCurrent(IRenderManager* manager)
{
    if (!manager)
        return false;
    QOpenGLContext* context = manager->GetContext();
    if (context && QOpenGLContext::currentContext() == context)
        return true;
    return manager->MakeCurrent();
}
} // namespace VexaRender
