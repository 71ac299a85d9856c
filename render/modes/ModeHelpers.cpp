/*
 * Small steps for modes to share: they change render state and material on existing parts in
 * place, and reach the scheduler through the manager.
 */
#include "render/modes/ModeHelpers.h"

#include "render/core/IRenderManager.h"
#include "render/objects/RenderObjects.h"
#include "render/views/RenderView.h"

void MakeBackdrop(RenderView& view)
{
    std::shared_ptr<VexaRender::IRenderObject> picture = view.GetRenderObject();
    // Without a picture nothing is changed or remembered, so the call only works once the view has
    // one.
    if (!picture)
        return;
    for (size_t index = 0; index < picture->PartCount(); ++index)
        picture->GetPart(index)->GetRenderState().depthWriteEnabled = 0;
}

void SetPartColour(VexaRender::IRenderPart& part, const QVector4D& colour)
{
    float* diffuse = part.GetMaterial().diffuse;
    diffuse[0] = colour.x();
    diffuse[1] = colour.y();
    diffuse[2] = colour.z();
    diffuse[3] = colour.w();
}

VexaRender::IScheduler* SchedulerOf(VexaRender::IRenderManager* manager)
{
    return manager ? manager->GetScheduler() : nullptr;
}
