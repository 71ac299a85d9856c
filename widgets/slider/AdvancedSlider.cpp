#include "widgets/slider/AdvancedSlider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaType>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace vexawidgets {

AdvancedSlider::AdvancedSlider(QWidget* parent)
    : QFrame(parent)
    , m_mainGroove(new Groove(Groove::WholeTrack, 0, 0, this))
{
    m_mainGroove->setObjectName(QStringLiteral("main"));
    // Handle indices travel through queued connections too.
    qRegisterMetaType<size_t>("size_t");
}

size_t AdvancedSlider::AddHandle(const QString& objectName, int anchor)
{
    auto* handle = new Handle(anchor, m_handles.size(), this);
    handle->setObjectName(objectName);
    m_handles.push_back(handle);
    connect(handle, &Handle::SignalGrabChanged, this, &AdvancedSlider::SignalGrabChanged);
    Relayout();
    return handle->index;
}

void AdvancedSlider::AddLowerLimit(size_t handle, size_t other, int offset)
{
    if (handle >= m_handles.size() || other >= m_handles.size() || handle == other)
        return;
    m_handles[handle]->lowerLimits.emplace_back(other, offset);
}

void AdvancedSlider::AddUpperLimit(size_t handle, size_t other, int offset)
{
    if (handle >= m_handles.size() || other >= m_handles.size() || handle == other)
        return;
    m_handles[handle]->upperLimits.emplace_back(other, offset);
}

size_t AdvancedSlider::AddGroove(int kind, size_t handleA, size_t handleB, const QString& objectName)
{
    auto* groove = new Groove(kind, handleA, handleB, this);
    groove->setObjectName(objectName);
    m_grooves.push_back(groove);
    // Extra grooves sit below the handles, the main groove below them all.
    groove->lower();
    m_mainGroove->lower();
    Relayout();
    return m_grooves.size() - 1;
}

size_t AdvancedSlider::AddGrooveBetween(size_t handleA, size_t handleB, const QString& objectName)
{
    return AddGroove(Groove::BetweenHandles, handleA, handleB, objectName);
}

size_t AdvancedSlider::AddGrooveFromHandle(size_t handleA, const QString& objectName)
{
    return AddGroove(Groove::HandleToTrackEnd, handleA, 0, objectName);
}

size_t AdvancedSlider::AddGrooveToHandle(size_t handleB, const QString& objectName)
{
    return AddGroove(Groove::TrackStartToHandle, 0, handleB, objectName);
}

void AdvancedSlider::SetMinimum(int value)
{
    m_minimum = value;
    Relayout();
}

void AdvancedSlider::SetMaximum(int value)
{
    m_maximum = value;
    Relayout();
}

void AdvancedSlider::SetLeftMargin(int pixels)
{
    m_leftMargin = pixels;
    Relayout();
}

void AdvancedSlider::SetRightMargin(int pixels)
{
    m_rightMargin = pixels;
    Relayout();
}

int AdvancedSlider::ClampAndLimit(const Handle& handle, int value) const
{
    // The range comes first, so a limit may take a value outside it.
    int result = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    for (const auto& [other, offset] : handle.lowerLimits)
        result = std::max(result, m_handles[other]->value + offset);
    for (const auto& [other, offset] : handle.upperLimits)
        result = std::min(result, m_handles[other]->value + offset);
    return result;
}

void AdvancedSlider::SetHandleValue(size_t handle, int value)
{
    if (handle >= m_handles.size())
        return;
    m_handles[handle]->value = ClampAndLimit(*m_handles[handle], value);
    Relayout();
}

int AdvancedSlider::HandleValue(size_t handle) const
{
    return handle < m_handles.size() ? m_handles[handle]->value : 0;
}

void AdvancedSlider::SetHandleVisible(size_t handle, bool visible)
{
    if (handle >= m_handles.size())
        return;
    m_handles[handle]->setVisible(visible);
    Relayout();
}

void AdvancedSlider::SetGrooveVisible(size_t groove, bool visible)
{
    if (groove >= m_grooves.size())
        return;
    m_grooves[groove]->setVisible(visible);
    Relayout();
}

void AdvancedSlider::FocusHandle(size_t handle)
{
    if (handle >= m_handles.size())
        return;
    m_currentHandle = m_handles[handle];
    m_currentHandle->setFocus(Qt::OtherFocusReason);
}

Handle* AdvancedSlider::GetHandle(size_t handle) const
{
    return handle < m_handles.size() ? m_handles[handle] : nullptr;
}

Groove* AdvancedSlider::GetGroove(size_t groove) const
{
    return groove < m_grooves.size() ? m_grooves[groove] : nullptr;
}

bool AdvancedSlider::IsHandleVisible(size_t handle) const
{
    return handle < m_handles.size() && !m_handles[handle]->isHidden();
}

bool AdvancedSlider::IsGrooveVisible(size_t groove) const
{
    return groove < m_grooves.size() && !m_grooves[groove]->isHidden();
}

bool AdvancedSlider::IsAnyGrooveHovered() const
{
    if (m_mainGroove->hovered)
        return true;
    return std::any_of(m_grooves.begin(), m_grooves.end(), [](const Groove* groove) { return groove->hovered; });
}

Handle* AdvancedSlider::FirstGrabbedHandle() const
{
    for (Handle* handle : m_handles)
        if (handle->grabbed)
            return handle;
    return nullptr;
}

