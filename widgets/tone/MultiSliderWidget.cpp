/*
 * Keeps a row of handle values in one integer range, paints them and turns mouse movement into new
 * values. Painting calls LayOut, which stores each handle's track and rectangle, and the mouse
 * code reads that stored geometry, so hits are judged by the last painted layout. Only mouse input
 * emits the change signal; the setters are silent, which lets an owner correct a value from inside
 * its slot without recursion.
 */
#include "widgets/tone/MultiSliderWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vexawidgets {

MultiSliderWidget::MultiSliderWidget(QWidget* parent)
    : QWidget(parent)
{
    RegisterDragEventType();
    // Delivers move events with no button held, which the hover cursor in mouseMoveEvent relies
    // on.
    setAttribute(Qt::WA_MouseTracking, true);
}

MultiSliderWidget::~MultiSliderWidget() = default;

// Changing either bound spreads the handles again and discards their values, so set the range
// before the values. While minimum is not below maximum, the spread is skipped.
void MultiSliderWidget::SetMinimum(int minimum)
{
    m_minimum = minimum;
    SpreadEvenly();
}

void MultiSliderWidget::SetMaximum(int maximum)
{
    m_maximum = maximum;
    SpreadEvenly();
}

void MultiSliderWidget::SetSliderCount(size_t count)
{
    // Both vectors must keep the same length, because one index serves both. Images set earlier
    // are dropped, so SetSliderSvg has to come after this.
    m_sliders.assign(count, Slider{});
    m_renderers.assign(count, nullptr);
    SpreadEvenly();
}

void MultiSliderWidget::SetSliderValue(size_t index, int value)
{
    if (index >= m_sliders.size())
        return;
    m_sliders[index].value = std::min(m_maximum, std::max(m_minimum, value));
    update();
}

// An unknown index gives 0, which can also be a real value; compare with GetSliderCount to tell
// them apart.
int MultiSliderWidget::GetSliderValue(size_t index) const
{
    return index < m_sliders.size() ? m_sliders[index].value : 0;
}

QColor MultiSliderWidget::GetSliderColor(size_t index) const
{
    return index < m_sliders.size() ? m_sliders[index].color : QColor();
}

void MultiSliderWidget::SetSliderSvg(size_t index, const QString& fileName)
{
    if (index >= m_sliders.size())
        return;
    auto renderer = std::make_shared<QSvgRenderer>(fileName);
    if (renderer->isValid())
        m_renderers[index] = std::move(renderer);
    update();
}

QSize MultiSliderWidget::sizeHint() const
{
    return QSize(256, 100);
}

// Three handles on 0..255 get 0, 128 and 255 with matching greys. A single handle sits at the
// minimum, and the loop then has nothing to do.
void MultiSliderWidget::SpreadEvenly()
{
    if (m_minimum >= m_maximum || m_sliders.empty())
        return;
    const size_t count = m_sliders.size();
    m_sliders[0].value = m_minimum;
    m_sliders[0].color = QColor(0, 0, 0);
    if (count >= 2) {
        m_sliders[count - 1].value = m_maximum;
        m_sliders[count - 1].color = QColor(255, 255, 255);
    }
    for (size_t i = 1; i + 1 < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count - 1);
        m_sliders[i].value = static_cast<int>(std::lround((m_maximum - m_minimum) * t + m_minimum));
        const int grey = static_cast<int>(std::lround(255.0 * t));
        m_sliders[i].color = QColor(grey, grey, grey, 255);
    }
    update();
}

