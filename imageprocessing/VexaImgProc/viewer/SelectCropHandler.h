#pragma once

#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "render/core/IEventHandler.h"

#include <QPoint>
#include <QRect>
#include <QRectF>

#include <array>

namespace VexaImgProc {

class ImgProcLib;

// The crop screen's selection: the operator drags one of eight handles,
// moves the rectangle or draws a new one over the whole picture, with an
// optional fixed ratio. Works in view pixels, keeps the selection inside
// the picture and at least 16 pixels wide and high, and hands every change
// to the transform as its normalized crop. GUI thread only.
class SelectCropHandler : public VexaRender::IEventHandler, public ICropSelection
{
public:
    // Handles, by index: corners top-left, top-right, bottom-left,
    // bottom-right, then the middles of the top, left, right and bottom
    // edges.
    static constexpr int HandleCount = 8;
    static constexpr int MinimumSide = 16;

    explicit SelectCropHandler(ImgProcLib* engine);
    // Leaves the transform when it is the transform's crop handler.
    ~SelectCropHandler() override;

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnResize(QResizeEvent* event) override;

    void SetNormalizedSelection(const QRectF& selection) override;
    void RecomputePictureRect() override;
    QRectF SetAspect(bool use, int width, int height) override;
    bool AspectChangesHeight(int width, int height) const override;
    void SwapAspect() override;

    // The selection's corners (inclusive), in view pixels.
    QRect Selection() const { return QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)); }
    QRect PictureRect() const { return m_pictureRect; }
    QPoint Handle(int index) const { return m_handles[std::size_t(index)]; }
    int GrabbedHandle() const { return m_grabbedHandle; }
    bool UsesAspect() const { return m_useAspect; }
    int AspectWidth() const { return m_aspectWidth; }
    int AspectHeight() const { return m_aspectHeight; }
    // The nearest handle closer than 16 pixels (the lower index on a
    // tie), else -1.
    int HitHandle(int x, int y) const;
    // The Qt cursor shape shown over each handle.
    static int HandleCursor(int index);

private:
    struct Sides
    {
        int left, top, right, bottom;
        bool valid;
    };

    Sides DragHandle(int type, QPoint point) const;
    void RubberBand(QPoint from, QPoint to);
    void MoveSelection(QPoint point);
    void RecomputeHandles();
    void Publish();
    bool InsideShrunkSelection(QPoint point) const;
    void SetCursorShape(int shape);
    ImageTransform* Transform() const;

    ImgProcLib* m_engine;
    std::array<QPoint, HandleCount> m_handles{};
    QRectF m_normalizedSelection;
    QRect m_pictureRect;
    int m_aspectWidth = 3;
    int m_aspectHeight = 2;
    bool m_useAspect = false;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_grabbedHandle = -1;
    bool m_pressed = false;
    bool m_moving = false;
    bool m_startedOutside = false;
    bool m_drawingNew = false;
};

} // namespace VexaImgProc
