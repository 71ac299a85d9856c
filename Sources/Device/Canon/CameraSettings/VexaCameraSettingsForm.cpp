#include "Sources/Device/Canon/CameraSettings/VexaCameraSettingsForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaCameraSettings";

// One setting's frame: a label above its list, added to the strip.
void AddSetting(QFrame* owner, QHBoxLayout* strip, const char* frameName, const char* labelName,
                const char* comboName, QFrame*& frame, QVBoxLayout*& layout, QLabel*& label, QComboBox*& combo)
{
    frame = new QFrame(owner);
    frame->setObjectName(QString::fromUtf8(frameName));
    layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->setObjectName(QStringLiteral("verticalLayout_") + QString::fromUtf8(frameName));
    label = new QLabel(frame);
    label->setObjectName(QString::fromUtf8(labelName));
    layout->addWidget(label);
    combo = new QComboBox(frame);
    combo->setObjectName(QString::fromUtf8(comboName));
    layout->addWidget(combo);
    strip->addWidget(frame);
}

} // namespace

void VexaCameraSettingsForm::setupUi(QFrame* owner)
{
    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("VexaCameraSettings"));
    owner->resize(912, 140);
    horizontalLayout = new QHBoxLayout(owner);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(10, 10, 10, 10);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    AddSetting(owner, horizontalLayout, "frameMode", "lblMode", "cmbMode", frameMode, verticalLayoutMode, lblMode,
               cmbMode);
    AddSetting(owner, horizontalLayout, "frameISO", "lblIso", "cmbISO", frameISO, verticalLayoutISO, lblIso, cmbISO);
    AddSetting(owner, horizontalLayout, "frameExposure", "lblExposure", "cmbExposure", frameExposure,
               verticalLayoutExposure, lblExposure, cmbExposure);
    AddSetting(owner, horizontalLayout, "frameShutter", "lblShutter", "cmbShutter", frameShutter,
               verticalLayoutShutter, lblShutter, cmbShutter);
    AddSetting(owner, horizontalLayout, "frameAperture", "lblAperture", "cmbAperture", frameAperture,
               verticalLayoutAperture, lblAperture, cmbAperture);
    AddSetting(owner, horizontalLayout, "frameAF", "lblAF", "cmbAF", frameAF, verticalLayoutAF, lblAF, cmbAF);
    AddSetting(owner, horizontalLayout, "frameWB", "lblWhiteBalance", "cmbWB", frameWB, verticalLayoutWB,
               lblWhiteBalance, cmbWB);
    AddSetting(owner, horizontalLayout, "frameProfile", "lblProfile", "cmbProfile", frameProfile,
               verticalLayoutProfile, lblProfile, cmbProfile);
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    retranslateUi(owner);
}

void VexaCameraSettingsForm::retranslateUi(QFrame* owner)
{
    owner->setWindowTitle(QCoreApplication::translate(kContext, "VexaPhotoCameraSettings"));
    lblMode->setText(QCoreApplication::translate(kContext, "Mode"));
    lblIso->setText(QCoreApplication::translate(kContext, "ISO"));
    lblExposure->setText(QCoreApplication::translate(kContext, "Exposure"));
    lblShutter->setText(QCoreApplication::translate(kContext, "Shutter"));
    lblAperture->setText(QCoreApplication::translate(kContext, "Aperture"));
    lblAF->setText(QCoreApplication::translate(kContext, "AF"));
    lblWhiteBalance->setText(QCoreApplication::translate(kContext, "White Balance"));
    lblProfile->setText(QCoreApplication::translate(kContext, "Profile"));
}
