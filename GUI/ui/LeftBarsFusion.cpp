// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: the depth-sensor scanning bar with its nested bars.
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

// Builds the scanning bar of the left tool bar as two pages inside one container and gives their
// buttons captions. setupBarsFusion fills barFusionMain with four stacked groups and a Back
// button, then barFusionCalibrate with the turntable buttons, and finally appends the container to
// the shared column verticalLayout_19. It needs leftToolBar and that layout to exist already.
// retranslateBarsFusion works on the member pointers set here, so it can run only after setup, and
// may run again for a new language. No signals are connected and no initial visibility is chosen
// in either method.
void RevidovuzClass::setupBarsFusion()
{
    // The nesting has three levels: barFusion holds the pages, a page holds groups or buttons, and
    // the groups hold buttons. Hiding a widget hides everything beneath it, so one call on the
    // right level switches the entire bar, one page or one group.
    barFusion = new QWidget(leftToolBar);
    barFusion->setObjectName(QString::fromUtf8("barFusion"));
    verticalLayout_33 = new QVBoxLayout(barFusion);
    verticalLayout_33->setSpacing(10);
    verticalLayout_33->setObjectName(QString::fromUtf8("verticalLayout_33"));
    verticalLayout_33->setContentsMargins(0, 0, 0, 0);

    // First page. It and barFusionCalibrate are siblings in verticalLayout_33, so if both are
    // visible they appear one above the other; showing one page at a time means hiding the other
    // explicitly.
    barFusionMain = new QWidget(barFusion);
    barFusionMain->setObjectName(QString::fromUtf8("barFusionMain"));
    verticalLayout_11 = new QVBoxLayout(barFusionMain);
    verticalLayout_11->setSpacing(10);
    verticalLayout_11->setObjectName(QString::fromUtf8("verticalLayout_11"));
    verticalLayout_11->setContentsMargins(0, 0, 0, 0);

    subBarFusion = new QWidget(barFusionMain);
    subBarFusion->setObjectName(QString::fromUtf8("subBarFusion"));
    verticalLayout_2 = new QVBoxLayout(subBarFusion);
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    btnStart = new QToolButton(subBarFusion);
    btnStart->setObjectName(QString::fromUtf8("btnStart"));
    // The three paths go in a fixed order: the plain image, then the _locked one, then the
    // _selected one. They are ordinary strings, so swapping two of them still compiles and merely
    // shows the wrong picture.
    btnStart->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start.ico", ":/Revidovuz/icons/start_locked.ico", ":/Revidovuz/icons/start_selected.ico", IconStates::OffAndOn));
    btnStart->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStart->setAutoRaise(true);
    verticalLayout_2->addWidget(btnStart, 0, Qt::AlignHCenter);
    btnPause = new QToolButton(subBarFusion);
    btnPause->setObjectName(QString::fromUtf8("btnPause"));
    btnPause->setIcon(FormThreeStateIcon(":/Revidovuz/icons/pause.ico", ":/Revidovuz/icons/pause_locked.ico", ":/Revidovuz/icons/pause_selected.ico", IconStates::OffAndOn));
    // Pause keeps its state: the first click leaves it checked, the second releases it. Start has
    // no setCheckable call and only reports clicks, so code that wants to know whether a scan is
    // running cannot read that from btnStart.
    btnPause->setCheckable(true);
    btnPause->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnPause->setAutoRaise(true);
    verticalLayout_2->addWidget(btnPause, 0, Qt::AlignHCenter);
    btnSetup = new QToolButton(subBarFusion);
    btnSetup->setObjectName(QString::fromUtf8("btnSetup"));
    // Icon and member name do not pair up as one might expect: btnSetup shows the calibration
    // picture, while btnCalibrate below shows the turntable one. Identify these buttons by object
    // name, not by image.
    btnSetup->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    btnSetup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSetup->setAutoRaise(true);
    verticalLayout_2->addWidget(btnSetup, 0, Qt::AlignHCenter);
    btnCalibrate = new QToolButton(subBarFusion);
    btnCalibrate->setObjectName(QString::fromUtf8("btnCalibrate"));
    btnCalibrate->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan.ico", ":/Revidovuz/icons/turntable_scan_locked.ico", ":/Revidovuz/icons/turntable_scan_selected.ico", IconStates::OffAndOn));
    btnCalibrate->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCalibrate->setAutoRaise(true);
    verticalLayout_2->addWidget(btnCalibrate, 0, Qt::AlignHCenter);
    // In this bar the separator closes a group instead of opening it. As a child of subBarFusion
    // it disappears with the group, so the next group then moves to the top without a line above
    // it.
    separator_8 = new QFrame(subBarFusion);
    separator_8->setObjectName(QString::fromUtf8("separator_8"));
    separator_8->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_8->setFrameShape(QFrame::HLine);
    separator_8->setFrameShadow(QFrame::Plain);
    separator_8->setLineWidth(0);
    verticalLayout_2->addWidget(separator_8);

    verticalLayout_11->addWidget(subBarFusion);

    // The three buttons of this group are independent toggles. None is auto-exclusive, so the
    // depth view and the camera settings can both be switched on, and releasing one leaves the
    // others as they were.
    subBarFusionSettings = new QWidget(barFusionMain);
    subBarFusionSettings->setObjectName(QString::fromUtf8("subBarFusionSettings"));
    verticalLayout_10 = new QVBoxLayout(subBarFusionSettings);
    verticalLayout_10->setSpacing(10);
    verticalLayout_10->setObjectName(QString::fromUtf8("verticalLayout_10"));
    verticalLayout_10->setContentsMargins(0, 0, 0, 0);
    btnExternalCamera = new QToolButton(subBarFusionSettings);
    btnExternalCamera->setObjectName(QString::fromUtf8("btnExternalCamera"));
    btnExternalCamera->setIcon(FormThreeStateIcon(":/Revidovuz/icons/canon.ico", ":/Revidovuz/icons/canon_locked.ico", ":/Revidovuz/icons/canon_selected.ico", IconStates::OffAndOn));
    btnExternalCamera->setCheckable(true);
    btnExternalCamera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExternalCamera->setAutoRaise(true);
    verticalLayout_10->addWidget(btnExternalCamera, 0, Qt::AlignHCenter);
    btnDepthInFusion = new QToolButton(subBarFusionSettings);
    btnDepthInFusion->setObjectName(QString::fromUtf8("btnDepthInFusion"));
    btnDepthInFusion->setIcon(FormThreeStateIcon(":/Revidovuz/icons/open_scan.ico", ":/Revidovuz/icons/open_scan_locked.ico", ":/Revidovuz/icons/open_scan_selected.ico", IconStates::OffAndOn));
    btnDepthInFusion->setCheckable(true);
    btnDepthInFusion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnDepthInFusion->setAutoRaise(true);
    verticalLayout_10->addWidget(btnDepthInFusion, 0, Qt::AlignHCenter);
    btnCameraSettingsInFusion = new QToolButton(subBarFusionSettings);
    btnCameraSettingsInFusion->setObjectName(QString::fromUtf8("btnCameraSettingsInFusion"));
    btnCameraSettingsInFusion->setIcon(FormThreeStateIcon(":/Revidovuz/icons/settings.ico", ":/Revidovuz/icons/settings_locked.ico", ":/Revidovuz/icons/settings_selected.ico", IconStates::OffAndOn));
    btnCameraSettingsInFusion->setCheckable(true);
    btnCameraSettingsInFusion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCameraSettingsInFusion->setAutoRaise(true);
    verticalLayout_10->addWidget(btnCameraSettingsInFusion, 0, Qt::AlignHCenter);
    separator_9 = new QFrame(subBarFusionSettings);
    separator_9->setObjectName(QString::fromUtf8("separator_9"));
    separator_9->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_9->setFrameShape(QFrame::HLine);
    separator_9->setFrameShadow(QFrame::Plain);
    separator_9->setLineWidth(0);
    verticalLayout_10->addWidget(separator_9);

    verticalLayout_11->addWidget(subBarFusionSettings);

    // The mode buttons are checkable, but this setup does not make them exclusive. By these calls
    // alone, clicking Shoe and then Toy leaves both checked; a rule of one mode at a time has to
    // come from whoever handles the buttons. None starts out checked, so there is no preselected
    // mode either.
    subBarFusionModes = new QWidget(barFusionMain);
    subBarFusionModes->setObjectName(QString::fromUtf8("subBarFusionModes"));
    verticalLayout_12 = new QVBoxLayout(subBarFusionModes);
    verticalLayout_12->setSpacing(10);
    verticalLayout_12->setObjectName(QString::fromUtf8("verticalLayout_12"));
    verticalLayout_12->setContentsMargins(0, 0, 0, 0);
    btnOther = new QToolButton(subBarFusionModes);
    btnOther->setObjectName(QString::fromUtf8("btnOther"));
    btnOther->setIcon(FormThreeStateIcon(":/Revidovuz/icons/other_white.ico", ":/Revidovuz/icons/other_white_locked.ico", ":/Revidovuz/icons/other_white_selected.ico", IconStates::OffAndOn));
    btnOther->setCheckable(true);
    btnOther->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnOther->setAutoRaise(true);
    verticalLayout_12->addWidget(btnOther, 0, Qt::AlignHCenter);
    btnHighres = new QToolButton(subBarFusionModes);
    btnHighres->setObjectName(QString::fromUtf8("btnHighres"));
    // Uses the same three images as btnOther, so the caption is what tells the two apart for the
    // user. Replacing the image files changes both buttons.
    btnHighres->setIcon(FormThreeStateIcon(":/Revidovuz/icons/other_white.ico", ":/Revidovuz/icons/other_white_locked.ico", ":/Revidovuz/icons/other_white_selected.ico", IconStates::OffAndOn));
    btnHighres->setCheckable(true);
    btnHighres->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnHighres->setAutoRaise(true);
    verticalLayout_12->addWidget(btnHighres, 0, Qt::AlignHCenter);
    btnShoes = new QToolButton(subBarFusionModes);
    btnShoes->setObjectName(QString::fromUtf8("btnShoes"));
    btnShoes->setIcon(FormThreeStateIcon(":/Revidovuz/icons/shoes_white.ico", ":/Revidovuz/icons/shoes_white_locked.ico", ":/Revidovuz/icons/shoes_white_selected.ico", IconStates::OffAndOn));
    btnShoes->setCheckable(true);
    btnShoes->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnShoes->setAutoRaise(true);
    verticalLayout_12->addWidget(btnShoes, 0, Qt::AlignHCenter);
    btnToys = new QToolButton(subBarFusionModes);
    btnToys->setObjectName(QString::fromUtf8("btnToys"));
    btnToys->setIcon(FormThreeStateIcon(":/Revidovuz/icons/toys_white.ico", ":/Revidovuz/icons/toys_white_locked.ico", ":/Revidovuz/icons/toys_white_selected.ico", IconStates::OffAndOn));
    btnToys->setCheckable(true);
    btnToys->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnToys->setAutoRaise(true);
    verticalLayout_12->addWidget(btnToys, 0, Qt::AlignHCenter);
    separator_10 = new QFrame(subBarFusionModes);
    separator_10->setObjectName(QString::fromUtf8("separator_10"));
    separator_10->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_10->setFrameShape(QFrame::HLine);
    separator_10->setFrameShadow(QFrame::Plain);
    separator_10->setLineWidth(0);
    verticalLayout_12->addWidget(separator_10);

    verticalLayout_11->addWidget(subBarFusionModes);

    // This group has no separator of its own. The line above Reset belongs to subBarFusionModes
    // and vanishes when that group is hidden.
    subBarFusionReset = new QWidget(barFusionMain);
    subBarFusionReset->setObjectName(QString::fromUtf8("subBarFusionReset"));
    verticalLayout_40 = new QVBoxLayout(subBarFusionReset);
    verticalLayout_40->setSpacing(10);
    verticalLayout_40->setObjectName(QString::fromUtf8("verticalLayout_40"));
    verticalLayout_40->setContentsMargins(0, 0, 0, 0);
    btnReset = new QToolButton(subBarFusionReset);
    btnReset->setObjectName(QString::fromUtf8("btnReset"));
    // Qt resource paths are case-sensitive. The plain image is written with a capital R and the
    // other two with a small one, so each spelling must match the name under which the file is
    // registered in the resources.
    btnReset->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Reset.ico", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnReset->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnReset->setAutoRaise(true);
    verticalLayout_40->addWidget(btnReset, 0, Qt::AlignHCenter);

    verticalLayout_11->addWidget(subBarFusionReset);
    // Back is a direct child of the page, not of a group. It stays reachable whichever groups are
    // hidden, but goes away with barFusionMain, which is why the calibration page carries a Back
    // button of its own.
    btnBackFromFusion = new QToolButton(barFusionMain);
    btnBackFromFusion->setObjectName(QString::fromUtf8("btnBackFromFusion"));
    btnBackFromFusion->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromFusion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromFusion->setAutoRaise(true);
    verticalLayout_11->addWidget(btnBackFromFusion, 0, Qt::AlignHCenter);

    verticalLayout_33->addWidget(barFusionMain);

    // Second page, with the buttons placed straight into the page layout. There is no group to
    // hide here, so showing a subset means changing the visibility of single buttons.
    barFusionCalibrate = new QWidget(barFusion);
    barFusionCalibrate->setObjectName(QString::fromUtf8("barFusionCalibrate"));
    verticalLayout_20 = new QVBoxLayout(barFusionCalibrate);
    verticalLayout_20->setSpacing(10);
    verticalLayout_20->setObjectName(QString::fromUtf8("verticalLayout_20"));
    verticalLayout_20->setContentsMargins(0, 0, 0, 0);
    btnSaveTurntable = new QToolButton(barFusionCalibrate);
    btnSaveTurntable->setObjectName(QString::fromUtf8("btnSaveTurntable"));
    btnSaveTurntable->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan_save.ico", ":/Revidovuz/icons/turntable_scan_save_locked.ico", ":/Revidovuz/icons/turntable_scan_save_selected.ico", IconStates::OffAndOn));
    btnSaveTurntable->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSaveTurntable->setAutoRaise(true);
    verticalLayout_20->addWidget(btnSaveTurntable, 0, Qt::AlignHCenter);
    btnManual = new QToolButton(barFusionCalibrate);
    btnManual->setObjectName(QString::fromUtf8("btnManual"));
    // Manual reuses the images of btnSaveTurntable directly above it; again the caption and the
    // object name are the difference.
    btnManual->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan_save.ico", ":/Revidovuz/icons/turntable_scan_save_locked.ico", ":/Revidovuz/icons/turntable_scan_save_selected.ico", IconStates::OffAndOn));
    btnManual->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnManual->setAutoRaise(true);
    verticalLayout_20->addWidget(btnManual, 0, Qt::AlignHCenter);
    btnResetTurntable = new QToolButton(barFusionCalibrate);
    btnResetTurntable->setObjectName(QString::fromUtf8("btnResetTurntable"));
    btnResetTurntable->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Reset.ico", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnResetTurntable->setCheckable(false);
    btnResetTurntable->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetTurntable->setAutoRaise(true);
    verticalLayout_20->addWidget(btnResetTurntable, 0, Qt::AlignHCenter);
    // The member name says cancel, but the user sees Back with the same arrow icon as on the main
    // page. Both are separate buttons with separate clicks, so each needs its own handling.
    btnCancelTurntable = new QToolButton(barFusionCalibrate);
    btnCancelTurntable->setObjectName(QString::fromUtf8("btnCancelTurntable"));
    btnCancelTurntable->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnCancelTurntable->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCancelTurntable->setAutoRaise(true);
    verticalLayout_20->addWidget(btnCancelTurntable, 0, Qt::AlignHCenter);

    verticalLayout_33->addWidget(barFusionCalibrate);

    // Only the outer container joins the shared column. The pages are already in verticalLayout_33
    // and follow it, so they must not be added to verticalLayout_19 as well: a widget can sit in
    // one layout only.
    verticalLayout_19->addWidget(barFusion);
}

