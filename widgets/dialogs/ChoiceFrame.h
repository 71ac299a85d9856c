#pragma once

#include <QString>

class QFrame;
class QPushButton;
class QWidget;

// One choice of a two-way chooser dialog: a frame with the object name, its
// centred text above the button (which the frame takes).
QFrame* MakeChoiceFrame(QWidget* parent, const QString& objectName, const QString& text, QPushButton* button);
