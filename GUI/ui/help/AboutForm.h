#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

// The about window's form "VexaAbout" (452 x 442): the text and Ok.
// Non-owning pointers; the Qt tree owns them.
class AboutForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* MainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QWidget* widgetButton = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnOk = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaAbout".
    void retranslateUi(QWidget* dialog);
};
