#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The fusion scan screen's form "Scan" (1345 x 884): the hint line, the
// frame that receives the render widget, and the turntable's diameter and
// height sliders with their reset button. Non-owning pointers; the Qt tree
// owns them.
class ScanForm
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* fusionWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frame_main = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame_2 = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QLabel* scanHint = nullptr;
    QFrame* frameTop = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QFrame* frame = nullptr;
    QFrame* cylinderParameter = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* lblDiameter = nullptr;
    QLabel* lblDiameterValue = nullptr;
    QSlider* scrollDiameter = nullptr;
    QLabel* lblHeight = nullptr;
    QLabel* lblHeightValue = nullptr;
    QSlider* scrollHeight = nullptr;
    QToolButton* btnResetObjectParams = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "Scan".
    void retranslateUi(QDialog* dialog);
};
