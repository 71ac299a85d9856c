#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QPoint>

class QGraphicsPixmapItem;
class QGraphicsScene;
class ShiftWidgetItem;

// Lines up two images by hand: a background and, over it, a faded overlay
// dragged with the mouse or nudged with the arrow keys (Shift: 10 view
// pixels, Control: 5, else 1). Both images turn by quarter turns; the shift
// is read in image pixels of the unturned images. The given images are
// kept, so every turn and opacity change starts from them, and a resize
// keeps the shift. GUI thread only.
class ShiftWidget : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ShiftWidget(QWidget* parent = nullptr);

    void SetBackgroundImage(const QImage& image);
    void SetBackgroundPixmap(const QPixmap& pixmap);
    void SetOverlayImage(const QImage& image);
    // Drops any earlier shift.
    void SetOverlayPixmap(const QPixmap& pixmap);
    // Turns both images counter-clockwise by the angle (rounded to quarter
    // turns) and moves the overlay by the shift, given in image pixels of
    // the unturned images.
    void SetRotationAndShift(QPoint shift, int angle);
    void SetRotation(int angle);
    QPoint GetShift() const;
    // Kept within 0..0.95.
    void SetOpacity(double opacity);
    void Clear();

    // The angle rounded to 0, 90, 180 or 270.
    static int NormalizeAngle(int angle);
    int Angle() const { return m_angle; }
    double Opacity() const { return m_opacity; }
    QGraphicsPixmapItem* BackgroundItem() const { return m_backgroundItem; }
    QGraphicsPixmapItem* OverlayItem() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildBackground();
    void RebuildOverlay();
    void FitScale();
    void Center(QGraphicsPixmapItem* item);
    // The overlay's offset from the background in image pixels of the
    // turned images.
    QPointF TurnedShift() const;
    void MoveOverlayBy(QPointF imagePixels);

    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    ShiftWidgetItem* m_overlayItem = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QPixmap m_backgroundPixmap;
    QPixmap m_overlayPixmap;
    double m_opacity = 0.3;
    int m_angle = 0;
    QPixmap m_backgroundSource;
    QPixmap m_overlaySource;
    // A shift given while the view has no size to show it at.
    QPointF m_pendingShift;
};
