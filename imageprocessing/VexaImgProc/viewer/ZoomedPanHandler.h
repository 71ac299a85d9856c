#pragma once

#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/viewer/PinchTracker.h"
#include "render/core/IEventHandler.h"
#include "render/smooth/SmoothVector.h"

namespace VexaImgProc {

class ImgProcLib;

// Pans the zoomed picture with any mouse button; a wheel turn down or a
// pinch zooms out again. GUI thread.
class ZoomedPanHandler : public VexaRender::IEventHandler
{
public:
    static constexpr float PinchToZoomOut = 0.75f;

    explicit ZoomedPanHandler(ImgProcLib* engine);

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnWheel(QWheelEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;
    void OnResize(QResizeEvent* event) override;

    // The look point on the middle of the view (entering the zoomed mode).
    void CenterPan();
    // The renderer's per-frame step while zoomed.
    void AnimatePan(float seconds);

    bool IsDragging() const { return m_dragging; }
    const SmoothVector& Look() const { return m_look; }

private:
    ImgProcLib* m_engine;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_panX = 0;
    int m_panY = 0;
    bool m_dragging = false;
    Matrix4 m_panMatrix;
    SmoothVector m_look;
    PinchTracker m_pinch;
};

} // namespace VexaImgProc
