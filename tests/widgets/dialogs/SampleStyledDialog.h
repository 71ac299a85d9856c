#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QFrame;
class QLabel;
class QPushButton;
class QSlider;

// A small dialog built as the program's dialogs are: a form whose top widget
// is handed to SetContent, styled in ApplyStyle with the library's appliers.
class SampleStyledDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    SampleStyledDialog();

    void ApplyStyle() override;

    int applyStyleCalls = 0;
    QFrame* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* body = nullptr;
    QSlider* slider = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
};
