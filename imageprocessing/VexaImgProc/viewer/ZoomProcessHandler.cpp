/*
 * Handles wheel and resize input while a zoom animation runs. The wheel only reverses the running
 * direction, through the editing context or ZoomAtPoint, and a resize goes to RefreshZoomedView,
 * which the pan handler shares.
 */
#include "imageprocessing/VexaImgProc/viewer/ZoomProcessHandler.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QWheelEvent>

namespace VexaImgProc {

void RefreshZoomedView(ImgProcLib* engine)
{
    PreviewRenderer* renderer = engine ? engine->GetPreviewRenderer() : nullptr;
    ImageTransform* transform = engine ? engine->FindTransform() : nullptr;
    if (!renderer || !transform)
        return;
    // The zoom is reapplied after the refresh, and the matrices come last so that they are
    // computed from the reapplied zoom.
    renderer->Refresh();
    transform->ReapplyZoom();
    renderer->UpdateViewMatrices();
}

ZoomProcessHandler::ZoomProcessHandler(ImgProcLib* engine)
    : m_engine(engine)
{
}

void ZoomProcessHandler::OnWheel(QWheelEvent* event)
{
    EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    if (!context)
        return;
    // Both axes count: a delta of (0, -120) gives -120 and turns a zoom-in back. A sum of 0, or a
    // turn in the direction already running, matches neither branch.
    const int s = event->angleDelta().x() + event->angleDelta().y();
    if (s < 0 && context->Mode() == ModeZoomingIn)
        context->HandleZoomAction(ModeZoomingOut);
    else if (s > 0 && context->Mode() == ModeZoomingOut)
        ZoomAtPoint(m_engine, event->position().toPoint().x(), event->position().toPoint().y());
}

void ZoomProcessHandler::OnResize(QResizeEvent*)
{
    RefreshZoomedView(m_engine);
}

} // namespace VexaImgProc
