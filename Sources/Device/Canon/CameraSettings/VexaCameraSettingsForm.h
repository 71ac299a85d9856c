#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace vexawidgets {
class ComboBox;
}

namespace Ui {

// The colour camera settings strip: one frame per setting, each a bold
// label above a drop-down list, between two stretching spacers. Pointers
// are non-owning; the Qt tree owns every object.
class VexaCameraSettings
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frameMode = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* lblMode = nullptr;
    vexawidgets::ComboBox* cmbMode = nullptr;
    QFrame* frameISO = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QLabel* lblIso = nullptr;
    vexawidgets::ComboBox* cmbISO = nullptr;
    QFrame* frameExposure = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QLabel* lblExposure = nullptr;
    vexawidgets::ComboBox* cmbExposure = nullptr;
    QFrame* frameShutter = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QLabel* lblShutter = nullptr;
    vexawidgets::ComboBox* cmbShutter = nullptr;
    QFrame* frameAperture = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QLabel* lblAperture = nullptr;
    vexawidgets::ComboBox* cmbAperture = nullptr;
    QFrame* frameAF = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lblAF = nullptr;
    vexawidgets::ComboBox* cmbAF = nullptr;
    QFrame* frameWB = nullptr;
    QVBoxLayout* verticalLayout_8 = nullptr;
    QLabel* lblWhiteBalance = nullptr;
    vexawidgets::ComboBox* cmbWB = nullptr;
    QFrame* frameProfile = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblProfile = nullptr;
    vexawidgets::ComboBox* cmbProfile = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    // Builds the strip on the panel (912 x 140), sets its texts and joins
    // the panel's slots named after the widgets.
    void setupUi(QWidget* owner);
    // Texts in the translation context "VexaCameraSettings".
    void retranslateUi(QWidget* owner);
};

} // namespace Ui
