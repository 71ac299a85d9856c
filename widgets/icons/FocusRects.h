#pragma once

class QWidget;

// Turns the focus-rectangle attribute (Qt::WA_MacShowFocusRect) off on the
// widget and on every widget below it. A null widget is ignored.
void DisableFocusRects(QWidget* widget);
// The same on the one widget only.
void DisableFocusRect(QWidget* widget);
