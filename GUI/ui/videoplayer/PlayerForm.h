#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The video-based 3D View screen's form: the video frame over the play-bar
// frame over the hint. Non-owning pointers; the Qt tree owns every object.
class PlayerForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* playerWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameVideoWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* framePlayBar = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frameHint = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QLabel* lblHint = nullptr;

    // Builds the form on the dialog (989 x 600, object name "Player" when it
    // has none) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "Player".
    void retranslateUi(QDialog* dialog);
};
