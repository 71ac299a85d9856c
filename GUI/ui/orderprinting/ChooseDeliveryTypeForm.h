#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The form "VexaChooseDeliveryType" (696 x 404): the title, the frame that
// receives one radio button per delivery type, the price block (print,
// delivery, total) and "Make Order" and "Cancel". Non-owning pointers; the
// Qt tree owns them.
class ChooseDeliveryTypeForm
{
public:
    QVBoxLayout* dialogLayout = nullptr;
    QFrame* MainWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame_3 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frameShimpentInfo = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frRadioButtons = nullptr;
    QVBoxLayout* radioLayout = nullptr;
    QFrame* frTotalPrice = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QLabel* lblTitle_2 = nullptr;
    QFrame* fr3dPrintingPrice = nullptr;
    QLabel* lbl3dPrintingPrice = nullptr;
    QLineEdit* txt3dPrintingPrice = nullptr;
    QFrame* frDeliveryPrice = nullptr;
    QLabel* lblDeliveryPrice = nullptr;
    QLineEdit* txtDeliveryPrice = nullptr;
    QFrame* frame_2 = nullptr;
    QFrame* frTotalPrice_2 = nullptr;
    QLabel* lblTotalPrice = nullptr;
    QLineEdit* txtTotalPrice = nullptr;
    QFrame* frBtns = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnMakeOrder = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
