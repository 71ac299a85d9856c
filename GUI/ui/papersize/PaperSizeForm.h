#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

// The calibration paper size dialog's form "VexaPaperSize" (728 x 564): the
// header, the A4, B4 and custom-size choices (the radio buttons carry no
// text, the labels beside them do), the custom square and marker sizes and
// the buttons. Non-owning pointers; the Qt tree owns them.
class PaperSizeForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frEditDetails = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lblHeader = nullptr;
    QFrame* frChangePS = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QRadioButton* radioButtonA4 = nullptr;
    QLabel* lblA4 = nullptr;
    QRadioButton* radioButtonB4 = nullptr;
    QLabel* lblB4 = nullptr;
    QRadioButton* radioButtonCS = nullptr;
    QLabel* lblCustomSize = nullptr;
    QFrame* frameCSDimensions = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* lblAcknowledgments_4 = nullptr;
    QTextBrowser* textSquareSize = nullptr;
    QLabel* lblAcknowledgments_3 = nullptr;
    QTextBrowser* textMarkerSize = nullptr;
    QFrame* frBtns = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnCancelPS = nullptr;
    QPushButton* btnOKPS = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "VexaPaperSize".
    void retranslateUi(QWidget* dialog);
};
