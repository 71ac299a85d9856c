#pragma once

#include "imageprocessing/VexaImgProc/viewer/PinchTracker.h"
#include "render/core/IEventHandler.h"
#include "render/smooth/SmoothVector.h"

namespace VexaImgProc {

class ImgProcLib;

// Zooms into the view point (x, y): the point on the picture goes to the
// transform's zoom, then the editing context to mode 4.
void ZoomAtPoint(ImgProcLib* engine, int x, int y);

// Turns a photo series as a 360-degree spin: a horizontal left-button drag
// steps through the frames, a wheel turn up or a two-finger spread on the
// show screen zooms in. GUI thread.
class ImageViewHandler : public VexaRender::IEventHandler
{
public:
    static constexpr float FullTurn = 6.2831855f;
    static constexpr float SpreadToZoom = 1.5f;

    explicit ImageViewHandler(ImgProcLib* engine);

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnWheel(QWheelEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;
    void OnResize(QResizeEvent* event) override;

    void ZoomAtPoint(int x, int y);
    // The renderer's per-frame step: eases the spin and shows its frame.
    void UpdateSpin(float seconds);
    void ResetSpin();
    // Puts the spin on a display index; the next step shows it.
    void SetFrame(int index);
    // The display index an angle stands for in a set of n frames.
    static int FrameForAngle(float angle, int n);

    float Angle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    bool IsDragging() const { return m_dragging; }
    bool IsPinching() const { return m_pinch.IsPinching(); }

private:
    int ShownFrameCount() const;

    ImgProcLib* m_engine;
    SmoothVector m_spin;
    float m_angle = 0.0f;
    float m_sensitivity = 0.1f;
    float m_dragRate = 0.15f;
    bool m_dragging = false;
    PinchTracker m_pinch;
};

} // namespace VexaImgProc
