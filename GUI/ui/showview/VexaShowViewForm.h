#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The 3D View player's form: the render frame over the bottom row (a left
// spacer frame, the button frame that takes the tool bar, the logo label).
// Non-owning pointers; the Qt tree owns every object.
class VexaShowViewForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frRenderWidget = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QFrame* frameBottom = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frameLeftSpacer = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* frameButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelIcon = nullptr;

    // Builds the form on the dialog (1109 x 629) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaShowView".
    void retranslateUi(QDialog* dialog);
};
