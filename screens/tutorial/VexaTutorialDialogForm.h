#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The tutorial screen's form: the page area "tutorialWidget" with the
// illustrations between the Prev and the Next/Skip columns and the page text
// below. Texts are translated in the context "VexaTutorialDialog".
class VexaTutorialDialogForm
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* tutorialWidget = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* leftNavigation = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QToolButton* btnPrev = nullptr;
    QFrame* frameImage = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelImage2 = nullptr;
    QLabel* labelImage1 = nullptr;
    QFrame* rightNavigation = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnSkip = nullptr;
    QFrame* frameTitle = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* title = nullptr;
};
