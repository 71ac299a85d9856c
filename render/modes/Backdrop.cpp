/*
 * Clears the depth-write flag on every part of the view's render object; without an object it does
 * nothing.
 */
#include "render/modes/Backdrop.h"

#include "render/objects/RenderObjects.h"
#include "render/views/RenderView.h"

void MakeBackdrop(RenderView& view)
{
    std::shared_ptr<VexaRender::IRenderObject> picture = view.GetRenderObject();
    if (!picture)
        return;
    for (size_t index = 0; index < picture->PartCount(); ++index)
        picture->GetPart(index)->GetRenderState().depthWriteEnabled = 0;
}
