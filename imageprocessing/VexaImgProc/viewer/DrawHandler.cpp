/*
 * Turns left-button drags into strokes of the engine's mask painter. Positions go through the
 * transform from widget to image pixels before the painter gets them, and a drawing flag links the
 * press to the moves that follow.
 */
#include "imageprocessing/VexaImgProc/viewer/DrawHandler.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QMouseEvent>

namespace VexaImgProc {

DrawHandler::DrawHandler(ImgProcLib* engine)
    : m_engine(engine)
{
}

// The flag is set only once the position maps to a pixel. Colour and radius are handed over here
// alone, so changing them during a stroke counts from the next one.
void DrawHandler::OnMousePress(QMouseEvent* event)
{
    MaskPainter* painter = m_engine ? m_engine->FindMaskPainter() : nullptr;
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (!painter || !transform || event->button() != Qt::LeftButton)
        return;
    int px = 0, py = 0;
    if (!transform->WidgetToImagePixel(event->pos().x(), event->pos().y(), px, py))
        return;
    m_drawing = true;
    painter->BeginStroke(m_brushColor, m_brushRadius);
    painter->AddPoint(px, py);
}

void DrawHandler::OnMouseMove(QMouseEvent* event)
{
    MaskPainter* painter = m_engine ? m_engine->FindMaskPainter() : nullptr;
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (!m_drawing || !painter || !transform)
        return;
    int px = 0, py = 0;
    if (transform->WidgetToImagePixel(event->pos().x(), event->pos().y(), px, py))
        painter->AddPoint(px, py);
}

// The button is not checked, so releasing another one ends the stroke too.
void DrawHandler::OnMouseRelease(QMouseEvent*)
{
    m_drawing = false;
}

void DrawHandler::OnResize(QResizeEvent*)
{
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->Refresh();
}

} // namespace VexaImgProc
