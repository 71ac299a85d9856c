/*
 * Forwards mouse presses to one replaceable callback that is kept non-empty, so a press can call
 * it without a test.
 */
#include "imageprocessing/VexaImgProc/viewer/ClickHandler.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QMouseEvent>

namespace VexaImgProc {

ClickHandler::ClickHandler(ImgProcLib* engine)
    : m_engine(engine)
{
    ResetClickCallback();
}

// An empty function is swapped for the one that does nothing, because calling an empty
// std::function throws.
void ClickHandler::SetClickCallback(std::function<void(int, int)> callback)
{
    if (callback)
        m_clickCallback = std::move(callback);
    else
        ResetClickCallback();
}

void ClickHandler::ResetClickCallback()
{
    m_clickCallback = [](int, int) {};
}

// The position is passed on in widget coordinates; the callback does any mapping.
void ClickHandler::OnMousePress(QMouseEvent* event)
{
    m_clickCallback(event->pos().x(), event->pos().y());
}

void ClickHandler::OnResize(QResizeEvent*)
{
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->Refresh();
}

} // namespace VexaImgProc
