#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The help window's form "VexaHelp" (417 x 253): three button-and-label
// rows and Ok. Non-owning pointers; the Qt tree owns them.
class HelpForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frEditDetails = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnAbout = nullptr;
    QLabel* lblAbout = nullptr;
    QFrame* frChangePsw = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnManual = nullptr;
    QLabel* lblManual = nullptr;
    QFrame* frLogout = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QPushButton* btnAcknowledgments = nullptr;
    QLabel* lblAcknowledgments = nullptr;
    QFrame* frBtns = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnOk = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaHelp".
    void retranslateUi(QWidget* dialog);
};
