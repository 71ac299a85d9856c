/*
 * Paints a tone curve as short line segments and its control points as circles on top. The setters
 * only store values, so the owner has to trigger a repaint. Each Draw also rebuilds the positions
 * that PixelPoints returns: before the first Draw they are empty, and after SetPoints they stay
 * the old ones until the next Draw.
 */
#include "widgets/drawers/CurveDrawer.h"

#include "widgets/drawers/DrawerGeometry.h"

#include <QLineF>
#include <QPainter>

namespace vexawidgets {

CurveDrawer::CurveDrawer(QObject* parent)
    : AbstractDrawer(parent)
    , m_brush(Qt::white, Qt::SolidPattern)
    , m_points(vfilter::MakeDefaultCurvePoints())
{
    m_pen.setWidth(2);
}

void CurveDrawer::SetPoints(const std::vector<vfilter::CurvePoint>& points)
{
    m_points = points;
}

void CurveDrawer::SetStyle(const CurveStyle& style)
{
    m_pen.setColor(style.lineColor);
    m_pen.setWidthF(style.lineWidth);
    m_brush.setColor(style.pointColor);
    m_pointRadius = style.pointRadius;
}

void CurveDrawer::Draw(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_pen);
    painter.setBrush(m_brush);

    const int left = area.left();
    const int right = area.right();
    const float span = static_cast<float>(right - left);
    const float rows = static_cast<float>(area.height() - 1);
    // One segment per pixel step. With left 0 and right 100, x = 25 joins the curve at 0.25 and
    // 0.26. An area one pixel wide skips the loop, so the zero span is never divided by.
    for (int x = left; x < right; ++x) {
        const float t0 = static_cast<float>(x - left) / span;
        const float t1 = static_cast<float>(x + 1 - left) / span;
        const float c0 = vfilter::EvaluateCurve(m_points, t0);
        const float c1 = vfilter::EvaluateCurve(m_points, t1);
        painter.drawLine(QLineF(x, (1.0f - c0) * rows, x + 1, (1.0f - c1) * rows));
    }

    m_pixelPoints.clear();
    m_pixelPoints.reserve(m_points.size());
    for (const vfilter::CurvePoint& point : m_points)
        m_pixelPoints.push_back(NormalizedToPixel(point, area.width(), area.height()));
    for (const QPointF& centre : m_pixelPoints)
        painter.drawEllipse(centre, m_pointRadius, m_pointRadius);
    painter.restore();
}

} // namespace vexawidgets
