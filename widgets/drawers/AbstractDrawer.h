#pragma once

#include <QObject>

class QPainter;
class QRect;

namespace vexawidgets {

// A painter object: one kind of picture drawn into an area. Owners stack
// drawers as QObject children of a CompositeDrawer, which paints them in
// child order. GUI thread only.
class AbstractDrawer : public QObject
{
    Q_OBJECT
public:
    explicit AbstractDrawer(QObject* parent = nullptr);

    bool IsEnabled() const { return m_enabled; }
    // A composite skips a disabled child.
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Implementations save and restore the painter around their painting.
    virtual void Draw(QPainter& painter, const QRect& area) = 0;

private:
    bool m_enabled = true;
};

// Paints its enabled drawer children in order; other children are skipped.
class CompositeDrawer : public AbstractDrawer
{
    Q_OBJECT
public:
    explicit CompositeDrawer(QObject* parent = nullptr);

    // Makes the drawer a child unless it is one; a null drawer is ignored.
    void Add(AbstractDrawer* drawer);
    void Draw(QPainter& painter, const QRect& area) override;
};

} // namespace vexawidgets
