#pragma once

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QWidget;

// The form "Vexa3DView" of the 3D View recording screen: one white page
// (mainWidget, at least 800 x 600) whose grid layout takes the render widget;
// the turntable panel floats over it. Non-owning pointers; the Qt tree owns
// them.
class View3DForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QGridLayout* mainGridLayout = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "Vexa3DView".
    void retranslateUi(QDialog* dialog);
};
