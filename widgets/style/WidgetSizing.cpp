#include "widgets/style/WidgetSizing.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

void FitTextEditHeight(QTextEdit* edit, int min, int max)
{
    if (!edit)
        return;
    QTextDocument* document = edit->document();
    // adjustSize picks its own text width; the edit's wrapping width is what
    // the height must be measured at.
    const qreal textWidth = document->textWidth();
    document->adjustSize();
    document->setTextWidth(textWidth);
    const int height = std::max(document->size().toSize().height(), min);
    edit->setFixedHeight(std::min(max, height));
}

void FitTextEditToDocument(QTextEdit* edit)
{
    if (!edit)
        return;
    QTextDocument* document = edit->document();
    document->adjustSize();
    const QSize size = document->size().toSize();
    edit->setMinimumSize(size.width(), static_cast<int>(static_cast<float>(size.height()) * 1.2f));
}

void ResetWidgetWidths(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
        widget->setMinimumWidth(0);
        widget->adjustSize();
    }
}

void ForEachWithWidestWidth(const QList<QWidget*>& widgets, int extra,
                            const std::function<void(QWidget*, int)>& operation)
{
    const QWidget* widest = nullptr;
    for (const QWidget* widget : widgets) {
        if (widget && (!widest || widget->width() > widest->width()))
            widest = widget;
    }
    if (!widest || !operation)
        return;
    const int width = widest->width() + extra;
    for (QWidget* widget : widgets) {
        if (widget)
            operation(widget, width);
    }
}

void EqualizeWidths(const QList<QWidget*>& widgets, int extra)
{
    ForEachWithWidestWidth(widgets, extra, [](QWidget* widget, int width) { widget->setFixedWidth(width); });
}

void EqualizeMinimumWidths(const QList<QWidget*>& widgets, int extra)
{
    ForEachWithWidestWidth(widgets, extra, [](QWidget* widget, int width) { widget->setMinimumWidth(width); });
}
