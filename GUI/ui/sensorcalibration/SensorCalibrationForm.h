#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The depth-sensor calibration screen's form "VexaSensorCalibration" (1049 x
// 747): the status line above the render area (mainLayout, which takes the
// render widget) and below it the cylinder's diameter slider with its value
// and reset button. Non-owning pointers; the Qt tree owns them.
class SensorCalibrationForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QFrame* frame_4 = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* status = nullptr;
    QFrame* frameOutput = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QGridLayout* mainLayout = nullptr;
    QFrame* cylinderParameter = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QLabel* lblDiameter = nullptr;
    QLabel* lblDiameterValue = nullptr;
    QScrollBar* scrollDiameter = nullptr;
    QToolButton* btnResetObjectParams = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaSensorCalibration".
    void retranslateUi(QDialog* dialog);
};

// Registers the form's compiled icons and the main form's; safe to call any
// number of times.
void InitSensorCalibrationResources();
