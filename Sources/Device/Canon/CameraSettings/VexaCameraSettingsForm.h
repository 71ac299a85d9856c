#pragma once

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The colour camera settings strip: one frame per setting, each a label
// above a drop-down list, between two stretching spacers. Pointers are
// non-owning; the Qt tree owns every object.
class VexaCameraSettingsForm
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frameMode = nullptr;
    QVBoxLayout* verticalLayoutMode = nullptr;
    QLabel* lblMode = nullptr;
    QComboBox* cmbMode = nullptr;
    QFrame* frameISO = nullptr;
    QVBoxLayout* verticalLayoutISO = nullptr;
    QLabel* lblIso = nullptr;
    QComboBox* cmbISO = nullptr;
    QFrame* frameExposure = nullptr;
    QVBoxLayout* verticalLayoutExposure = nullptr;
    QLabel* lblExposure = nullptr;
    QComboBox* cmbExposure = nullptr;
    QFrame* frameShutter = nullptr;
    QVBoxLayout* verticalLayoutShutter = nullptr;
    QLabel* lblShutter = nullptr;
    QComboBox* cmbShutter = nullptr;
    QFrame* frameAperture = nullptr;
    QVBoxLayout* verticalLayoutAperture = nullptr;
    QLabel* lblAperture = nullptr;
    QComboBox* cmbAperture = nullptr;
    QFrame* frameAF = nullptr;
    QVBoxLayout* verticalLayoutAF = nullptr;
    QLabel* lblAF = nullptr;
    QComboBox* cmbAF = nullptr;
    QFrame* frameWB = nullptr;
    QVBoxLayout* verticalLayoutWB = nullptr;
    QLabel* lblWhiteBalance = nullptr;
    QComboBox* cmbWB = nullptr;
    QFrame* frameProfile = nullptr;
    QVBoxLayout* verticalLayoutProfile = nullptr;
    QLabel* lblProfile = nullptr;
    QComboBox* cmbProfile = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    // Builds the strip on the frame (912 x 140) and sets its texts.
    void setupUi(QFrame* owner);
    // Texts in the translation context "VexaCameraSettings".
    void retranslateUi(QFrame* owner);
};
