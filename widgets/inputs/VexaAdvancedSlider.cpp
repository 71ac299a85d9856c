#include "widgets/inputs/VexaAdvancedSlider.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
constexpr int kMarkSize = 10;
}

VexaAdvancedSlider::VexaAdvancedSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void VexaAdvancedSlider::SetUpperMark(int value)
{
    if (InRange(value))
        m_upperMark = value;
    if (m_lowerMark == -1 || m_lowerMark >= m_upperMark)
        m_lowerMark = minimum();
    update();
}

void VexaAdvancedSlider::SetLowerMark(int value)
{
    if (InRange(value))
        m_lowerMark = value;
    if (m_upperMark == -1 || m_lowerMark >= m_upperMark)
        m_upperMark = maximum();
    update();
}

void VexaAdvancedSlider::ClearMarks()
{
    m_lowerMark = -1;
    m_upperMark = -1;
    update();
}

float VexaAdvancedSlider::Fraction(int value) const
{
    const int span = maximum() - minimum();
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(value - minimum()) / static_cast<float>(span);
}

void VexaAdvancedSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);

    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);

    QPainter painter(this);
    PaintRange(painter, groove);
    painter.fillRect(handle, Qt::black);
    PaintLowerMark(painter, groove);
    PaintUpperMark(painter, groove);
}

void VexaAdvancedSlider::PaintRange(QPainter& painter, const QRect& groove) const
{
    if (!InRange(m_lowerMark) || !InRange(m_upperMark) || m_lowerMark == m_upperMark)
        return;
    const int x = groove.left() + static_cast<int>(groove.width() * Fraction(m_lowerMark));
    const int width = static_cast<int>(groove.width() * (Fraction(m_upperMark) - Fraction(m_lowerMark)));
    painter.fillRect(QRect(x, groove.top(), width, groove.height()), QColor(130, 130, 130));
}

void VexaAdvancedSlider::PaintLowerMark(QPainter& painter, const QRect& groove) const
{
    if (!InRange(m_lowerMark))
        return;
    const int markX = groove.left() + static_cast<int>(groove.width() * Fraction(m_lowerMark));
    const QRect box(markX - kMarkSize, groove.center().y(), kMarkSize, kMarkSize);
    QPainterPath triangle;
    triangle.moveTo(box.topRight());
    triangle.lineTo(box.bottomRight());
    triangle.lineTo(box.bottomLeft());
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::black);
}

void VexaAdvancedSlider::PaintUpperMark(QPainter& painter, const QRect& groove) const
{
    if (!InRange(m_upperMark))
        return;
    const int markX = groove.left() + static_cast<int>(groove.width() * Fraction(m_upperMark));
    const QRect box(markX, groove.center().y(), kMarkSize, kMarkSize);
    QPainterPath triangle;
    triangle.moveTo(box.topLeft());
    triangle.lineTo(box.bottomLeft());
    triangle.lineTo(box.bottomRight());
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::black);
}
