#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QSpinBox;
class QVBoxLayout;
class QWidget;

// The crop screen's form: the render frame over the aspect-ratio row (a
// check box and the width x height spin boxes). Non-owning pointers; the Qt
// tree owns every object.
class VexaCropViewForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frRenderWidget = nullptr;
    QFrame* frSpinBoxes = nullptr;
    QVBoxLayout* verticalLayout_frSpinBoxes = nullptr;
    QHBoxLayout* horizontalLayout_frSpinBoxes = nullptr;
    QCheckBox* chbAspectRatio = nullptr;
    QSpacerItem* spacerAfterCheckBox = nullptr;
    QSpinBox* spinAspectWidth = nullptr;
    QLabel* lblX = nullptr;
    QSpinBox* spinAspectHeight = nullptr;

    // Builds the form on the dialog (787 x 474) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaCropView".
    void retranslateUi(QDialog* dialog);
};
