#include "widgets/icons/FocusRects.h"

#include <QWidget>

void DisableFocusRect(QWidget* widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void DisableFocusRects(QWidget* widget)
{
    if (!widget)
        return;
    DisableFocusRect(widget);
    for (QWidget* child : widget->findChildren<QWidget*>())
        DisableFocusRect(child);
}
