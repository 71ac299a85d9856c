/*
 * Switches what a click does by changing the views' event handler, the click callback and the
 * cursor together. The brush uses the shared draw handler; the three pickers share the click
 * handler and differ only in the value their callback carries. A pick maps the click to a pixel of
 * the renderer's held frame and passes its colour to the colour settings.
 */
#include "imageprocessing/VexaImgProc/viewer/HandlerSwitcher.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/ClickHandler.h"
#include "imageprocessing/VexaImgProc/viewer/DrawHandler.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QWidget>

namespace VexaImgProc {

HandlerSwitcher::HandlerSwitcher(ImgProcLib* engine)
    : m_engine(engine)
{
}

void HandlerSwitcher::SetCursorShape(int shape)
{
    if (QWidget* widget = m_engine ? m_engine->RenderWidget() : nullptr)
        widget->setCursor(QCursor(Qt::CursorShape(shape)));
}

void HandlerSwitcher::SetArrowCursor()
{
    SetCursorShape(Qt::ArrowCursor);
}

// The callback is cleared as well as the handler, so a click handler still in use somewhere picks
// no colour.
void HandlerSwitcher::SelectViewHandler()
{
    SetCursorShape(Qt::ArrowCursor);
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (handlers)
        handlers->GetClick()->ResetClickCallback();
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->ResetHandlers();
}

void HandlerSwitcher::SetBrushRadius(float radius)
{
    if (EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr)
        handlers->GetDraw()->SetBrushRadius(radius);
}

void HandlerSwitcher::SetBrushColor(const QColor& color)
{
    if (EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr)
        handlers->GetDraw()->SetBrushColor(color);
}

// The cursor changes even when there are no handlers to switch to.
void HandlerSwitcher::SelectBrush(const QColor& color, float radius)
{
    SetCursorShape(Qt::CrossCursor);
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (!handlers)
        return;
    handlers->GetDraw()->SetBrushColor(color);
    handlers->GetDraw()->SetBrushRadius(radius);
    if (PreviewRenderer* renderer = m_engine->GetPreviewRenderer())
        renderer->SetEventHandler(handlers->GetDraw());
}

void HandlerSwitcher::SelectBackgroundPicker()
{
    SelectPicker(Picker::Background);
}

void HandlerSwitcher::SelectBlackPointPicker()
{
    SelectPicker(Picker::BlackPoint);
}

void HandlerSwitcher::SelectWhitePointPicker()
{
    SelectPicker(Picker::WhitePoint);
}

void HandlerSwitcher::SelectPicker(Picker picker)
{
    SetCursorShape(Qt::CrossCursor);
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (!handlers)
        return;
    // The callback holds a bare pointer to this switcher, which must therefore live until the
    // callback is replaced or reset.
    handlers->GetClick()->SetClickCallback([this, picker](int x, int y) { Pick(picker, x, y); });
    if (PreviewRenderer* renderer = m_engine->GetPreviewRenderer())
        renderer->SetEventHandler(handlers->GetClick());
}

// Reached through the callback SelectPicker installs, which needs a non-null engine; hence no test
// of it here.
void HandlerSwitcher::Pick(Picker picker, int x, int y)
{
    ImageTransform* transform = m_engine->FindTransform();
    ColorSettings* colours = m_engine->FindColorSettings();
    PreviewRenderer* renderer = m_engine->GetPreviewRenderer();
    if (!transform || !colours || !renderer)
        return;
    int px = -1, py = -1;
    // The second call adjusts the pixel the first one found, so the order matters, and failure of
    // either counts as a click outside.
    const bool inside = transform->WidgetToCroppedImagePixel(x, y, px, py) && transform->ApplyShiftToPixel(px, py);
    if (inside) {
        const cv::Mat& frame = renderer->HeldFrame();
        // The shift can move the pixel off the frame, and only 8-bit three-channel frames can be
        // read as Vec3b. Otherwise no colour is set.
        if (px >= 0 && py >= 0 && !frame.empty() && px < frame.cols && py < frame.rows && frame.type() == CV_8UC3) {
            // OpenCV takes the row first and stores blue first: a pixel (10, 20, 30) becomes red
            // 30, green 20, blue 10.
            const cv::Vec3b bgr = frame.at<cv::Vec3b>(py, px);
            const QColor picked(bgr[2], bgr[1], bgr[0], 255);
            switch (picker) {
            case Picker::Background: colours->SetAdjustmentColorBalanced(picked); break;
            case Picker::BlackPoint: colours->SetBlackPointBalanced(picked); break;
            case Picker::WhitePoint: colours->SetWhitePointBalanced(picked); break;
            }
        }
    } else if (picker == Picker::BlackPoint) {
        // A click outside the picture takes the background colour, through the setter without
        // balancing. The background picker ignores such clicks.
        colours->SetBlackPoint(colours->GetBackgroundColor());
    } else if (picker == Picker::WhitePoint) {
        colours->SetWhitePoint(colours->GetBackgroundColor());
    }
    renderer->UpdateTexture();
}

} // namespace VexaImgProc
