#pragma once

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The device chooser's form: a colour part and a depth part, each a label
// above a list, and an "Ok" bar, on a blue-bordered white panel.
// Non-owning pointers; the Qt tree owns every object.
class VexaDeviceListForm
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* chooseColorCameraFrame = nullptr;
    QVBoxLayout* colorCameraLayout = nullptr;
    QLabel* lblColorCamera = nullptr;
    QListWidget* colorCamerasList = nullptr;
    QFrame* chooseDepthCameraFrame = nullptr;
    QVBoxLayout* depthCameraLayout = nullptr;
    QLabel* lbldepthCamera = nullptr;
    QListWidget* depthCamerasList = nullptr;
    QFrame* frBtns = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* btnOk = nullptr;

    // Builds the form on the dialog (420 x 383) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "VexaDeviceList".
    void retranslateUi(QDialog* dialog);

    static const char* const kMainStyleSheet;
    static const char* const kLabelStyleSheet;
};
