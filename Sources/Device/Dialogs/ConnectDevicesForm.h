#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The connect-devices form: a heading, the Canon and turntable switches,
// and "Ok" and "Cancel". Non-owning pointers; the Qt tree owns them.
class ConnectDevicesForm
{
public:
    QVBoxLayout* verticalLayout_8 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QFrame* frView = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QLabel* lblConnectDevices = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QCheckBox* chbCanonLiveView = nullptr;
    QCheckBox* chbPhotomechanics = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // Builds the form on the dialog (582 x 191) and sets its texts.
    void setupUi(QDialog* dialog);
    // Texts in the translation context "ConnectDevices".
    void retranslateUi(QDialog* dialog);
};
