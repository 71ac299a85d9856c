// The right tool bar's four panels, in layout order. The tool bar nodes reach
// them by index; the calibration and multi-device screens read the controls.
#include "GUI/ui/RevidovuzClass.h"

#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QFrame* NewPanel(QWidget* toolBar, const char* name, QFrame::Shadow shadow)
{
    auto* panel = new QFrame(toolBar);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFrameShadow(shadow);
    return panel;
}

QVBoxLayout* NewPanelLayout(QFrame* panel, const char* name, int spacing)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(spacing);
    layout->setObjectName(QString::fromUtf8(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel* AddLabel(QFrame* panel, QVBoxLayout* layout, const char* name)
{
    auto* label = new QLabel(panel);
    label->setObjectName(QString::fromUtf8(name));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return label;
}

QSpinBox* AddSpinBox(QFrame* panel, QVBoxLayout* layout, const char* name, int maximum, int value)
{
    auto* spin = new QSpinBox(panel);
    spin->setObjectName(QString::fromUtf8(name));
    spin->setMaximum(maximum);
    spin->setValue(value);
    layout->addWidget(spin);
    return spin;
}

vexawidgets::ComboBox* AddComboBox(QFrame* panel, QVBoxLayout* layout, const char* name)
{
    auto* combo = new vexawidgets::ComboBox(panel);
    combo->setObjectName(QString::fromUtf8(name));
    layout->addWidget(combo);
    return combo;
}

} // namespace

void RevidovuzClass::setupRightPanels()
{
    barTurntableCalibrationRight =
        NewPanel(rightToolBar, "barTurntableCalibrationRight", QFrame::Plain);
    barTurntableCalibrationRight->setLineWidth(0);
    verticalLayout_28 = NewPanelLayout(barTurntableCalibrationRight, "verticalLayout_28", 20);
    chkNotUseCylinderCutPlaneSC = new QCheckBox(barTurntableCalibrationRight);
    chkNotUseCylinderCutPlaneSC->setObjectName(QString::fromUtf8("chkNotUseCylinderCutPlaneSC"));
    verticalLayout_28->addWidget(chkNotUseCylinderCutPlaneSC);
    chkUseAsVolumeBaseSC = new QCheckBox(barTurntableCalibrationRight);
    chkUseAsVolumeBaseSC->setObjectName(QString::fromUtf8("chkUseAsVolumeBaseSC"));
    verticalLayout_28->addWidget(chkUseAsVolumeBaseSC);
    verticalLayout->addWidget(barTurntableCalibrationRight);

    barMultiFusionMainRight = NewPanel(rightToolBar, "barMultiFusionMainRight", QFrame::Raised);
    barMultiFusionMainRight->setLineWidth(0);
    verticalLayout_23 = NewPanelLayout(barMultiFusionMainRight, "verticalLayout_23", 10);
    lblCountDownFM = AddLabel(barMultiFusionMainRight, verticalLayout_23, "lblCountDownFM");
    spinCountDownMF =
        AddSpinBox(barMultiFusionMainRight, verticalLayout_23, "spinCountDownMF", 6000, 0);
    lblRecordTimeFM = AddLabel(barMultiFusionMainRight, verticalLayout_23, "lblRecordTimeFM");
    spinRecordTimeMF =
        AddSpinBox(barMultiFusionMainRight, verticalLayout_23, "spinRecordTimeMF", 6000, 42);
    lblHeightFM = AddLabel(barMultiFusionMainRight, verticalLayout_23, "lblHeightFM");
    spinHeightMF = new QDoubleSpinBox(barMultiFusionMainRight);
    spinHeightMF->setObjectName(QString::fromUtf8("spinHeightMF"));
    spinHeightMF->setSingleStep(0.1);
    verticalLayout_23->addWidget(spinHeightMF);
    verticalLayout->addWidget(barMultiFusionMainRight);

    barChessboardCalibrationRight =
        NewPanel(rightToolBar, "barChessboardCalibrationRight", QFrame::Plain);
    verticalLayout_31 = NewPanelLayout(barChessboardCalibrationRight, "verticalLayout_31", 10);
    lblBaseCameraSC = AddLabel(barChessboardCalibrationRight, verticalLayout_31, "lblBaseCameraSC");
    cmbBaseCameraSC = AddComboBox(barChessboardCalibrationRight, verticalLayout_31, "cmbBaseCameraSC");
    cmbBaseCameraSC->addItem(QString());
    lblTargetCameraSC =
        AddLabel(barChessboardCalibrationRight, verticalLayout_31, "lblTargetCameraSC");
    cmbTargetCameraSC =
        AddComboBox(barChessboardCalibrationRight, verticalLayout_31, "cmbTargetCameraSC");
    lblHighCameraSC = AddLabel(barChessboardCalibrationRight, verticalLayout_31, "lblHighCameraSC");
    lblHighCameraSC->setLayoutDirection(Qt::LeftToRight);
    cmbHighCameraSC = AddComboBox(barChessboardCalibrationRight, verticalLayout_31, "cmbHighCameraSC");
    verticalLayout->addWidget(barChessboardCalibrationRight);

    barSensorCalibrationRight = NewPanel(rightToolBar, "barSensorCalibrationRight", QFrame::Plain);
    verticalLayout_36 = NewPanelLayout(barSensorCalibrationRight, "verticalLayout_36", 10);
    lblCountDownSC = AddLabel(barSensorCalibrationRight, verticalLayout_36, "lblCountDownSC");
    spinCountDownSC = AddSpinBox(barSensorCalibrationRight, verticalLayout_36, "spinCountDownSC", 600, 0);
    lblRecordTimeSC = AddLabel(barSensorCalibrationRight, verticalLayout_36, "lblRecordTimeSC");
    spinRecordTimeSC =
        AddSpinBox(barSensorCalibrationRight, verticalLayout_36, "spinRecordTimeSC", 600, 5);
    verticalLayout->addWidget(barSensorCalibrationRight);
}

void RevidovuzClass::retranslateRightPanels()
{
    chkNotUseCylinderCutPlaneSC->setText(
        QCoreApplication::translate("RevidovuzClass", "Not Use Cylinder Cut Plane", nullptr));
    chkUseAsVolumeBaseSC->setText(
        QCoreApplication::translate("RevidovuzClass", "Use As Volume Base", nullptr));
    lblCountDownFM->setText(QCoreApplication::translate("RevidovuzClass", "Count Down", nullptr));
    lblRecordTimeFM->setText(QCoreApplication::translate("RevidovuzClass", "Record Time", nullptr));
    lblHeightFM->setText(QCoreApplication::translate("RevidovuzClass", "Height", nullptr));
    lblBaseCameraSC->setText(
        QCoreApplication::translate("RevidovuzClass", "Base Camera (Low Camera)", nullptr));
    cmbBaseCameraSC->setItemText(
        0, QCoreApplication::translate("RevidovuzClass", "camera: serial_number", nullptr));
    lblTargetCameraSC->setText(
        QCoreApplication::translate("RevidovuzClass", "Target Camera (Middle Camera)", nullptr));
    lblHighCameraSC->setText(
        QCoreApplication::translate("RevidovuzClass", "High Camera (3Zive only)", nullptr));
    lblCountDownSC->setText(QCoreApplication::translate("RevidovuzClass", "Countdown", nullptr));
    lblRecordTimeSC->setText(QCoreApplication::translate("RevidovuzClass", "Record Time", nullptr));
}
