#pragma once

class QWidget;

// Resizes a dialog's content widget to its size hint, kept within the
// primary screen's available area.
void FitWidgetToContent(QWidget* content);
