/*
 * Shows a failed validation by adding a red-border rule to a widget's own style sheet, and takes
 * it out again by exact text match.
 */
#include "widgets/style/InvalidMark.h"

#include <QWidget>

QString ErrorBorderStyleSheet(const QString& objectName)
{
    return QStringLiteral(" \nQWidget#") + objectName +
           QStringLiteral("{border-color: red; border-style: solid; border-width: 1px;}");
}

void MarkInvalid(QWidget* widget)
{
    if (!widget)
        return;
    // The rule is built from the current object name, so that name must stay the same between
    // marking and clearing.
    const QString mark = ErrorBorderStyleSheet(widget->objectName());
    const QString sheet = widget->styleSheet();
    if (!sheet.contains(mark, Qt::CaseSensitive))
        widget->setStyleSheet(sheet + mark);
}

void ClearInvalidMark(QWidget* widget)
{
    if (!widget)
        return;
    const QString sheet = widget->styleSheet();
    QString cleared = sheet;
    cleared.remove(ErrorBorderStyleSheet(widget->objectName()), Qt::CaseSensitive);
    // Setting a sheet makes Qt restyle the widget, so an unmarked one is left alone.
    if (cleared != sheet)
        widget->setStyleSheet(cleared);
}
