#include "widgets/style/WidgetAlignment.h"

#include <QWidget>

#include <algorithm>

void AlignWidths(const QList<QWidget*>& widgets, int margin)
{
    if (widgets.isEmpty())
        return;
    int widest = 0;
    // The size hint, not the current width: before the first show a child
    // still has its default width, whatever its text needs.
    for (QWidget* widget : widgets)
        widest = std::max(widest, widget->sizeHint().width());
    for (QWidget* widget : widgets)
        widget->setFixedWidth(widest + margin);
}

void ReleaseFixedWidths(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
        widget->setMinimumWidth(0);
        widget->adjustSize();
    }
}
