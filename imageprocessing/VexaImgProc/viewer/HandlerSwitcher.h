#pragma once

#include <QColor>

namespace VexaImgProc {

class ImgProcLib;

// What a click in the picture does on the 3D View editor: viewing, painting
// a mask stroke, or picking the background, black-point or white-point
// colour from the shown frame; sets the render widget's cursor to match.
// GUI thread.
class HandlerSwitcher
{
public:
    explicit HandlerSwitcher(ImgProcLib* engine);

    void SetArrowCursor();
    // The image-view handler again; the click callback does nothing.
    void SelectViewHandler();
    void SetBrushRadius(float radius);
    void SetBrushColor(const QColor& color);
    void SelectBrush(const QColor& color, float radius);
    void SelectBackgroundPicker();
    void SelectBlackPointPicker();
    void SelectWhitePointPicker();

private:
    enum class Picker
    {
        Background,
        BlackPoint,
        WhitePoint,
    };
    void SelectPicker(Picker picker);
    void Pick(Picker picker, int x, int y);
    void SetCursorShape(int shape);

    ImgProcLib* m_engine;
};

} // namespace VexaImgProc
