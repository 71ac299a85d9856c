/*
 * Turns horizontal drags into a spin through the frames, and wheel or pinch input into a zoom.
 * Mouse events only give the smoother m_spin a target; UpdateSpin, called with the elapsed
 * seconds, steps it, adds the result to the angle and shows the matching frame. The angle is the
 * state that SetFrame, ResetSpin and UpdateSpin share.
 */
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PinchTracker.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

namespace VexaImgProc {

void ZoomAtPoint(ImgProcLib* engine, int x, int y)
{
    ImageTransform* transform = engine ? engine->FindTransform() : nullptr;
    EditingContext* context = engine ? engine->GetEditingContext() : nullptr;
    if (!transform || !context)
        return;
    const auto [u, v] = transform->WidgetToQuadPoint(x, y, transform->GetCropViewMatrices().base);
    ImageCacheSet* caches = engine->GetCacheSet();
    const auto full = caches ? caches->GetCache(UncompressedImages) : nullptr;
    cv::Mat first;
    // The first full-size image supplies the pixel size for the zoom. Without it the transform
    // stays as it is, but the zoom action below still runs.
    if (full && full->GetImage(0, first))
        transform->ZoomToPoint(first.cols, first.rows, u, v);
    context->HandleZoomAction(ModeZoomingIn);
}

ImageViewHandler::ImageViewHandler(ImgProcLib* engine)
    : m_engine(engine)
    , m_spin(1, 0.15f)
{
    ResetSpin();
}

// Mouse events are ignored during a pinch, as touches can also arrive as mouse events and would
// spin the picture.
void ImageViewHandler::OnMousePress(QMouseEvent* event)
{
    if (m_pinch.IsPinching())
        return;
    if (!m_dragging && (event->buttons() & Qt::LeftButton))
        m_dragging = true;
    // With a drag already going, a press of any other button restarts the smoother at the pointer
    // too.
    if (m_dragging) {
        const float x = float(event->pos().x());
        m_spin.Reset();
        m_spin.Set(&x);
    }
}

void ImageViewHandler::OnMouseMove(QMouseEvent* event)
{
    if (m_pinch.IsPinching())
        return;
    if (QWidget* widget = m_engine ? m_engine->RenderWidget() : nullptr)
        widget->setCursor(QCursor(Qt::ArrowCursor));
    if (m_dragging) {
        const float x = float(event->pos().x());
        m_spin.SetRate(m_dragRate);
        m_spin.SetTarget(&x);
    }
}

// The smoother keeps its target, and UpdateSpin goes on stepping it after the release.
void ImageViewHandler::OnMouseRelease(QMouseEvent*)
{
    m_dragging = false;
}

void ImageViewHandler::OnWheel(QWheelEvent* event)
{
    const EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    const QPoint delta = event->angleDelta();
    // Only a positive scroll in show mode zooms; scrolling back does nothing here.
    if (delta.x() + delta.y() > 0 && context && context->Mode() == ModeShow)
        ZoomAtPoint(event->position().toPoint().x(), event->position().toPoint().y());
}

void ImageViewHandler::OnTouchBegin(QTouchEvent* event)
{
    m_pinch.Begin(event);
}

void ImageViewHandler::OnTouchUpdate(QTouchEvent* event)
{
    if (m_pinch.Update(event) > SpreadToZoom) {
        m_pinch.End();
        const auto& points = event->touchPoints();
        // The zoom centres midway between the first two touches: x 100 and 300 give 200.
        const QPointF middle = (points[0].pos() + points[1].pos()) / 2.0;
        ZoomAtPoint(int(middle.x()), int(middle.y()));
    }
}

void ImageViewHandler::OnTouchEnd(QTouchEvent*)
{
    m_pinch.End();
}

void ImageViewHandler::OnResize(QResizeEvent*)
{
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->Refresh();
}

void ImageViewHandler::ZoomAtPoint(int x, int y)
{
    VexaImgProc::ZoomAtPoint(m_engine, x, y);
}

int ImageViewHandler::ShownFrameCount() const
{
    PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr;
    IImageCache* cache = renderer ? renderer->SourceCache() : nullptr;
    return cache ? int(cache->Count()) : 0;
}

// Needs n above 0. The half-frame offset makes the cut to int round to the nearest frame, and the
// minus sign makes positive angles run backwards: with 36 frames, a quarter turn gives 27 and
// minus a quarter gives 9.
int ImageViewHandler::FrameForAngle(float angle, int n)
{
    const float c = -angle / FullTurn + 0.5f / float(n);
    int i = int(float(n) * (c < 0.0f ? c + 1.0f : c));
    // An angle of minus one full turn reaches n, which is frame 0 again.
    if (i >= n)
        i -= n;
    return i;
}

void ImageViewHandler::UpdateSpin(float seconds)
{
    const int n = ShownFrameCount();
    PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr;
    if (!renderer || n <= 0)
        return;
    const float delta = m_spin.Step(seconds)[0];
    // At the reset sensitivity of 0.1, a step of 50 adds 0.5 to the angle.
    m_angle += m_sensitivity * delta / 10.0f;
    // FrameForAngle corrects by a single turn, so the angle has to stay within one turn either
    // way.
    if (m_angle > FullTurn)
        m_angle -= FullTurn;
    if (m_angle < -FullTurn)
        m_angle += FullTurn;
    renderer->ShowFrame(FrameForAngle(m_angle, n));
}

// The constructor runs this too, when there may be no renderer yet.
void ImageViewHandler::ResetSpin()
{
    m_angle = 0.0f;
    m_sensitivity = 0.1f;
    m_dragRate = 0.15f;
    m_dragging = false;
    m_pinch.End();
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->ShowFrame(0);
}

// Sets only the angle; the frame appears at the next UpdateSpin. The sign is negative because
// FrameForAngle negates the angle.
void ImageViewHandler::SetFrame(int index)
{
    const int n = ShownFrameCount();
    if (n > 0)
        m_angle = -(FullTurn * float(index) / float(n) - 0.5f / float(n));
}

} // namespace VexaImgProc