int AdvancedSlider::TrackLength() const
{
    return width() - m_leftMargin - m_rightMargin;
}

int AdvancedSlider::OffsetOfValue(int value) const
{
    return QStyle::sliderPositionFromValue(m_minimum, m_maximum, value, std::max(0, TrackLength()));
}

int AdvancedSlider::ValueAtPosition(int x) const
{
    return QStyle::sliderValueFromPosition(m_minimum, m_maximum, x - m_leftMargin, std::max(0, TrackLength()));
}

int AdvancedSlider::HandlePosition(size_t handle) const
{
    return handle < m_handles.size() ? m_leftMargin + OffsetOfValue(m_handles[handle]->value) : 0;
}

void AdvancedSlider::SetValueByUser(Handle* handle, int value)
{
    handle->value = ClampAndLimit(*handle, value);
    Relayout();
    emit SignalValueChangedByUser(handle->index, handle->value);
}

Handle* AdvancedSlider::FocusedHandle() const
{
    QWidget* focus = QApplication::focusWidget();
    for (Handle* handle : m_handles)
        if (handle == focus)
            return handle;
    return nullptr;
}

void AdvancedSlider::Relayout()
{
    const int h = height();
    const int length = std::max(0, TrackLength());
    const int trackStart = m_leftMargin;
    const int grooveY = h / 2 - m_mainGroove->height() / 2;
    m_mainGroove->move(trackStart, grooveY);
    m_mainGroove->setFixedWidth(length);

    for (Groove* groove : m_grooves) {
        const int y = h / 2 - groove->height() / 2;
        const bool needsA = groove->kind == Groove::HandleToTrackEnd || groove->kind == Groove::BetweenHandles;
        const bool needsB = groove->kind == Groove::TrackStartToHandle || groove->kind == Groove::BetweenHandles;
        if ((needsA && groove->handleA >= m_handles.size()) || (needsB && groove->handleB >= m_handles.size()))
            continue;
        const int offsetA = needsA ? OffsetOfValue(m_handles[groove->handleA]->value) : 0;
        const int offsetB = needsB ? OffsetOfValue(m_handles[groove->handleB]->value) : 0;
        switch (groove->kind) {
        case Groove::TrackStartToHandle:
            groove->setGeometry(trackStart, y, offsetB, groove->height());
            break;
        case Groove::HandleToTrackEnd:
            groove->setGeometry(trackStart + offsetA, y, length - offsetA, groove->height());
            break;
        case Groove::BetweenHandles:
            groove->setGeometry(trackStart + offsetA, y, offsetB - offsetA, groove->height());
            break;
        default:
            groove->setGeometry(trackStart, y, length, groove->height());
            break;
        }
    }

    for (Handle* handle : m_handles) {
        int x = trackStart + OffsetOfValue(handle->value);
        if (handle->anchor == Handle::LeftOfPosition)
            x -= handle->width();
        else if (handle->anchor == Handle::CentredOnPosition)
            x -= handle->width() / 2;
        handle->move(x, h / 2 - handle->height() / 2);
    }
}

void AdvancedSlider::mousePressEvent(QMouseEvent* event)
{
    if (m_currentHandle && m_currentHandle->grabbed) {
        m_draggedHandle = m_currentHandle;
    } else if (m_currentHandle && IsAnyGrooveHovered()) {
        m_draggedHandle = m_currentHandle;
        m_draggedHandle->SetGrabbed(true);
        m_draggedHandle->setFocus(Qt::MouseFocusReason);
        SetValueByUser(m_draggedHandle, ValueAtPosition(event->pos().x()));
    } else {
        m_draggedHandle = FirstGrabbedHandle();
    }
    event->accept();
}

void AdvancedSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_draggedHandle && m_draggedHandle->grabbed)
        SetValueByUser(m_draggedHandle, ValueAtPosition(event->pos().x()));
    event->accept();
}

void AdvancedSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_draggedHandle && m_draggedHandle->grabbed)
        m_draggedHandle->SetGrabbed(false);
    m_draggedHandle = nullptr;
    event->accept();
}

void AdvancedSlider::keyPressEvent(QKeyEvent* event)
{
    Handle* handle = FocusedHandle();
    if (!handle)
        return;
    switch (event->key()) {
    case Qt::Key_Home:
        SetValueByUser(handle, m_minimum);
        break;
    case Qt::Key_End:
        SetValueByUser(handle, m_maximum);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        SetValueByUser(handle, handle->value - m_singleStep);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        SetValueByUser(handle, handle->value + m_singleStep);
        break;
    case Qt::Key_PageUp:
        SetValueByUser(handle, handle->value - m_pageStep);
        break;
    case Qt::Key_PageDown:
        SetValueByUser(handle, handle->value + m_pageStep);
        break;
    default:
        break;
    }
    // Keys stop here, handled or not.
    event->accept();
}

void AdvancedSlider::wheelEvent(QWheelEvent* event)
{
    Handle* handle = FocusedHandle();
    if (handle) {
        const QPoint delta = event->angleDelta();
        const int step = delta.x() + delta.y() < 0 ? m_wheelStep : -m_wheelStep;
        SetValueByUser(handle, handle->value + step);
    }
    event->accept();
}

void AdvancedSlider::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Relayout();
}

} // namespace vexawidgets
