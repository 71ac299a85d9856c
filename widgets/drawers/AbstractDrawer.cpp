/*
 * Paints a stack of drawers in child order, so a later one covers an earlier one. The stack owns
 * its drawers through QObject parenting, and being a drawer itself it can be nested.
 */
#include "widgets/drawers/AbstractDrawer.h"

#include <QPainter>

namespace vexawidgets {

AbstractDrawer::AbstractDrawer(QObject* parent)
    : QObject(parent)
{
}

CompositeDrawer::CompositeDrawer(QObject* parent)
    : AbstractDrawer(parent)
{
}

void CompositeDrawer::Add(AbstractDrawer* drawer)
{
    if (drawer && drawer->parent() != this)
        drawer->setParent(this);
}

void CompositeDrawer::Draw(QPainter& painter, const QRect& area)
{
    for (QObject* child : children()) {
        auto* drawer = qobject_cast<AbstractDrawer*>(child);
        if (drawer && drawer->IsEnabled())
            drawer->Draw(painter, area);
    }
}

} // namespace vexawidgets
