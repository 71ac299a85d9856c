#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>

// A drag handle: dragging it with the left button moves another widget,
// kept inside the rectangle of a bound widget when one is set. Owns neither.
class DragWidget : public QFrame
{
    Q_OBJECT
public:
    explicit DragWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetDragTarget(QWidget* target) { m_target = target; }
    void SetBoundWidget(QWidget* bound) { m_bound = bound; }
    // With global bounds the bound's rectangle is taken in screen
    // coordinates (for a top-level target), else from (0, 0).
    void SetGlobalBounds(bool global) { m_globalBounds = global; }

    // The position clamped so the target stays inside the bound; a target
    // larger than the bound keeps its right and bottom edges on the bound's.
    static QPoint KeepInside(QPoint position, const QWidget* target, const QWidget* bound, bool global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_bound;
    bool m_globalBounds = true;
    bool m_dragging = false;
    QPoint m_pressOffset;
};
