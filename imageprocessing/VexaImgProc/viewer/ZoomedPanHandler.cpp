/*
 * Turns mouse drags into a look point for the zoomed picture, and a wheel turn down or a pinch
 * into a zoom-out. Mouse moves only set a target on the smoothed vector m_look; AnimatePan steps
 * that vector on each frame and passes its current value to the transform. CenterPan sets the
 * vector directly from the middle of the view.
 */
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomProcessHandler.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace VexaImgProc {

namespace {

Matrix4 Identity()
{
    Matrix4 m{};
    // Indices 0, 5, 10 and 15 are the diagonal, whether the matrix is stored by rows or by
    // columns.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

void ZoomOut(ImgProcLib* engine)
{
    if (EditingContext* context = engine ? engine->GetEditingContext() : nullptr)
        context->HandleZoomAction(ModeZoomingOut);
}

} // namespace

// m_look has two components, the u and v of the look point. The identity only fills m_panMatrix
// until a press replaces it.
ZoomedPanHandler::ZoomedPanHandler(ImgProcLib* engine)
    : m_engine(engine)
    , m_panMatrix(Identity())
    , m_look(2, 0.2f)
{
}

void ZoomedPanHandler::OnMousePress(QMouseEvent* event)
{
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (m_pinch.IsPinching() || !transform)
        return;
    m_lastX = event->pos().x();
    m_lastY = event->pos().y();
    // The pan point starts at the middle of the view, not under the cursor, so the look point
    // shifts by the distance dragged and does not jump to where the button went down.
    m_panX = transform->ViewWidth() / 2;
    m_panY = transform->ViewHeight() / 2;
    // Kept fixed for the whole drag. AnimatePan changes the transform's zoom meanwhile, and
    // converting with the live matrices would feed that movement back into the target.
    m_panMatrix = transform->GetZoomMatrices().base;
    m_dragging = true;
}

void ZoomedPanHandler::OnMouseMove(QMouseEvent* event)
{
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (m_pinch.IsPinching() || !m_dragging || !transform)
        return;
    // Last minus current makes the picture follow the cursor: with m_panX at 400, a drag from x =
    // 100 to x = 130 gives 370, so the view looks further left.
    m_panX += m_lastX - event->pos().x();
    m_panY += m_lastY - event->pos().y();
    m_lastX = event->pos().x();
    m_lastY = event->pos().y();
    const auto [u, v] = transform->WidgetToQuadPoint(m_panX, m_panY, m_panMatrix);
    const float target[2] = {u, v};
    m_look.SetTarget(target);
}

void ZoomedPanHandler::OnMouseRelease(QMouseEvent*)
{
    m_dragging = false;
}

void ZoomedPanHandler::OnWheel(QWheelEvent* event)
{
    if (event->angleDelta().x() + event->angleDelta().y() < 0)
        ZoomOut(m_engine);
}

void ZoomedPanHandler::OnTouchBegin(QTouchEvent* event)
{
    m_pinch.Begin(event);
}

void ZoomedPanHandler::OnTouchUpdate(QTouchEvent* event)
{
    const float ratio = m_pinch.Update(event);
    // A ratio of 0 or less is ignored, and exactly 0.75 does not yet zoom out. The pinch is ended
    // first, so the tracker is not left mid-pinch when the mode changes.
    if (ratio > 0.0f && ratio < PinchToZoomOut) {
        m_pinch.End();
        ZoomOut(m_engine);
    }
}

void ZoomedPanHandler::OnTouchEnd(QTouchEvent*)
{
    m_pinch.End();
}

void ZoomedPanHandler::OnResize(QResizeEvent*)
{
    RefreshZoomedView(m_engine);
}

void ZoomedPanHandler::CenterPan()
{
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (!transform)
        return;
    const auto [u, v] = transform->WidgetToQuadPoint(transform->ViewWidth() / 2, transform->ViewHeight() / 2,
                                                     transform->GetZoomMatrices().base);
    const float look[2] = {u, v};
    m_look.Set(look);
}

void ZoomedPanHandler::AnimatePan(float seconds)
{
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (!transform)
        return;
    // Stepped before the size lookup, so the glide goes on even in frames where the cache has no
    // size to give.
    m_look.Step(seconds);
    ImageCacheSet* caches = m_engine->GetCacheSet();
    const auto full = caches ? caches->GetCache(UncompressedImages) : nullptr;
    // Only the size is needed, every tick: reading the full-size frame for
    // it would copy tens of megabytes per tick on large photos.
    int width = 0;
    int height = 0;
    // Without a size the transform keeps its last zoom, and only the view matrices are updated
    // below.
    if (full && full->GetImageSize(0, width, height))
        transform->ZoomToPoint(width, height, m_look.Current()[0], m_look.Current()[1]);
    if (PreviewRenderer* renderer = m_engine->GetPreviewRenderer())
        renderer->UpdateViewMatrices();
}

} // namespace VexaImgProc
