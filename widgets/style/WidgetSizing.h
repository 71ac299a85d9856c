#pragma once

#include <QList>

#include <functional>

class QTextEdit;
class QWidget;

// Sizing of text areas and rows of widgets. Null pointers are ignored.

// Fixes the edit's height to its document's height (text width kept),
// bounded to min..max.
void FitTextEditHeight(QTextEdit* edit, int min, int max);
// Minimum size of the edit = the adjusted document's size, with 20 % more
// height for the frame and margins.
void FitTextEditToDocument(QTextEdit* edit);
// Lifts width limits (0..16777215) and lets each widget take its natural
// width again, before widths are equalized anew.
void ResetWidgetWidths(const QList<QWidget*>& widgets);
// Every widget gets the fixed (or minimum) width of the widest one plus
// extra. Widths are the widgets' current widths.
void EqualizeWidths(const QList<QWidget*>& widgets, int extra);
void EqualizeMinimumWidths(const QList<QWidget*>& widgets, int extra);
// The shared step: finds the widest widget (the first of equal widths) and
// calls the operation on each widget in list order with that width + extra.
// An empty list does nothing.
void ForEachWithWidestWidth(const QList<QWidget*>& widgets, int extra,
                            const std::function<void(QWidget*, int)>& operation);
