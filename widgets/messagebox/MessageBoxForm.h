#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

// The form every message box is built on: the text, a one-line input and a
// check box (both hidden unless a kind shows them) and a row of up to three
// buttons. Built in code; the members keep the names the kinds and the UI
// self tests address them by.
struct MessageBoxForm
{
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QLineEdit* txtEdit = nullptr;
    QCheckBox* chBox = nullptr;
    QFrame* frameButton = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* spacer = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCancel2 = nullptr;

    // Builds the form on the box. The box keeps an object name it already
    // has; otherwise it is named "VexaMessageBox".
    void Setup(QWidget* box);
};
