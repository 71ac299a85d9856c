#include "widgets/tone/CurvesWidget.h"

#include "widgets/drawers/CurveDrawer.h"
#include "widgets/drawers/DrawerGeometry.h"
#include "widgets/drawers/ShapeDrawers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vexawidgets {

CurvesWidget::CurvesWidget(QWidget* parent)
    : QWidget(parent)
    , m_histogramDrawer(new HistogramDrawer(&m_root))
    , m_gridDrawer(new GridDrawer(&m_root))
    , m_curveDrawer(new CurveDrawer(&m_root))
    , m_borderDrawer(new BorderDrawer(&m_root))
    , m_points(vfilter::MakeDefaultCurvePoints())
{
    RegisterDragEventType();
    qRegisterMetaType<vfilter::CurvePoint>("vfilter::CurvePoint");
    setAttribute(Qt::WA_MouseTracking, true);
    m_curveDrawer->SetPoints(m_points);
}

void CurvesWidget::SetStyle(const CurvesWidgetStyle& style)
{
    m_histogramDrawer->SetColor(style.histogramColor);
    m_gridDrawer->SetStyle(style.grid);
    m_curveDrawer->SetStyle(style.curve);
    m_borderDrawer->SetStyle(style.border);
    m_grabSquareRadius = 4.0 * style.curve.pointRadius * style.curve.pointRadius;
    update();
}

void CurvesWidget::SetPoints(const std::vector<vfilter::CurvePoint>& points)
{
    m_points = points;
    m_curveDrawer->SetPoints(m_points);
    update();
}

void CurvesWidget::SetHistogram(const std::vector<uint64_t>& bins)
{
    m_histogramDrawer->SetBins(bins);
    const auto range = HistogramDisplayRange(bins);
    m_histogramDrawer->SetRange(range.first, range.second);
    update();
}

float CurvesWidget::PointLowerLimit(size_t index) const
{
    if (m_points.size() < 2 || index == 0 || index >= m_points.size())
        return 0.0f;
    return m_points[index - 1].x + m_minimumGap;
}

float CurvesWidget::PointUpperLimit(size_t index) const
{
    if (m_points.size() < 2 || index + 1 >= m_points.size())
        return 1.0f;
    return m_points[index + 1].x - m_minimumGap;
}

void CurvesWidget::SetPointFromPixel(size_t index, const QPointF& position)
{
    if (index >= m_points.size())
        return;
    vfilter::CurvePoint point = PixelToNormalized(position, width(), height());
    point.x = std::min(PointUpperLimit(index), std::max(PointLowerLimit(index), point.x));
    point.y = std::min(1.0f, std::max(0.0f, point.y));
    m_points[index] = point;
    m_curveDrawer->SetPoints(m_points);
    update();
}

QSize CurvesWidget::sizeHint() const
{
    return QSize(256, 100);
}

void CurvesWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    m_root.Draw(painter, rect());
}

void CurvesWidget::EmitChange(DragEventType type, size_t index)
{
    emit SignalPointChangeEvent(type, index, m_points[index]);
    emit SignalSomethingChangeEvent();
}

void CurvesWidget::mousePressEvent(QMouseEvent* event)
{
    const std::vector<QPointF> pixels = m_curveDrawer->PixelPoints();
    const QPointF position = event->localPos();
    const size_t nearest = NearestPoint(pixels, position);
    if (nearest >= m_points.size() || !IsNearPoint(pixels, position, nearest, m_grabSquareRadius))
        return;
    m_dragging = true;
    m_draggedPoint = nearest;
    EmitChange(Pressed, nearest);
}

void CurvesWidget::mouseMoveEvent(QMouseEvent* event)
{
    const std::vector<QPointF> pixels = m_curveDrawer->PixelPoints();
    const QPointF position = event->localPos();
    if (!pixels.empty()) {
        const size_t nearest = NearestPoint(pixels, position);
        setCursor(IsNearPoint(pixels, position, nearest, m_grabSquareRadius) ? Qt::PointingHandCursor
                                                                              : Qt::ArrowCursor);
    }
    // SetPoints may have shortened the list during the drag.
    if (!m_dragging || m_draggedPoint >= m_points.size())
        return;
    SetPointFromPixel(m_draggedPoint, position);
    EmitChange(Moved, m_draggedPoint);
}

void CurvesWidget::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    if (m_dragging && m_draggedPoint < m_points.size())
        EmitChange(Released, m_draggedPoint);
    m_dragging = false;
    m_draggedPoint = 0;
}

} // namespace vexawidgets
