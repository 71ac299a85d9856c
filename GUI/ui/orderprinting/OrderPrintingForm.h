#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

// The form "VexaOrderPrinting" (873 x 614): the frame that receives the
// render widget above the scale slider and the price, and the order button
// below. Non-owning pointers; the Qt tree owns them.
class OrderPrintingForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* mainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* outputFrame = nullptr;
    QFrame* frameInfo = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frameScale = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* labelScale = nullptr;
    QSlider* scaleSlider = nullptr;
    QFrame* framePrice = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* labelPrice = nullptr;
    QLabel* price = nullptr;
    QFrame* frame_3 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnMakeOrder = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
