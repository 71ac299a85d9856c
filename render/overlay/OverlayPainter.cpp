/*
 * Draws shapes and text over the viewport of a target view, from settings that the setters store
 * and a scheduler task reads back on each paint pass. Start registers the task, whose callback
 * ends in Paint; Paint turns the view's position and size into a Viewport and gives it to one
 * helper per kind of content. Later helpers draw over earlier ones, so the rectangles lie at the
 * bottom and the grid on top. The setters only change members and do not ask for a new frame.
 */
#include "render/overlay/OverlayPainter.h"

#include "render/core/IRenderManager.h"
#include "render/multiview/View.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace VexaRender {

OverlayPainter::OverlayPainter(IRenderManager* manager)
    : m_manager(manager)
    , m_userData(std::make_shared<TaskUserData>())
{
    m_userData->owner = this;
}

OverlayPainter::~OverlayPainter()
{
    // The task captures this, so it must leave the scheduler before the members are destroyed.
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (m_task && scheduler)
        scheduler->RemovePaintTask(m_task);
}

void OverlayPainter::Start()
{
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    // A second call stops here, so one painter never has two tasks. Without a scheduler m_task
    // stays null and a later call can try again.
    if (m_task || !scheduler)
        return;
    m_task = scheduler->AddPaintTask(
        [this](float, const QRect&, IRenderManager*, QPainter* painter, std::weak_ptr<TaskUserData> data) {
            // The scheduler holds only a weak pointer to m_userData; once that has expired, the
            // captured this must not be used.
            if (painter && data.lock())
                Paint(*painter);
        },
        m_userData);
}

void OverlayPainter::Clear()
{
    // Indices into the old rectangles lose their meaning here: SetRect(0, ...) does nothing until
    // a rectangle is added again.
    m_rects.clear();
    m_labels.clear();
    m_messageShown = false;
    m_cornerShown = false;
    m_gridShown = false;
}

void OverlayPainter::SetRect(int index, float x, float y, float width, float height, float penWidth)
{
    if (index < 0 || static_cast<size_t>(index) >= m_rects.size())
        return;
    OverlayRect& rect = m_rects[static_cast<size_t>(index)];
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    rect.penWidth = penWidth;
}

void OverlayPainter::SetRectColor(int index, const QColor& colour)
{
    if (index >= 0 && static_cast<size_t>(index) < m_rects.size())
        m_rects[static_cast<size_t>(index)].colour = colour;
}

void OverlayPainter::SetRectVisible(int index, bool visible)
{
    if (index >= 0 && static_cast<size_t>(index) < m_rects.size())
        m_rects[static_cast<size_t>(index)].visible = visible;
}

void OverlayPainter::SetText(const OverlayLabel& label, bool background)
{
    // HideText keeps the text, but only this call turns the message on again, so the caller passes
    // the text anew.
    m_messageText = label.text;
    m_messageFont = label.font;
    m_messageColor = label.colour;
    m_messageBackground = background;
    m_messageShown = true;
}

void OverlayPainter::SetCornerText(const OverlayLabel& label)
{
    m_cornerText = label.text;
    m_cornerFont = label.font;
    m_cornerColor = label.colour;
    m_cornerShown = true;
}

void OverlayPainter::SetGrid(int columns, int rows, float penWidth, const QColor& colour, bool border)
{
    // Leaves m_gridShown alone, so a new grid stays hidden until ShowGrid.
    m_gridColumns = columns;
    m_gridRows = rows;
    m_gridBorder = border;
    // The cast drops the fraction: 2.7 becomes 2, and a width below 1 becomes 0, which Qt draws as
    // a one-pixel line.
    m_gridPen = QPen(QBrush(colour, Qt::SolidPattern), static_cast<int>(penWidth), Qt::SolidLine, Qt::SquareCap,
                     Qt::BevelJoin);
}

void OverlayPainter::Paint(QPainter& painter)
{
    // The shared pointer keeps the view alive for the whole pass. A view that is gone or was never
    // set paints nothing.
    const std::shared_ptr<IView> view = m_view.lock();
    if (!view)
        return;
    const Viewport v{view->GetX(), view->GetTop(), view->GetWidth(), view->GetHeight()};
    // Each helper changes the pen, brush or font; the save and restore pairs keep that from the
    // next helper and from other tasks using this painter.
    painter.save();
    PaintRects(painter, v);
    painter.restore();
    painter.save();
    PaintLabels(painter, v);
    painter.restore();
    painter.save();
    PaintCornerText(painter, v);
    painter.restore();
    painter.save();
    PaintMessage(painter, v);
    painter.restore();
    painter.save();
    PaintGrid(painter, v);
    painter.restore();
}