// Computes where each handle is drawn. The track is inset by half a handle so that the handle fits
// at both ends. Needs minimum below maximum, which paintEvent checks first, as the range is a
// divisor.
void MultiSliderWidget::LayOut()
{
    const int h = height();
    const QRect area = rect();
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        Slider& slider = m_sliders[i];
        const QSvgRenderer* image = m_renderers[i].get();
        int handleWidth = h;
        if (image) {
            const QRectF box = image->viewBoxF();
            // Keeps the image's proportions at full widget height: a 10 by 20 view box in a widget
            // 20 high gives a width of 10. In a widget 265 wide the track is then 5..260, and
            // value 128 of 0..255 is centred at 133.
            handleWidth = box.height() > 0 ? static_cast<int>(std::lround(h * box.width() / box.height())) : h;
        }
        const int half = std::max(1, handleWidth / 2);
        slider.trackStart = area.left() + half;
        slider.trackEnd = area.width() - half;
        const double t = static_cast<double>(slider.value - m_minimum) / (m_maximum - m_minimum);
        const int centre = static_cast<int>(std::lround(t * (slider.trackEnd - slider.trackStart) + slider.trackStart));
        slider.rect = QRect(centre - half, area.top(), handleWidth, h);
        // The one-pixel outline reaches beyond the right and bottom of the rectangle, so circles
        // are made a pixel smaller to fit.
        if (!image)
            slider.rect.adjust(0, 0, -1, -1);
    }
}

void MultiSliderWidget::paintEvent(QPaintEvent* /*event*/)
{
    if (m_minimum >= m_maximum || m_sliders.empty())
        return;
    LayOut();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Painted in index order, so where handles overlap the higher index lies on top.
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        const Slider& slider = m_sliders[i];
        if (m_renderers[i]) {
            m_renderers[i]->render(&painter, slider.rect);
            continue;
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(slider.color, Qt::SolidPattern));
        painter.drawEllipse(slider.rect);
    }
}

// Inverse of the mapping in LayOut: on a track of 5..260 with range 0..255, x = 133 gives 128, and
// a pointer beyond the track gives the end value. The caller must pass a valid index.
int MultiSliderWidget::MoveSliderTo(size_t index, int x)
{
    Slider& slider = m_sliders[index];
    int value = m_minimum;
    // A track of no length (a widget narrower than its handle) maps every
    // pointer to the minimum.
    if (slider.trackEnd > slider.trackStart) {
        const int clamped = std::min(slider.trackEnd, std::max(slider.trackStart, x));
        const double t = static_cast<double>(clamped - slider.trackStart) / (slider.trackEnd - slider.trackStart);
        value = static_cast<int>(std::lround((m_maximum - m_minimum) * t + m_minimum));
    }
    slider.value = std::min(m_maximum, std::max(m_minimum, value));
    update();
    return slider.value;
}

size_t MultiSliderWidget::NearestSlider(int x) const
{
    size_t nearest = m_sliders.size();
    int best = 0;
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        const int distance = std::abs(m_sliders[i].rect.center().x() - x);
        // The strict comparison lets the lower index win a tie, for example when two handles share
        // a centre.
        if (nearest == m_sliders.size() || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// A press need not hit a handle: the nearest one is grabbed and jumps to the pointer.
void MultiSliderWidget::mousePressEvent(QMouseEvent* event)
{
    const size_t nearest = NearestSlider(event->pos().x());
    if (nearest >= m_sliders.size())
        return;
    m_dragging = true;
    m_draggedSlider = nearest;
    setCursor(Qt::PointingHandCursor);
    const int value = MoveSliderTo(nearest, event->pos().x());
    emit SignalSliderChangeEvent(Pressed, nearest, value);
}

void MultiSliderWidget::mouseMoveEvent(QMouseEvent* event)
{
    const size_t nearest = NearestSlider(event->pos().x());
    if (nearest < m_sliders.size())
        setCursor(m_sliders[nearest].rect.contains(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // SetSliderCount may have shortened the list during the drag.
    if (!m_dragging || m_draggedSlider >= m_sliders.size())
        return;
    // The grabbed index is used, not the nearest one, so passing another handle does not switch
    // the drag.
    const int value = MoveSliderTo(m_draggedSlider, event->pos().x());
    emit SignalSliderChangeEvent(Moved, m_draggedSlider, value);
}

void MultiSliderWidget::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Reports the stored value, not the pointer position, so a correction the owner made during
    // the drag is kept.
    if (m_dragging && m_draggedSlider < m_sliders.size())
        emit SignalSliderChangeEvent(Released, m_draggedSlider, m_sliders[m_draggedSlider].value);
    m_dragging = false;
    m_draggedSlider = 0;
}

} // namespace vexawidgets
