#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The splash's form: the widgets it places on the splash widget, which owns
// them. Texts are set last, in the "VexaSlogan" translation context.
struct SloganForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* topFrame = nullptr;
    QFrame* centerFrame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* logoBtn = nullptr;
    QLabel* label = nullptr;
    QFrame* bottomFrame = nullptr;

    void setupUi(QWidget* slogan);
    void retranslateUi(QWidget* slogan);
};
