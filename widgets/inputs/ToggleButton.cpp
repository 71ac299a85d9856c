#include "widgets/inputs/ToggleButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

constexpr int kTickMs = 10;

QColor Darkened(const QColor& color)
{
    return QColor(static_cast<int>(color.red() * 0.8), static_cast<int>(color.green() * 0.8),
                  static_cast<int>(color.blue() * 0.8));
}

} // namespace

ToggleButton::ToggleButton(QWidget* parent)
    : QAbstractButton(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ToggleButton::Timercall);
    setCheckable(true);
    m_knobX = UncheckedEndX();
}

void ToggleButton::SetChecked(bool checked)
{
    setChecked(checked);
    PlaceKnobAtEnd();
    update();
}

void ToggleButton::SetKnobDiameter(short diameter)
{
    m_knobDiameter = diameter;
    m_cornerRadius = static_cast<float>(diameter) / 3.0f;
}

QSize ToggleButton::sizeHint() const
{
    return QSize(m_trackWidth + 2 * m_margin, m_knobDiameter + 2 * m_margin);
}

QSize ToggleButton::minimumSizeHint() const
{
    return sizeHint();
}

short ToggleButton::CheckedEndX() const
{
    return static_cast<short>(width() - m_knobDiameter / 2 - m_margin);
}

short ToggleButton::UncheckedEndX() const
{
    return static_cast<short>(m_margin + m_knobDiameter / 2);
}

void ToggleButton::PlaceKnobAtEnd()
{
    m_knobX = isChecked() ? CheckedEndX() : UncheckedEndX();
    m_knobY = static_cast<short>(height() / 2);
}

void ToggleButton::Timercall()
{
    if (isChecked()) {
        m_knobX = static_cast<short>(m_knobX + m_step);
        if (m_knobX >= CheckedEndX()) {
            m_knobX = CheckedEndX();
            m_timer.stop();
        }
    } else {
        m_knobX = static_cast<short>(m_knobX - m_step);
        if (m_knobX <= UncheckedEndX()) {
            m_knobX = UncheckedEndX();
            m_timer.stop();
        }
    }
    update();
}

void ToggleButton::resizeEvent(QResizeEvent* event)
{
    PlaceKnobAtEnd();
    QAbstractButton::resizeEvent(event);
}

void ToggleButton::enterEvent(QEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::enterEvent(event);
}

void ToggleButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    update();
    m_timer.start(kTickMs);
    emit SignalToggled();
}

void ToggleButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    update();
    m_timer.start(kTickMs);
}

void ToggleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath track;
    track.addRoundedRect(QRectF(m_margin, (height() - m_trackHeight) / 2, m_trackWidth, m_trackHeight),
                         m_cornerRadius, m_cornerRadius);
    track = track.simplified();

    const QPointF centre(m_knobX, m_knobY);
    const double radius = m_knobDiameter / 2.0;
    QPainterPath knob;
    knob.addEllipse(QRectF(centre.x() - radius, centre.y() - radius, m_knobDiameter, m_knobDiameter));
    knob = knob.simplified();

    if (isEnabled()) {
        const bool on = isChecked();
        const QColor knobColor = on ? m_knobOnColor : m_knobOffColor;
        QPainterPath shadow;
        shadow.addEllipse(QRectF(centre.x() - radius - 0.5, centre.y() - radius - 0.5,
                                 m_knobDiameter + 1, m_knobDiameter + 1));
        painter.fillPath(shadow.simplified(), Darkened(knobColor));
        painter.fillPath(track, on ? m_trackOnColor : m_trackOffColor);
        painter.setOpacity(1.0);
        painter.fillPath(knob, knobColor);
    } else {
        painter.setOpacity(0.12);
        painter.fillPath(track, m_trackOnColor);
        painter.setOpacity(1.0);
        painter.fillPath(knob, m_knobOnColor);
    }
}
