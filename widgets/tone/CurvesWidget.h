#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"
#include "widgets/drawers/AbstractDrawer.h"
#include "widgets/drawers/DrawerStyles.h"
#include "widgets/tone/DragEventType.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexawidgets {

class BorderDrawer;
class CurveDrawer;
class GridDrawer;
class HistogramDrawer;

struct CurvesWidgetStyle
{
    QColor histogramColor;
    GridStyle grid;
    CurveStyle curve;
    BorderStyle border;
};

// The tone-curve editor: histogram, grid, curve and frame, with control
// points the user drags. Points stay in the unit square and keep at least
// a small horizontal gap to their neighbours; the widget adds or removes
// none.
class CurvesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CurvesWidget(QWidget* parent = nullptr);

    void SetStyle(const CurvesWidgetStyle& style);
    // Replaces the points without a signal; a drag in progress goes on.
    void SetPoints(const std::vector<vfilter::CurvePoint>& points);
    std::vector<vfilter::CurvePoint> GetPoints() const { return m_points; }
    void SetHistogram(const std::vector<uint64_t>& bins);

    // Moves the point as a drag to the pixel position would, silently.
    void SetPointFromPixel(size_t index, const QPointF& position);
    float PointLowerLimit(size_t index) const;
    float PointUpperLimit(size_t index) const;

    QSize sizeHint() const override;

signals:
    void SignalPointChangeEvent(DragEventType eventType, size_t pointIndex, vfilter::CurvePoint point);
    void SignalSomethingChangeEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void EmitChange(DragEventType type, size_t index);

    CompositeDrawer m_root;
    HistogramDrawer* m_histogramDrawer;
    GridDrawer* m_gridDrawer;
    CurveDrawer* m_curveDrawer;
    BorderDrawer* m_borderDrawer;
    std::vector<vfilter::CurvePoint> m_points;
    size_t m_draggedPoint = 0;
    bool m_dragging = false;
    const float m_minimumGap = 0.001f;
    double m_grabSquareRadius = 1.0;
};

} // namespace vexawidgets

Q_DECLARE_METATYPE(vfilter::CurvePoint)
