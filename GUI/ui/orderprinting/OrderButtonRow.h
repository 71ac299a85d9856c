#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace orderform {

// The row under an order dialog: a spacer, then the dialog's own action and
// Cancel. The stretches give the spacer and each button their share of the
// row; Cancel is never the default, so Return never cancels an order.
struct ButtonRow
{
    QFrame* frame = nullptr;
    QHBoxLayout* layout = nullptr;
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
};

ButtonRow NewButtonRow(QWidget* parent, const char* styleSheet, const char* actionName, int spacerStretch,
                       int buttonStretch);

} // namespace orderform
