#include "render/system/RenderSystem.h"

#include "render/system/RenderManager.h"

RenderSystem& RenderSystem::Instance()
{
    // Never destroyed: the record is released explicitly by the shut-down
    // sequence, and tearing down OpenGL after the application object is gone
    // is not safe.
    static RenderSystem* record = new RenderSystem;
    return *record;
}

VexaRender::IScheduler* RenderSystem::GetScheduler() const
{
    return m_manager ? m_manager->GetScheduler() : nullptr;
}
