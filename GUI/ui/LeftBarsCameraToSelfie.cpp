// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: camera settings, the 3D View player's bar, multi-camera and selfie.
#include "GUI/ui/RevidovuzClass.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/FormStyleSheets.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Appends four bars to the left tool bar, in this order: camera settings, the player's bar,
// multi-camera, selfie. leftToolBar and verticalLayout_19 must exist before, and the place of
// these bars among others in verticalLayout_19 depends on when this method is called. Each bar is
// a widget of its own with a column without margins, so hiding a bar takes its buttons and
// separators with it and closes the gap. The texts come from retranslateBarsCameraToSelfie.
void RevidovuzClass::setupBarsCameraToSelfie()
{
    barCameraSettings = new QWidget(leftToolBar);
    barCameraSettings->setObjectName(QString::fromUtf8("barCameraSettings"));
    verticalLayout_34 = new QVBoxLayout(barCameraSettings);
    verticalLayout_34->setSpacing(10);
    verticalLayout_34->setObjectName(QString::fromUtf8("verticalLayout_34"));
    verticalLayout_34->setContentsMargins(0, 0, 0, 0);

    // An inner bar is the parent of the two buttons and their separator, so this set can be hidden
    // as one while barCameraSettings itself stays visible.
    subbarCameraSettings = new QWidget(barCameraSettings);
    subbarCameraSettings->setObjectName(QString::fromUtf8("subbarCameraSettings"));
    verticalLayout_9 = new QVBoxLayout(subbarCameraSettings);
    verticalLayout_9->setSpacing(10);
    verticalLayout_9->setObjectName(QString::fromUtf8("verticalLayout_9"));
    verticalLayout_9->setContentsMargins(0, 0, 0, 0);
    btnDepth = new QToolButton(subbarCameraSettings);
    btnDepth->setObjectName(QString::fromUtf8("btnDepth"));
    // btnDepth is checkable, so the On files count here: while it is checked and at rest, Qt finds
    // no Normal, On file and falls back to Active, On, which shows open_scan_selected.ico. With
    // IconStates::OffOnly a checked button would keep the normal picture.
    btnDepth->setIcon(FormThreeStateIcon(":/Revidovuz/icons/open_scan.ico", ":/Revidovuz/icons/open_scan_locked.ico", ":/Revidovuz/icons/open_scan_selected.ico", IconStates::OffAndOn));
    // Checkable but not auto-exclusive: btnDepth and btnCamera keep separate states and can both
    // be checked at once.
    btnDepth->setCheckable(true);
    // QToolButton shows only its icon by default, so this style is needed for the text to appear
    // under it.
    btnDepth->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnDepth->setAutoRaise(true);
    // The alignment keeps the button at its own width in the middle of the column. The separators
    // are added without one, so they stretch over the full width.
    verticalLayout_9->addWidget(btnDepth, 0, Qt::AlignHCenter);
    btnCamera = new QToolButton(subbarCameraSettings);
    btnCamera->setObjectName(QString::fromUtf8("btnCamera"));
    btnCamera->setIcon(FormThreeStateIcon(":/Revidovuz/icons/settings.ico", ":/Revidovuz/icons/settings_locked.ico", ":/Revidovuz/icons/settings_selected.ico", IconStates::OffAndOn));
    btnCamera->setCheckable(true);
    btnCamera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCamera->setAutoRaise(true);
    verticalLayout_9->addWidget(btnCamera, 0, Qt::AlignHCenter);
    separator_11 = new QFrame(subbarCameraSettings);
    separator_11->setObjectName(QString::fromUtf8("separator_11"));
    separator_11->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_11->setFrameShape(QFrame::HLine);
    separator_11->setFrameShadow(QFrame::Plain);
    separator_11->setLineWidth(0);
    verticalLayout_9->addWidget(separator_11);

    // A widget stands where addWidget puts it, not where it is created. Here the inner bar is the
    // only row of barCameraSettings.
    verticalLayout_34->addWidget(subbarCameraSettings);

    verticalLayout_19->addWidget(barCameraSettings);
    // The player's bar has four action buttons, then Reset View between two separators. None of
    // its buttons is made checkable, so a click leaves no checked state behind that other code
    // would have to clear.
    barShowView = new QWidget(leftToolBar);
    barShowView->setObjectName(QString::fromUtf8("barShowView"));
    verticalLayout_42 = new QVBoxLayout(barShowView);
    verticalLayout_42->setSpacing(10);
    verticalLayout_42->setObjectName(QString::fromUtf8("verticalLayout_42"));
    verticalLayout_42->setContentsMargins(0, 0, 0, 0);
    // This bar opens with a separator, which sets its buttons off from a bar shown above it.
    separator_4 = new QFrame(barShowView);
    separator_4->setObjectName(QString::fromUtf8("separator_4"));
    separator_4->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_4->setFrameShape(QFrame::HLine);
    separator_4->setFrameShadow(QFrame::Plain);
    separator_4->setLineWidth(0);
    verticalLayout_42->addWidget(separator_4);
    btnSetStart = new QToolButton(barShowView);
    btnSetStart->setObjectName(QString::fromUtf8("btnSetStart"));
    // One picture is enough for a button that cannot be checked: FormIcon gets the disabled look
    // by dimming it, where FormThreeStateIcon needs three files.
    btnSetStart->setIcon(FormIcon(":/Revidovuz/icons/grey/show/start.svg"));
    btnSetStart->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSetStart->setAutoRaise(true);
    verticalLayout_42->addWidget(btnSetStart, 0, Qt::AlignHCenter);
    // The user sees this button as "Align Mode", the text that retranslateBarsCameraToSelfie gives
    // it.
    btnShift = new QToolButton(barShowView);
    btnShift->setObjectName(QString::fromUtf8("btnShift"));
    btnShift->setIcon(FormIcon(":/Revidovuz/icons/grey/show/shift.svg"));
    btnShift->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnShift->setAutoRaise(true);
    verticalLayout_42->addWidget(btnShift, 0, Qt::AlignHCenter);
    btnCrop = new QToolButton(barShowView);
    btnCrop->setObjectName(QString::fromUtf8("btnCrop"));
    btnCrop->setIcon(FormIcon(":/Revidovuz/icons/grey/show/crop.svg"));
    btnCrop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCrop->setAutoRaise(true);
    verticalLayout_42->addWidget(btnCrop, 0, Qt::AlignHCenter);
    btnEdit = new QToolButton(barShowView);
    btnEdit->setObjectName(QString::fromUtf8("btnEdit"));
    btnEdit->setIcon(FormIcon(":/Revidovuz/icons/grey/show/tune.svg"));
    btnEdit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnEdit->setAutoRaise(true);
    verticalLayout_42->addWidget(btnEdit, 0, Qt::AlignHCenter);
    separatorRresetSV = new QFrame(barShowView);
    separatorRresetSV->setObjectName(QString::fromUtf8("separatorRresetSV"));
    separatorRresetSV->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separatorRresetSV->setFrameShape(QFrame::HLine);
    separatorRresetSV->setFrameShadow(QFrame::Plain);
    separatorRresetSV->setLineWidth(0);
    verticalLayout_42->addWidget(separatorRresetSV);
    btnResetViewSV = new QToolButton(barShowView);
    btnResetViewSV->setObjectName(QString::fromUtf8("btnResetViewSV"));
    // Resource paths are case sensitive: the first file is written with a capital, Reset.ico, the
    // other two in lower case. A path that matches no resource raises no error; the picture is
    // just absent.
    btnResetViewSV->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Reset.ico", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnResetViewSV->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetViewSV->setAutoRaise(true);
    verticalLayout_42->addWidget(btnResetViewSV, 0, Qt::AlignHCenter);
    separatorRresetSV_2 = new QFrame(barShowView);
    separatorRresetSV_2->setObjectName(QString::fromUtf8("separatorRresetSV_2"));
    separatorRresetSV_2->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separatorRresetSV_2->setFrameShape(QFrame::HLine);
    separatorRresetSV_2->setFrameShadow(QFrame::Plain);
    separatorRresetSV_2->setLineWidth(0);
    verticalLayout_42->addWidget(separatorRresetSV_2);

    verticalLayout_19->addWidget(barShowView);
    // Four checkable buttons without an exclusive group: as far as the buttons go, Start Server
    // and Start Client can both be checked. A rule that one shuts out the other has to be kept by
    // the code that handles their clicks.
    barMultiCamera = new QWidget(leftToolBar);
    barMultiCamera->setObjectName(QString::fromUtf8("barMultiCamera"));
    verticalLayout_22 = new QVBoxLayout(barMultiCamera);
    verticalLayout_22->setSpacing(10);
    verticalLayout_22->setObjectName(QString::fromUtf8("verticalLayout_22"));
    verticalLayout_22->setContentsMargins(0, 0, 0, 0);
    btnStartServer = new QToolButton(barMultiCamera);
    btnStartServer->setObjectName(QString::fromUtf8("btnStartServer"));
    btnStartServer->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start_server.ico", ":/Revidovuz/icons/start_server_locked.ico", ":/Revidovuz/icons/start_server_selected.ico", IconStates::OffAndOn));
    btnStartServer->setCheckable(true);
    btnStartServer->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartServer->setAutoRaise(true);
    verticalLayout_22->addWidget(btnStartServer, 0, Qt::AlignHCenter);
    btnStartClient = new QToolButton(barMultiCamera);
    btnStartClient->setObjectName(QString::fromUtf8("btnStartClient"));
    btnStartClient->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start_client.ico", ":/Revidovuz/icons/start_client_locked.ico", ":/Revidovuz/icons/start_client_selected.ico", IconStates::OffAndOn));
    btnStartClient->setCheckable(true);
    btnStartClient->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartClient->setAutoRaise(true);
    verticalLayout_22->addWidget(btnStartClient, 0, Qt::AlignHCenter);
    // On screen this button reads "Scan", so this is the member to follow when tracing that
    // command of the multi-camera bar.
    btnFusion = new QToolButton(barMultiCamera);
    btnFusion->setObjectName(QString::fromUtf8("btnFusion"));
    btnFusion->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start.ico", ":/Revidovuz/icons/start_locked.ico", ":/Revidovuz/icons/start_selected.ico", IconStates::OffAndOn));
    btnFusion->setCheckable(true);
    btnFusion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnFusion->setAutoRaise(true);
    verticalLayout_22->addWidget(btnFusion, 0, Qt::AlignHCenter);
    btnCalibrateSensor = new QToolButton(barMultiCamera);
    btnCalibrateSensor->setObjectName(QString::fromUtf8("btnCalibrateSensor"));
    btnCalibrateSensor->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    btnCalibrateSensor->setCheckable(true);
    btnCalibrateSensor->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCalibrateSensor->setAutoRaise(true);
    verticalLayout_22->addWidget(btnCalibrateSensor, 0, Qt::AlignHCenter);
    // Closes the bar. As a child of barMultiCamera it disappears together with the buttons above
    // it.
    separator_17 = new QFrame(barMultiCamera);
    separator_17->setObjectName(QString::fromUtf8("separator_17"));
    separator_17->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_17->setFrameShape(QFrame::HLine);
    separator_17->setFrameShadow(QFrame::Plain);
    separator_17->setLineWidth(0);
    verticalLayout_22->addWidget(separator_17);

    verticalLayout_19->addWidget(barMultiCamera);
    // The selfie bar stacks an inner bar with the shot button, Background, a frame with four
    // themes, a separator, the camera button and Back. The inner bar and the frame can each be
    // hidden without touching the other rows.
    barSelfie = new QWidget(leftToolBar);
    barSelfie->setObjectName(QString::fromUtf8("barSelfie"));
    verticalLayout_18 = new QVBoxLayout(barSelfie);
    verticalLayout_18->setSpacing(10);
    verticalLayout_18->setObjectName(QString::fromUtf8("verticalLayout_18"));
    verticalLayout_18->setContentsMargins(0, 0, 0, 0);

    subBarSelfieShot = new QWidget(barSelfie);
    subBarSelfieShot->setObjectName(QString::fromUtf8("subBarSelfieShot"));
    verticalLayout_3 = new QVBoxLayout(subBarSelfieShot);
    // Five pixels between the shot button and its separator, against ten between the rows of the
    // bar around them.
    verticalLayout_3->setSpacing(5);
    verticalLayout_3->setObjectName(QString::fromUtf8("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Not checkable: each click is a separate request, with no state to reset before the next
    // shot.
    btnMakeSelfie = new QToolButton(subBarSelfieShot);
    btnMakeSelfie->setObjectName(QString::fromUtf8("btnMakeSelfie"));
    btnMakeSelfie->setIcon(FormThreeStateIcon(":/Revidovuz/icons/make_shot.ico", ":/Revidovuz/icons/make_shot_locked.ico", ":/Revidovuz/icons/make_shot_selected.ico", IconStates::OffAndOn));
    btnMakeSelfie->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnMakeSelfie->setAutoRaise(true);
    verticalLayout_3->addWidget(btnMakeSelfie, 0, Qt::AlignHCenter);
    separator = new QFrame(subBarSelfieShot);
    separator->setObjectName(QString::fromUtf8("separator"));
    separator->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setLineWidth(0);
    verticalLayout_3->addWidget(separator);

    verticalLayout_18->addWidget(subBarSelfieShot);
    // The parent is barSelfie and not frame_2, which keeps this button out of the group that the
    // theme buttons form below.
    btnBackground = new QToolButton(barSelfie);
    btnBackground->setObjectName(QString::fromUtf8("btnBackground"));
    btnBackground->setIcon(FormThreeStateIcon(":/Revidovuz/icons/background.ico", ":/Revidovuz/icons/background_locked.ico", ":/Revidovuz/icons/background_selected.ico", IconStates::OffAndOn));
    btnBackground->setAutoExclusive(true);
    btnBackground->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackground->setAutoRaise(true);
    verticalLayout_18->addWidget(btnBackground, 0, Qt::AlignHCenter);

    // This frame does more than arrange its buttons. Qt forms an auto-exclusive group from buttons
    // that share a parent, so making the four theme buttons children of frame_2 is what lets them
    // exclude each other. A theme button moved to another parent would no longer take part.
    frame_2 = new QFrame(barSelfie);
    frame_2->setObjectName(QString::fromUtf8("frame_2"));
    frame_2->setFrameShape(QFrame::NoFrame);
    frame_2->setFrameShadow(QFrame::Raised);
    verticalLayout_30 = new QVBoxLayout(frame_2);
    verticalLayout_30->setSpacing(10);
    verticalLayout_30->setObjectName(QString::fromUtf8("verticalLayout_30"));
    verticalLayout_30->setContentsMargins(0, 0, 0, 0);
    btnClassicTheme = new QToolButton(frame_2);
    btnClassicTheme->setObjectName(QString::fromUtf8("btnClassicTheme"));
    btnClassicTheme->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Classic_Theme.ico", ":/Revidovuz/icons/classic_theme_locked.ico", ":/Revidovuz/icons/classic_theme_selected.ico", IconStates::OffAndOn));
    // Auto-exclusive acts only on checkable buttons, so the two flags belong together. If Sea is
    // checked and the user clicks Tropic, Qt checks Tropic and unchecks Sea; a second click on
    // Tropic leaves it checked. This method checks no theme, so the four start unchecked until the
    // user or other code picks one.
    btnClassicTheme->setCheckable(true);
    btnClassicTheme->setAutoExclusive(true);
    btnClassicTheme->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnClassicTheme->setAutoRaise(true);
    verticalLayout_30->addWidget(btnClassicTheme, 0, Qt::AlignHCenter);
    btnSeaTheme = new QToolButton(frame_2);
    btnSeaTheme->setObjectName(QString::fromUtf8("btnSeaTheme"));
    btnSeaTheme->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Sea_Theme.ico", ":/Revidovuz/icons/sea_theme_locked.ico", ":/Revidovuz/icons/sea_theme_selected.ico", IconStates::OffAndOn));
    btnSeaTheme->setCheckable(true);
    btnSeaTheme->setAutoExclusive(true);
    btnSeaTheme->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSeaTheme->setAutoRaise(true);
    verticalLayout_30->addWidget(btnSeaTheme, 0, Qt::AlignHCenter);
    btnTropicTheme = new QToolButton(frame_2);
    btnTropicTheme->setObjectName(QString::fromUtf8("btnTropicTheme"));
    btnTropicTheme->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Tropic_Theme.ico", ":/Revidovuz/icons/tropic_theme_locked.ico", ":/Revidovuz/icons/tropic_theme_selected.ico", IconStates::OffAndOn));
    btnTropicTheme->setCheckable(true);
    btnTropicTheme->setAutoExclusive(true);
    btnTropicTheme->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTropicTheme->setAutoRaise(true);
    verticalLayout_30->addWidget(btnTropicTheme, 0, Qt::AlignHCenter);
    // Last of the group. A further theme needs the same parent, both flags and a line in
    // retranslateBarsCameraToSelfie, or it would stand outside the group or show no text.
    btnRomanticTheme = new QToolButton(frame_2);
    btnRomanticTheme->setObjectName(QString::fromUtf8("btnRomanticTheme"));
    btnRomanticTheme->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Romantic_Theme.ico", ":/Revidovuz/icons/romantic_theme_locked.ico", ":/Revidovuz/icons/romantic_theme_selected.ico", IconStates::OffAndOn));
    btnRomanticTheme->setCheckable(true);
    btnRomanticTheme->setAutoExclusive(true);
    btnRomanticTheme->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnRomanticTheme->setAutoRaise(true);
    verticalLayout_30->addWidget(btnRomanticTheme, 0, Qt::AlignHCenter);

    // Until this call the frame is a child of barSelfie without a place in its column. Left out,
    // the theme buttons would lie over the other rows at the frame's default position.
    verticalLayout_18->addWidget(frame_2);
    separator_6 = new QFrame(barSelfie);
    separator_6->setObjectName(QString::fromUtf8("separator_6"));
    separator_6->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_6->setFrameShape(QFrame::HLine);
    separator_6->setFrameShadow(QFrame::Plain);
    separator_6->setLineWidth(0);
    verticalLayout_18->addWidget(separator_6);
    // Has the same pictures and the same text, "Camera", as btnCamera in the camera settings bar,
    // but it is a separate button with a checked state of its own. Nothing here links the two, so
    // code that wants them to agree has to set both.
    btnSettingsInSelfie = new QToolButton(barSelfie);
    btnSettingsInSelfie->setObjectName(QString::fromUtf8("btnSettingsInSelfie"));
    btnSettingsInSelfie->setIcon(FormThreeStateIcon(":/Revidovuz/icons/settings.ico", ":/Revidovuz/icons/settings_locked.ico", ":/Revidovuz/icons/settings_selected.ico", IconStates::OffAndOn));
    btnSettingsInSelfie->setCheckable(true);
    btnSettingsInSelfie->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSettingsInSelfie->setAutoRaise(true);
    verticalLayout_18->addWidget(btnSettingsInSelfie, 0, Qt::AlignHCenter);
    // A single picture and no checked state, like the four actions of the player's bar. It is
    // added last, which puts Back at the bottom of the selfie bar.
    btnBackSelfie = new QToolButton(barSelfie);
    btnBackSelfie->setObjectName(QString::fromUtf8("btnBackSelfie"));
    btnBackSelfie->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackSelfie->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackSelfie->setAutoRaise(true);
    verticalLayout_18->addWidget(btnBackSelfie, 0, Qt::AlignHCenter);

    // Like the three bars before it, this one joins the tool bar's column after it has been
    // filled, and it stands below them.
    verticalLayout_19->addWidget(barSelfie);
}

// Gives the buttons made by setupBarsCameraToSelfie their texts; that method has to run first, as
// its pointers are used without a check. Bars, frames and separators carry no text and do not
// appear here. Running it again after a language change replaces the texts and leaves the checked
// states alone. A button added to the set-up needs a line here too, or it shows only its icon.
void RevidovuzClass::retranslateBarsCameraToSelfie()
{
    btnDepth->setText(QCoreApplication::translate("RevidovuzClass", "Depth View", nullptr));
    // Context and source text form the lookup key, so this button and btnSettingsInSelfie share
    // one translation of "Camera". To word them differently, a disambiguation text would have to
    // take the place of nullptr.
    btnCamera->setText(QCoreApplication::translate("RevidovuzClass", "Camera", nullptr));
    // The text under an icon breaks only where the string contains a line break, so a long
    // translation asks for a wider button.
    btnSetStart->setText(QCoreApplication::translate("RevidovuzClass", "Set Start Frame", nullptr));
    btnShift->setText(QCoreApplication::translate("RevidovuzClass", "Align Mode", nullptr));
    btnCrop->setText(QCoreApplication::translate("RevidovuzClass", "Crop", nullptr));
    btnEdit->setText(QCoreApplication::translate("RevidovuzClass", "Edit", nullptr));
    btnResetViewSV->setText(QCoreApplication::translate("RevidovuzClass", "Reset View", nullptr));
    btnStartServer->setText(QCoreApplication::translate("RevidovuzClass", "Start Server", nullptr));
    btnStartClient->setText(QCoreApplication::translate("RevidovuzClass", "Start Client", nullptr));
    btnFusion->setText(QCoreApplication::translate("RevidovuzClass", "Scan", nullptr));
    btnCalibrateSensor->setText(QCoreApplication::translate("RevidovuzClass", "Calibrate", nullptr));
    btnMakeSelfie->setText(QCoreApplication::translate("RevidovuzClass", "Make Selfie", nullptr));
    btnBackground->setText(QCoreApplication::translate("RevidovuzClass", "Background", nullptr));
    btnClassicTheme->setText(QCoreApplication::translate("RevidovuzClass", "Classic Theme", nullptr));
    btnSeaTheme->setText(QCoreApplication::translate("RevidovuzClass", "Sea Theme", nullptr));
    btnTropicTheme->setText(QCoreApplication::translate("RevidovuzClass", "Tropic Theme", nullptr));
    btnRomanticTheme->setText(QCoreApplication::translate("RevidovuzClass", "Romantic Theme", nullptr));
    btnSettingsInSelfie->setText(QCoreApplication::translate("RevidovuzClass", "Camera", nullptr));
    btnBackSelfie->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
}
