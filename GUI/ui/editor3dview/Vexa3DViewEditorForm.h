#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;
class VexaSlider;

// The 3D View editor's form: the render frame on the left; on the right the
// white balance, background, colour, paintbrush and adjustment sections.
// Non-owning pointers; the Qt tree owns every object.
class Vexa3DViewEditorForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frMain = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QWidget* wgtLeftPart = nullptr;
    QVBoxLayout* verticalLayout_8 = nullptr;
    QFrame* frRenderWgt = nullptr;
    QWidget* wgtRightPart = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;

    QFrame* frWhiteBalance = nullptr;
    QLabel* lblWhiteBalance = nullptr;
    QFrame* frTemperature = nullptr;
    QLabel* lblTemperature = nullptr;
    VexaSlider* sliderTemperature = nullptr;
    QFrame* frTint = nullptr;
    QLabel* lblTint = nullptr;
    VexaSlider* sliderTint = nullptr;

    QFrame* frBack = nullptr;
    QLabel* lblBackground = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnWhitePoint = nullptr;
    QToolButton* btnResetWhite = nullptr;
    QPushButton* btnBlackPoint = nullptr;
    QToolButton* btnResetBlack = nullptr;
    QPushButton* btnBackground = nullptr;
    QToolButton* btnResetBackground = nullptr;

    QFrame* frColor = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblBrightness = nullptr;
    VexaSlider* sliderBrightness = nullptr;
    QLabel* lblContrast = nullptr;
    VexaSlider* sliderContrast = nullptr;
    QLabel* lblSaturation = nullptr;
    VexaSlider* sliderSaturation = nullptr;
    QLabel* lblSharpness = nullptr;
    VexaSlider* sliderSharpness = nullptr;
    QLabel* lblVibrance = nullptr;
    VexaSlider* sliderVibrance = nullptr;

    QFrame* frPaintbrush = nullptr;
    QLabel* lblPaintbrush = nullptr;
    QPushButton* btnPaintDone = nullptr;
    QPushButton* btnEraser = nullptr;
    QPushButton* btnWhiteBrush = nullptr;
    QPushButton* btnBlackBrush = nullptr;
    QFrame* frBrushRadius = nullptr;
    QLabel* lblBrushRadius = nullptr;
    VexaSlider* sliderBrushRadius = nullptr;
    QPushButton* btnEraseAll = nullptr;

    QFrame* frAdjustments = nullptr;
    QLabel* lblAdjustments = nullptr;
    QFrame* frCurves = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;

    // Builds the form on the dialog (1375 x 881) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "Vexa3DViewEditor".
    void retranslateUi(QDialog* dialog);
};
