#pragma once

#include "render/core/IEventHandler.h"

#include <QColor>

namespace VexaImgProc {

class ImgProcLib;

// Paints brush strokes into the mask painter's masks with the left button:
// a stroke starts on a press inside the picture and takes every moved-to
// point inside it until the release; points outside are skipped and the
// stroke goes on. GUI thread.
class DrawHandler : public VexaRender::IEventHandler
{
public:
    explicit DrawHandler(ImgProcLib* engine);

    void SetBrushColor(const QColor& color) { m_brushColor = color; }
    void SetBrushRadius(float radius) { m_brushRadius = radius; }
    QColor BrushColor() const { return m_brushColor; }
    float BrushRadius() const { return m_brushRadius; }
    bool IsDrawing() const { return m_drawing; }

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnResize(QResizeEvent* event) override;

private:
    ImgProcLib* m_engine;
    QColor m_brushColor;
    float m_brushRadius = 0.0f;
    bool m_drawing = false;
};

} // namespace VexaImgProc
