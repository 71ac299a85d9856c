#pragma once

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QWidget;

// The form "Vexa3DModel" of the 3D Model and 3Z Orov home screens: one
// white page (mainWidget, at least 800 x 600) whose grid layout takes the
// render widget. Non-owning pointers; the Qt tree owns them.
class Model3DForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QGridLayout* mainGridLayout = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "Vexa3DModel".
    void retranslateUi(QDialog* dialog);
};
