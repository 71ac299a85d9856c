#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The preset parameters dialog's form "ChoosePresetParams" (648 x 310): the
// title and description, the three group boxes and the Save and Cancel
// buttons.
class ChoosePresetParamsForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frMain = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* frHeader = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QFrame* frParams = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* chbCropParams = nullptr;
    QCheckBox* chbColorParams = nullptr;
    QCheckBox* chbPaintbrush = nullptr;
    QFrame* frButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* dialog);
    // Texts in the translation context "ChoosePresetParams".
    void retranslateUi(QWidget* dialog);
};
