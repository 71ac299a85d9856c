/*
 * Three drawers for a border, a grid and a histogram. Their setters only store pen, brush and
 * data, and the next Draw uses them. A histogram needs both its bins and a range whose maximum
 * exceeds its minimum, such as the one HistogramDisplayRange computes; otherwise it paints
 * nothing.
 */
#include "widgets/drawers/ShapeDrawers.h"

#include <QLineF>
#include <QPainter>
#include <QRectF>

namespace vexawidgets {

BorderDrawer::BorderDrawer(QObject* parent)
    : AbstractDrawer(parent)
{
    // Keeps the corners square; the default bevel join would cut them off on a wide pen.
    m_pen.setJoinStyle(Qt::MiterJoin);
}

void BorderDrawer::SetStyle(const BorderStyle& style)
{
    m_pen.setColor(style.color);
    m_pen.setWidth(style.width);
}

void BorderDrawer::Draw(QPainter& painter, const QRect& area)
{
    painter.save();
    // In an area covering pixels 0 to 99, width 3 gives a = 1 and b = -2: the outline runs from 1
    // to 98 and the pen covers 0 to 2 and 97 to 99.
    const int width = m_pen.width();
    const int a = width / 2;
    // A rectangle's outline straddles its edge: shift it so the whole pen
    // lies inside the area.
    const int b = (width % 2 != 0) ? a - width : -a;
    painter.setPen(m_pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(a, a, b, b));
    painter.restore();
}

GridDrawer::GridDrawer(QObject* parent)
    : AbstractDrawer(parent)
{
}

void GridDrawer::SetStyle(const GridStyle& style)
{
    m_pen.setColor(style.color);
    m_pen.setWidth(style.width);
    m_rows = style.rows;
    m_columns = style.columns;
}

void GridDrawer::Draw(QPainter& painter, const QRect& area)
{
    if (m_rows < 2 && m_columns < 2)
        return;
    painter.save();
    painter.setPen(m_pen);
    if (m_rows > 1) {
        const float step = static_cast<float>(area.height()) / static_cast<float>(m_rows);
        float y = static_cast<float>(area.top()) + step;
        for (int i = 1; i < m_rows; ++i, y += step)
            painter.drawLine(QLineF(area.left(), y, area.right(), y));
    }
    if (m_columns > 1) {
        const float step = static_cast<float>(area.width()) / static_cast<float>(m_columns);
        float x = static_cast<float>(area.left()) + step;
        for (int j = 1; j < m_columns; ++j, x += step)
            painter.drawLine(QLineF(x, area.top(), x, area.bottom()));
    }
    painter.restore();
}

HistogramDrawer::HistogramDrawer(QObject* parent)
    : AbstractDrawer(parent)
    , m_brush(Qt::SolidPattern)
{
}

void HistogramDrawer::SetBins(const std::vector<uint64_t>& bins)
{
    if (&bins != &m_bins)
        m_bins = bins;
}

void HistogramDrawer::SetRange(uint64_t minimum, uint64_t maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void HistogramDrawer::SetColor(const QColor& color)
{
    m_brush.setColor(color);
}

void HistogramDrawer::Draw(QPainter& painter, const QRect& area)
{
    // Past this test the maximum is above 0, so the division by it below is valid.
    if (m_minimum >= m_maximum || m_bins.empty())
        return;
    painter.save();
    const size_t count = m_bins.size();
    const double binWidth = static_cast<double>(area.width()) / static_cast<double>(count);
    const double bottom = area.top() + area.height() - 1;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t value = m_bins[i];
        if (value <= m_minimum)
            continue;
        const double x0 = area.left() + static_cast<double>(i) * binWidth;
        // The last bar ends on the last pixel column instead of one past it.
        const double x1 = (i + 1 == count) ? area.left() + area.width() - 1 : x0 + binWidth;
        double top = area.top();
        // The minimum only hides bars and is not subtracted from the height. With a maximum of 400
        // and a height of 101, a value of 100 starts 75 pixels below the top; values from 400 up
        // fill the whole height.
        if (value < m_maximum)
            top += (1.0 - static_cast<double>(value) / static_cast<double>(m_maximum)) * (area.height() - 1);
        painter.fillRect(QRectF(QPointF(x0, top), QPointF(x1, bottom)), m_brush);
    }
    painter.restore();
}

} // namespace vexawidgets
