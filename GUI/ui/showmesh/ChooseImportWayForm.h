#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The form "ChooseImportWay" (651 x 428): the title, two choices (photos
// on the left, an OBJ or STL mesh on the right) each with its picture, text
// and browse button, and a row with a picture, a description and Cancel.
// `frMain` is the dialog's content. Non-owning pointers.
class ChooseImportWayForm
{
public:
    QVBoxLayout* vlMain_2 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* vlMain = nullptr;
    QFrame* frUp = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frUpButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frUpLeft = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_6 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnBrowseLeft = nullptr;
    QFrame* frUpRight = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_7 = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QPushButton* btnBrowseRight = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lblBtnIcon = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
