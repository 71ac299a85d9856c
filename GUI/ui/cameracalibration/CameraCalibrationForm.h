#pragma once

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The Canon calibration screen's form "VexaCameraCalibration" (963 x 802):
// the render area "frameFirst" on the left, the tutorial picture with its
// title and the three status lines on the right. Non-owning pointers; the
// Qt tree owns them.
class CameraCalibrationForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* widget = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* frameFirst = nullptr;
    QGridLayout* gridLayout = nullptr;
    QFrame* frameTutorial = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameImage = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* labelImage = nullptr;
    QFrame* frameTitle = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* title = nullptr;
    QFrame* frameToolBar = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* statusShotCount = nullptr;
    QLabel* statusShotTimer = nullptr;
    QLabel* statusError = nullptr;

    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaCameraCalibration".
    void retranslateUi(QDialog* dialog);
};
