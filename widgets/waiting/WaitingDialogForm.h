#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The form both waiting dialogs are built on: a status line over a row
// with one Cancel button.
struct WaitingDialogForm
{
    QFrame* frMain = nullptr;
    QFrame* frView = nullptr;
    QFrame* frButtons = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnCancel = nullptr;

    void Setup(QWidget* dialog);
};
