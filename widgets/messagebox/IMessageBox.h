#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

// Message boxes are frameless top-level windows, not tool windows as the
// other dialogs.
inline constexpr Qt::WindowFlags MessageBoxFlags = Qt::Window | Qt::FramelessWindowHint;

// Base of every message box.
class IMessageBox : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit IMessageBox(QWidget* parent);
};