// Captions must be refreshed here and not in setup, since this is the part that can run again. A
// button added to setup without a line here shows its icon with no text. With TextUnderIcon a long
// translation widens the button, and the widest visible button sets the least width of the bar.
void RevidovuzClass::retranslateBarsFusion()
{
    btnStart->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    btnPause->setText(QCoreApplication::translate("RevidovuzClass", "Pause", nullptr));
    btnSetup->setText(QCoreApplication::translate("RevidovuzClass", "Setup", nullptr));
    btnCalibrate->setText(QCoreApplication::translate("RevidovuzClass", "Calibrate", nullptr));
    btnExternalCamera->setText(QCoreApplication::translate("RevidovuzClass", "Canon", nullptr));
    btnDepthInFusion->setText(QCoreApplication::translate("RevidovuzClass", "Depth View", nullptr));
    btnCameraSettingsInFusion->setText(QCoreApplication::translate("RevidovuzClass", "Camera", nullptr));
    // Several captions differ from the member names: btnOther is shown as General. When tracing a
    // user's report back to code, search for the caption in this method to find the member.
    btnOther->setText(QCoreApplication::translate("RevidovuzClass", "General", nullptr));
    // The leading space belongs to the lookup key and, when no translation is found, to the
    // visible label. Translation entries must contain it exactly as written here.
    btnHighres->setText(QCoreApplication::translate("RevidovuzClass", " High-res", nullptr));
    btnShoes->setText(QCoreApplication::translate("RevidovuzClass", "Shoe", nullptr));
    btnToys->setText(QCoreApplication::translate("RevidovuzClass", "Toy", nullptr));
    btnReset->setText(QCoreApplication::translate("RevidovuzClass", "Reset", nullptr));
    btnBackFromFusion->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnSaveTurntable->setText(QCoreApplication::translate("RevidovuzClass", "Save", nullptr));
    btnManual->setText(QCoreApplication::translate("RevidovuzClass", "Manual", nullptr));
    // Same context and same source text as for btnReset, with no disambiguation argument, so both
    // buttons receive one shared translation. The two Back buttons are tied together in the same
    // way. Giving one of them a different wording takes a distinct source text or a disambiguation
    // string in place of nullptr.
    btnResetTurntable->setText(QCoreApplication::translate("RevidovuzClass", "Reset", nullptr));
    btnCancelTurntable->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
}
