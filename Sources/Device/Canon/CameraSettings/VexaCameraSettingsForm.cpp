/*
 * Builds a row of eight frames, each with a label and a list, between two expanding spacers.
 * setupUi creates them through AddSetting, which writes the new pointers back into the form's
 * members, then sets the texts through retranslateUi and finally connects slots by object name.
 * retranslateUi dereferences the labels, so it must not run before setupUi has made them.
 */
#include "Sources/Device/Canon/CameraSettings/VexaCameraSettingsForm.h"

#include "widgets/controls/ComboBox.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Translations are looked up by this context together with the source text; if either changes
// without the translation files, the source text is shown.
const char* const kContext = "VexaCameraSettings";

// Object names for the four objects of one setting; they become part of the form's contract, since
// slots are matched by them.
struct SettingNames
{
    const char* frame;
    const char* layout;
    const char* label;
    const char* combo;
};

// One setting's frame: a label above its list, added to the strip.
void AddSetting(QWidget* owner, QHBoxLayout* strip, const SettingNames& names, const QFont& labelFont,
                QFrame*& frame, QVBoxLayout*& layout, QLabel*& label, vexawidgets::ComboBox*& combo)
{
    // The frame is a child of the owner, and its layout, label and list are children of the frame,
    // so deleting the owner deletes them all.
    frame = new QFrame(owner);
    frame->setObjectName(QString::fromLatin1(names.frame));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setObjectName(QString::fromLatin1(names.layout));
    label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(names.label));
    label->setFont(labelFont);
    layout->addWidget(label);
    combo = new vexawidgets::ComboBox(frame);
    combo->setObjectName(QString::fromLatin1(names.combo));
    // This policy replaces the list's own, so the height-for-width flag is carried over from the
    // old one first. The list may grow sideways but keeps its hinted height.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(combo->sizePolicy().hasHeightForWidth());
    combo->setSizePolicy(policy);
    layout->addWidget(combo);
    strip->addWidget(frame);
}

} // namespace

void Ui::VexaCameraSettings::setupUi(QWidget* owner)
{
    // A name the owner already has is kept.
    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("VexaCameraSettings"));
    owner->resize(912, 140);
    owner->setStyleSheet(QString());
    horizontalLayout = new QHBoxLayout(owner);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(10, 10, 10, 10);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    // The order of these calls is the order on screen, from Mode on the left to Profile on the
    // right; the numbers in the layout names do not follow it.
    AddSetting(owner, horizontalLayout, {"frameMode", "verticalLayout_3", "lblMode", "cmbMode"}, bold, frameMode,
               verticalLayout_3, lblMode, cmbMode);
    frameMode->setLineWidth(0);
    cmbMode->setEditable(false);
    AddSetting(owner, horizontalLayout, {"frameISO", "verticalLayout_5", "lblIso", "cmbISO"}, bold, frameISO,
               verticalLayout_5, lblIso, cmbISO);
    AddSetting(owner, horizontalLayout, {"frameExposure", "verticalLayout_7", "lblExposure", "cmbExposure"}, bold,
               frameExposure, verticalLayout_7, lblExposure, cmbExposure);
    AddSetting(owner, horizontalLayout, {"frameShutter", "verticalLayout_4", "lblShutter", "cmbShutter"}, bold,
               frameShutter, verticalLayout_4, lblShutter, cmbShutter);
    AddSetting(owner, horizontalLayout, {"frameAperture", "verticalLayout_6", "lblAperture", "cmbAperture"}, bold,
               frameAperture, verticalLayout_6, lblAperture, cmbAperture);
    AddSetting(owner, horizontalLayout, {"frameAF", "verticalLayout_2", "lblAF", "cmbAF"}, bold, frameAF,
               verticalLayout_2, lblAF, cmbAF);
    AddSetting(owner, horizontalLayout, {"frameWB", "verticalLayout_8", "lblWhiteBalance", "cmbWB"}, bold, frameWB,
               verticalLayout_8, lblWhiteBalance, cmbWB);
    AddSetting(owner, horizontalLayout, {"frameProfile", "verticalLayout", "lblProfile", "cmbProfile"}, bold,
               frameProfile, verticalLayout, lblProfile, cmbProfile);
    frameProfile->setLineWidth(0);
    cmbProfile->setEnabled(true);

    // Same size hint and policy as the first spacer, so the space the two take is equal on both
    // sides of the frames.
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    retranslateUi(owner);
    // Needs every object to exist and be named already. A slot of the owner called on_cmbISO_ plus
    // a signal's name is joined to that signal of cmbISO, so renaming a list leaves its slot
    // unconnected.
    QMetaObject::connectSlotsByName(owner);
}

// Changes texts only and creates nothing, so it can be repeated after the language changes.
void Ui::VexaCameraSettings::retranslateUi(QWidget* owner)
{
    owner->setWindowTitle(QCoreApplication::translate(kContext, "VexaPhotoCameraSettings", nullptr));
    lblMode->setText(QCoreApplication::translate(kContext, "Mode", nullptr));
    lblIso->setText(QCoreApplication::translate(kContext, "ISO", nullptr));
    lblExposure->setText(QCoreApplication::translate(kContext, "Exposure", nullptr));
    lblShutter->setText(QCoreApplication::translate(kContext, "Shutter", nullptr));
    lblAperture->setText(QCoreApplication::translate(kContext, "Aperture", nullptr));
    lblAF->setText(QCoreApplication::translate(kContext, "AF", nullptr));
    lblWhiteBalance->setText(QCoreApplication::translate(kContext, "White Balance", nullptr));
    lblProfile->setText(QCoreApplication::translate(kContext, "Profile", nullptr));
}
