/*
 * Resizes a widget to its hint, capped at the primary screen; without a screen the hint is used
 * uncapped.
 */
#include "widgets/dialogs/FitWidgetToContent.h"

#include "widgets/dialogs/ScreenGeometry.h"

#include <QWidget>

void FitWidgetToContent(QWidget* content)
{
    if (!content)
        return;
    const QRect area = PrimaryScreenArea();
    QSize size = content->sizeHint();
    if (area.isValid())
        size = size.boundedTo(area.size());
    content->resize(size);
}
