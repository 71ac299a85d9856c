#pragma once

#include <QList>

class QWidget;

// Column alignment of widgets that sit in separate layouts (rows of a
// screen, button-and-label pairs): every member gets the widest member's
// width plus the margin as its fixed width; an empty list is left alone.
void AlignWidths(const QList<QWidget*>& widgets, int margin);
// Undoes AlignWidths before the texts change (a language switch), so that
// the next alignment measures the new texts.
void ReleaseFixedWidths(const QList<QWidget*>& widgets);