void OverlayPainter::PaintRects(QPainter& painter, const Viewport& v) const
{
    for (const OverlayRect& rect : m_rects) {
        if (!rect.visible)
            continue;
        QPen pen(rect.colour);
        pen.setWidthF(rect.penWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // With a viewport at x 100 and 800 wide, x 0.25 and width 0.5 give a left edge of 300 and
        // a width of 400. Fractions of a pixel are cut off.
        painter.drawRect(QRect(static_cast<int>(float(v.w) * rect.x + float(v.x)),
                               static_cast<int>(float(v.h) * rect.y + float(v.y)),
                               static_cast<int>(float(v.w) * rect.width), static_cast<int>(float(v.h) * rect.height)));
    }
}

void OverlayPainter::PaintLabels(QPainter& painter, const Viewport& v) const
{
    if (m_labels.empty())
        return;
    // The first pass only measures, because all labels share one left edge set by the widest of
    // them.
    int widest = 0, widestAverage = 0;
    for (const OverlayLabel& label : m_labels) {
        const QFontMetrics metrics(label.font);
        widest = std::max(widest, metrics.boundingRect(label.text).width());
        widestAverage = std::max(widestAverage, metrics.averageCharWidth());
    }
    // For a viewport at 0, 800 wide, a widest label of 120 and an average character of 7, left is
    // 673.
    const int left = v.x + v.w - widestAverage - widest;
    // The column starts one line of the first label's font below the top edge; front() relies on
    // the early return for an empty list.
    int top = v.y + QFontMetrics(m_labels.front().font).height();
    for (const OverlayLabel& label : m_labels) {
        const QFontMetrics metrics(label.font);
        const QRect bounds = metrics.boundingRect(label.text);
        painter.setFont(label.font);
        painter.setPen(label.colour);
        painter.drawText(QRect(left - 1, top, bounds.width(), bounds.height()), Qt::AlignLeft, label.text);
        // Each label moves on by its own font's height, so labels of mixed sizes do not overlap.
        top += metrics.height();
    }
}

void OverlayPainter::PaintCornerText(QPainter& painter, const Viewport& v) const
{
    if (!m_cornerShown)
        return;
    const QFontMetrics metrics(m_cornerFont);
    const QRect bounds = metrics.boundingRect(m_cornerText);
    // Texts narrower than eight average characters all start at the same x, so a short, changing
    // text does not shift sideways.
    const int boxWidth = std::max(bounds.width(), 8 * metrics.averageCharWidth());
    painter.setFont(m_cornerFont);
    painter.setPen(m_cornerColor);
    // The box is two text heights tall and the text sits at its top, which leaves one text height
    // free below it.
    painter.drawText(QRect(v.x + v.w - boxWidth - 1, v.y + v.h - 2 * bounds.height() - 1, boxWidth,
                           2 * bounds.height()),
                     Qt::AlignLeft, m_cornerText);
}

void OverlayPainter::PaintMessage(QPainter& painter, const Viewport& v) const
{
    if (!m_messageShown)
        return;
    const QFontMetrics metrics(m_messageFont);
    const int fontHeight = metrics.height();
    const int average = metrics.averageCharWidth();
    // Only the left edge, width and height of this centred rectangle are used; the vertical place
    // is counted from the top of the viewport.
    const QRect text = metrics.boundingRect(QRect(v.x, v.y, v.w, v.h), Qt::AlignCenter, m_messageText);
    // The box reaches two average characters past the text on both sides. With a font height and
    // text height of 18 it runs from 18 to 72 below the viewport's top.
    if (m_messageBackground)
        painter.fillRect(QRect(text.left() - 2 * average, v.y + fontHeight, text.width() + 4 * average,
                               2 * fontHeight + text.height()),
                         MessageBackground());
    painter.setFont(m_messageFont);
    painter.setPen(m_messageColor);
    painter.drawText(QRect(v.x, v.y + metrics.descent() + 2 * fontHeight - fontHeight / 3, v.w, v.h), Qt::AlignHCenter,
                     m_messageText);
}

void OverlayPainter::PaintGrid(QPainter& painter, const Viewport& v) const
{
    if (!m_gridShown)
        return;
    painter.setPen(m_gridPen);
    // The count is of lines, not cells: 3 columns in a width of 800 give a step of 200 and lines
    // at 200, 400 and 600. The division drops the remainder, so the last cell takes the spare
    // pixels. The test also keeps a count of -1 from making the divisor zero.
    if (m_gridColumns > 0) {
        const int step = v.w / (m_gridColumns + 1);
        for (int k = 1; k <= m_gridColumns; ++k)
            painter.drawLine(v.x + k * step, v.y, v.x + k * step, v.y + v.h);
    }
    if (m_gridRows > 0) {
        const int step = v.h / (m_gridRows + 1);
        for (int k = 1; k <= m_gridRows; ++k)
            painter.drawLine(v.x, v.y + k * step, v.x + v.w, v.y + k * step);
    }
    if (m_gridBorder) {
        painter.drawLine(v.x, v.y, v.x + v.w, v.y);
        painter.drawLine(v.x, v.y + v.h, v.x + v.w, v.y + v.h);
        painter.drawLine(v.x, v.y, v.x, v.y + v.h);
        painter.drawLine(v.x + v.w, v.y, v.x + v.w, v.y + v.h);
    }
}

} // namespace VexaRender
