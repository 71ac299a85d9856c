// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: mesh result, processing, sensor calibration, turntable cut, camera calibration and turntable head.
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

// Builds six separate bars of the left tool bar and gives their buttons captions.
// setupBarsMeshToTurntableHead finishes one bar after another and appends each directly to the
// shared column verticalLayout_19, so their order in the code is their order from top to bottom.
// leftToolBar and that layout must be ready beforehand. retranslateBarsMeshToTurntableHead then
// sets the texts through the pointers stored by setup, and can be repeated after a language
// change. The bars share no widgets, so each can be shown or hidden without touching the others;
// neither method decides which one is visible.
void RevidovuzClass::setupBarsMeshToTurntableHead()
{
    // Bars are created with leftToolBar as parent, which owns and later deletes them. Adding a bar
    // to the layout only manages its geometry; were the parent left out, the bar would be a
    // parentless window until a layout adopted it.
    barShowMesh = new QWidget(leftToolBar);
    barShowMesh->setObjectName(QString::fromUtf8("barShowMesh"));
    verticalLayout_17 = new QVBoxLayout(barShowMesh);
    verticalLayout_17->setSpacing(10);
    verticalLayout_17->setObjectName(QString::fromUtf8("verticalLayout_17"));
    verticalLayout_17->setContentsMargins(0, 0, 0, 0);

    // The frame draws nothing, because NoFrame leaves no outline for the shadow setting to affect.
    // Its job is to be the common parent of the two buttons below, which sets the limits of their
    // auto-exclusive pair.
    frame_4 = new QFrame(barShowMesh);
    frame_4->setObjectName(QString::fromUtf8("frame_4"));
    frame_4->setFrameShape(QFrame::NoFrame);
    frame_4->setFrameShadow(QFrame::Raised);
    verticalLayout_37 = new QVBoxLayout(frame_4);
    verticalLayout_37->setSpacing(10);
    verticalLayout_37->setObjectName(QString::fromUtf8("verticalLayout_37"));
    verticalLayout_37->setContentsMargins(0, 0, 0, 0);
    btnSurfaceSM = new QToolButton(frame_4);
    btnSurfaceSM->setObjectName(QString::fromUtf8("btnSurfaceSM"));
    btnSurfaceSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/surface.svg"));
    btnSurfaceSM->setCheckable(true);
    // Auto-exclusive buttons with the same parent behave like radio buttons. Neither starts
    // checked; after a click on Surface it is checked, a click on Texture then checks Texture and
    // releases Surface, and a second click on Texture changes nothing. Moving one of them out of
    // frame_4 would break the pair, and another auto-exclusive checkable button placed in the
    // frame would join it.
    btnSurfaceSM->setAutoExclusive(true);
    btnSurfaceSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSurfaceSM->setAutoRaise(true);
    verticalLayout_37->addWidget(btnSurfaceSM, 0, Qt::AlignHCenter);
    btnTextureSM = new QToolButton(frame_4);
    btnTextureSM->setObjectName(QString::fromUtf8("btnTextureSM"));
    btnTextureSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/texture.svg"));
    btnTextureSM->setCheckable(true);
    btnTextureSM->setAutoExclusive(true);
    btnTextureSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTextureSM->setAutoRaise(true);
    verticalLayout_37->addWidget(btnTextureSM, 0, Qt::AlignHCenter);

    verticalLayout_17->addWidget(frame_4);
    // This separator is a child of the bar, not of frame_4, so hiding the frame leaves the line
    // standing at the top. To remove the pair cleanly, hide both widgets.
    separator_18 = new QFrame(barShowMesh);
    separator_18->setObjectName(QString::fromUtf8("separator_18"));
    separator_18->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_18->setFrameShape(QFrame::HLine);
    separator_18->setFrameShadow(QFrame::Plain);
    separator_18->setLineWidth(0);
    verticalLayout_17->addWidget(separator_18);
    // Wireframe, Light and Measurements are toggles outside the exclusive pair. Their states are
    // independent of each other and of Surface and Texture, so, for example, Texture, Wireframe
    // and Light can all be down together. None is given a checked state here, so they start
    // released.
    btnWireframeSM = new QToolButton(barShowMesh);
    btnWireframeSM->setObjectName(QString::fromUtf8("btnWireframeSM"));
    btnWireframeSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/wireframe.svg"));
    btnWireframeSM->setCheckable(true);
    btnWireframeSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnWireframeSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnWireframeSM, 0, Qt::AlignHCenter);
    btnLightSM = new QToolButton(barShowMesh);
    btnLightSM->setObjectName(QString::fromUtf8("btnLightSM"));
    btnLightSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/light.svg"));
    btnLightSM->setCheckable(true);
    btnLightSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnLightSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnLightSM, 0, Qt::AlignHCenter);
    btnMeasurementsSM = new QToolButton(barShowMesh);
    btnMeasurementsSM->setObjectName(QString::fromUtf8("btnMeasurementsSM"));
    btnMeasurementsSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/measurements.svg"));
    btnMeasurementsSM->setCheckable(true);
    btnMeasurementsSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnMeasurementsSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnMeasurementsSM, 0, Qt::AlignHCenter);
    // Reset View and Restore are push buttons with the same icon, so the user tells them apart by
    // caption alone. They are still two separate objects, and a handler attached to one does not
    // receive the clicks of the other.
    btnResetViewSM = new QToolButton(barShowMesh);
    btnResetViewSM->setObjectName(QString::fromUtf8("btnResetViewSM"));
    btnResetViewSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/reset.svg"));
    btnResetViewSM->setCheckable(false);
    btnResetViewSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetViewSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnResetViewSM, 0, Qt::AlignHCenter);
    btnRestoreSM = new QToolButton(barShowMesh);
    btnRestoreSM->setObjectName(QString::fromUtf8("btnRestoreSM"));
    btnRestoreSM->setIcon(FormIcon(":/Revidovuz/icons/grey/mesh/reset.svg"));
    btnRestoreSM->setCheckable(false);
    btnRestoreSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnRestoreSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnRestoreSM, 0, Qt::AlignHCenter);
    separator_19 = new QFrame(barShowMesh);
    separator_19->setObjectName(QString::fromUtf8("separator_19"));
    separator_19->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_19->setFrameShape(QFrame::HLine);
    separator_19->setFrameShadow(QFrame::Plain);
    separator_19->setLineWidth(0);
    verticalLayout_17->addWidget(separator_19);
    // Stands below the second separator and directly in the bar, so it remains available when
    // frame_4 or single toggles are hidden.
    btnBackSM = new QToolButton(barShowMesh);
    btnBackSM->setObjectName(QString::fromUtf8("btnBackSM"));
    btnBackSM->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackSM->setCheckable(false);
    btnBackSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackSM->setAutoRaise(true);
    verticalLayout_17->addWidget(btnBackSM, 0, Qt::AlignHCenter);

    // The mesh bar is complete and joins the column before the next one is begun. Moving this call
    // behind a later bar's addWidget would move the bar down on screen, although its contents
    // would be unchanged.
    verticalLayout_19->addWidget(barShowMesh);
    barMeshProcessing = new QWidget(leftToolBar);
    barMeshProcessing->setObjectName(QString::fromUtf8("barMeshProcessing"));
    verticalLayout_1 = new QVBoxLayout(barMeshProcessing);
    verticalLayout_1->setSpacing(10);
    verticalLayout_1->setObjectName(QString::fromUtf8("verticalLayout_1"));
    verticalLayout_1->setContentsMargins(0, 0, 0, 0);
    // The only button of this bar. It still has a bar of its own, so it can be switched by
    // visibility like its neighbours, without special treatment for a single button.
    btnStopSM = new QToolButton(barMeshProcessing);
    btnStopSM->setObjectName(QString::fromUtf8("btnStopSM"));
    btnStopSM->setIcon(FormThreeStateIcon(":/Revidovuz/icons/stop.ico", ":/Revidovuz/icons/stop_locked.ico", ":/Revidovuz/icons/stop_selected.ico", IconStates::OffAndOn));
    btnStopSM->setCheckable(false);
    btnStopSM->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStopSM->setAutoRaise(true);
    verticalLayout_1->addWidget(btnStopSM, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barMeshProcessing);
    // Two groups and a Back button. Chessboard and turntable calibration sit in separate widgets,
    // so either set of buttons can be shown alone while Back, a child of the bar itself, stays in
    // place.
    barSensorCalibration = new QWidget(leftToolBar);
    barSensorCalibration->setObjectName(QString::fromUtf8("barSensorCalibration"));
    verticalLayout_25 = new QVBoxLayout(barSensorCalibration);
    verticalLayout_25->setSpacing(10);
    verticalLayout_25->setObjectName(QString::fromUtf8("verticalLayout_25"));
    verticalLayout_25->setContentsMargins(0, 0, 0, 0);

    subBarChessboardCalibration = new QWidget(barSensorCalibration);
    subBarChessboardCalibration->setObjectName(QString::fromUtf8("subBarChessboardCalibration"));
    verticalLayout_26 = new QVBoxLayout(subBarChessboardCalibration);
    verticalLayout_26->setSpacing(10);
    verticalLayout_26->setObjectName(QString::fromUtf8("verticalLayout_26"));
    // The order is left, top, right, bottom, so this group gets 5 pixels on either side and none
    // above or below. With a widest button of 60 pixels the group asks for 70, while Back, placed
    // outside the group, adds no such margin. The turntable group below uses the same values,
    // which keeps the width steady when switching between groups with equally wide buttons.
    verticalLayout_26->setContentsMargins(5, 0, 5, 0);
    btnCalibrateSC = new QToolButton(subBarChessboardCalibration);
    btnCalibrateSC->setObjectName(QString::fromUtf8("btnCalibrateSC"));
    btnCalibrateSC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    btnCalibrateSC->setCheckable(false);
    btnCalibrateSC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCalibrateSC->setAutoRaise(true);
    verticalLayout_26->addWidget(btnCalibrateSC, 0, Qt::AlignHCenter);
    // Has the same images and the same caption as btnCalibrateSC above. What distinguishes the two
    // is their place in the group and their object name, so take care to connect or hide the
    // intended one.
    btnCalibrate3Desk = new QToolButton(subBarChessboardCalibration);
    btnCalibrate3Desk->setObjectName(QString::fromUtf8("btnCalibrate3Desk"));
    btnCalibrate3Desk->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    btnCalibrate3Desk->setCheckable(false);
    btnCalibrate3Desk->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCalibrate3Desk->setAutoRaise(true);
    verticalLayout_26->addWidget(btnCalibrate3Desk, 0, Qt::AlignHCenter);
    btnSetupTurntableSC = new QToolButton(subBarChessboardCalibration);
    btnSetupTurntableSC->setObjectName(QString::fromUtf8("btnSetupTurntableSC"));
    btnSetupTurntableSC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan.ico", ":/Revidovuz/icons/turntable_scan_locked.ico", ":/Revidovuz/icons/turntable_scan_selected.ico", IconStates::OffAndOn));
    btnSetupTurntableSC->setCheckable(false);
    btnSetupTurntableSC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSetupTurntableSC->setAutoRaise(true);
    verticalLayout_26->addWidget(btnSetupTurntableSC, 0, Qt::AlignHCenter);

    verticalLayout_25->addWidget(subBarChessboardCalibration);

    // No separator is placed between this group and the previous one. If both are visible, the 10
    // pixels of spacing from verticalLayout_25 are what sets them apart.
    subBarTurntableCalibration = new QWidget(barSensorCalibration);
    subBarTurntableCalibration->setObjectName(QString::fromUtf8("subBarTurntableCalibration"));
    verticalLayout_27 = new QVBoxLayout(subBarTurntableCalibration);
    verticalLayout_27->setSpacing(10);
    verticalLayout_27->setObjectName(QString::fromUtf8("verticalLayout_27"));
    verticalLayout_27->setContentsMargins(5, 0, 5, 0);
    btnSaveTurntableSC = new QToolButton(subBarTurntableCalibration);
    btnSaveTurntableSC->setObjectName(QString::fromUtf8("btnSaveTurntableSC"));
    btnSaveTurntableSC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan_save.ico", ":/Revidovuz/icons/turntable_scan_save_locked.ico", ":/Revidovuz/icons/turntable_scan_save_selected.ico", IconStates::OffAndOn));
    btnSaveTurntableSC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSaveTurntableSC->setAutoRaise(true);
    verticalLayout_27->addWidget(btnSaveTurntableSC, 0, Qt::AlignHCenter);
    // A push button like its counterpart on the scanning bar's calibration page, but a different
    // object: the SC suffix marks the buttons of this bar, so check the suffix when looking one
    // up.
    btnResetTurntableSC = new QToolButton(subBarTurntableCalibration);
    btnResetTurntableSC->setObjectName(QString::fromUtf8("btnResetTurntableSC"));
    btnResetTurntableSC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Reset.ico", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnResetTurntableSC->setCheckable(false);
    btnResetTurntableSC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetTurntableSC->setAutoRaise(true);
    verticalLayout_27->addWidget(btnResetTurntableSC, 0, Qt::AlignHCenter);

    verticalLayout_25->addWidget(subBarTurntableCalibration);
    btnBackFromSC = new QToolButton(barSensorCalibration);
    btnBackFromSC->setObjectName(QString::fromUtf8("btnBackFromSC"));
    btnBackFromSC->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromSC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromSC->setAutoRaise(true);
    verticalLayout_25->addWidget(btnBackFromSC, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barSensorCalibration);
    barTurntableCut = new QWidget(leftToolBar);
    barTurntableCut->setObjectName(QString::fromUtf8("barTurntableCut"));
    verticalLayout_35 = new QVBoxLayout(barTurntableCut);
    verticalLayout_35->setSpacing(10);
    verticalLayout_35->setObjectName(QString::fromUtf8("verticalLayout_35"));
    verticalLayout_35->setContentsMargins(0, 0, 0, 0);

    // Common parent of the two save buttons. One visibility change on it covers both, while Undo
    // and Back below belong to the bar and are unaffected.
    switcher_2 = new QWidget(barTurntableCut);
    switcher_2->setObjectName(QString::fromUtf8("switcher_2"));
    verticalLayout_38 = new QVBoxLayout(switcher_2);
    verticalLayout_38->setSpacing(10);
    verticalLayout_38->setObjectName(QString::fromUtf8("verticalLayout_38"));
    verticalLayout_38->setContentsMargins(0, 0, 0, 0);
    btnSaveCut = new QToolButton(switcher_2);
    btnSaveCut->setObjectName(QString::fromUtf8("btnSaveCut"));
    btnSaveCut->setIcon(FormThreeStateIcon(":/Revidovuz/icons/save_scan.ico", ":/Revidovuz/icons/save_scan_locked.ico", ":/Revidovuz/icons/save_scan_selected.ico", IconStates::OffAndOn));
    btnSaveCut->setCheckable(false);
    btnSaveCut->setAutoExclusive(true);
    btnSaveCut->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSaveCut->setAutoRaise(true);
    verticalLayout_38->addWidget(btnSaveCut, 0, Qt::AlignHCenter);
    btnSaveCutParams = new QToolButton(switcher_2);
    btnSaveCutParams->setObjectName(QString::fromUtf8("btnSaveCutParams"));
    // Both save buttons load the same images, so the caption has to make clear which of them
    // stores the cut and which its parameters. They are push buttons and keep no state after a
    // click.
    btnSaveCutParams->setIcon(FormThreeStateIcon(":/Revidovuz/icons/save_scan.ico", ":/Revidovuz/icons/save_scan_locked.ico", ":/Revidovuz/icons/save_scan_selected.ico", IconStates::OffAndOn));
    btnSaveCutParams->setCheckable(false);
    btnSaveCutParams->setAutoExclusive(true);
    btnSaveCutParams->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSaveCutParams->setAutoRaise(true);
    verticalLayout_38->addWidget(btnSaveCutParams, 0, Qt::AlignHCenter);

    verticalLayout_35->addWidget(switcher_2);
    btnUndo = new QToolButton(barTurntableCut);
    btnUndo->setObjectName(QString::fromUtf8("btnUndo"));
    // Undo borrows the reset images, so a change to those files also alters the reset buttons that
    // load them. The capital R in the first path is significant, as resource names are
    // case-sensitive.
    btnUndo->setIcon(FormThreeStateIcon(":/Revidovuz/icons/Reset.ico", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnUndo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnUndo->setAutoRaise(true);
    verticalLayout_35->addWidget(btnUndo, 0, Qt::AlignHCenter);
    btnTurntableCutBack = new QToolButton(barTurntableCut);
    btnTurntableCutBack->setObjectName(QString::fromUtf8("btnTurntableCutBack"));
    btnTurntableCutBack->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnTurntableCutBack->setCheckable(false);
    btnTurntableCutBack->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTurntableCutBack->setAutoRaise(true);
    verticalLayout_35->addWidget(btnTurntableCutBack, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barTurntableCut);
    // A flat bar: its three buttons sit directly in verticalLayout_29 without groups or
    // separators. Hiding a part of it therefore means hiding buttons one by one.
    barCameraCalibration = new QWidget(leftToolBar);
    barCameraCalibration->setObjectName(QString::fromUtf8("barCameraCalibration"));
    verticalLayout_29 = new QVBoxLayout(barCameraCalibration);
    verticalLayout_29->setSpacing(10);
    verticalLayout_29->setObjectName(QString::fromUtf8("verticalLayout_29"));
    verticalLayout_29->setContentsMargins(0, 0, 0, 0);
    btnStartCalibrateCC = new QToolButton(barCameraCalibration);
    btnStartCalibrateCC->setObjectName(QString::fromUtf8("btnStartCalibrateCC"));
    btnStartCalibrateCC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start.ico", ":/Revidovuz/icons/start_locked.ico", ":/Revidovuz/icons/start_selected.ico", IconStates::OffAndOn));
    btnStartCalibrateCC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartCalibrateCC->setAutoRaise(true);
    verticalLayout_29->addWidget(btnStartCalibrateCC, 0, Qt::AlignHCenter);
    btnPrintBoardCC = new QToolButton(barCameraCalibration);
    btnPrintBoardCC->setObjectName(QString::fromUtf8("btnPrintBoardCC"));
    // The calibration picture also appears on the two Calibrate buttons of the sensor bar, but
    // here the button is for printing the board.
    btnPrintBoardCC->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    btnPrintBoardCC->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnPrintBoardCC->setAutoRaise(true);
    verticalLayout_29->addWidget(btnPrintBoardCC, 0, Qt::AlignHCenter);
    btnBackFromCameraCalibration = new QToolButton(barCameraCalibration);
    btnBackFromCameraCalibration->setObjectName(QString::fromUtf8("btnBackFromCameraCalibration"));
    btnBackFromCameraCalibration->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromCameraCalibration->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromCameraCalibration->setAutoRaise(true);
    verticalLayout_29->addWidget(btnBackFromCameraCalibration, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barCameraCalibration);
    barTurntableHead = new QWidget(leftToolBar);
    barTurntableHead->setObjectName(QString::fromUtf8("barTurntableHead"));
    verticalLayout_39 = new QVBoxLayout(barTurntableHead);
    verticalLayout_39->setSpacing(10);
    verticalLayout_39->setObjectName(QString::fromUtf8("verticalLayout_39"));
    verticalLayout_39->setContentsMargins(0, 0, 0, 0);
    btnStartTTHead = new QToolButton(barTurntableHead);
    btnStartTTHead->setObjectName(QString::fromUtf8("btnStartTTHead"));
    // Passes OffOnly, whereas the other three-state icons in this method pass OffAndOn. The button
    // is not checkable and so does not enter a checked state; if it is ever made a toggle, look at
    // this argument again.
    btnStartTTHead->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start.ico", ":/Revidovuz/icons/start_locked.ico", ":/Revidovuz/icons/start_selected.ico", IconStates::OffOnly));
    btnStartTTHead->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartTTHead->setAutoRaise(true);
    verticalLayout_39->addWidget(btnStartTTHead, 0, Qt::AlignHCenter);
    btnTTHeadDepth = new QToolButton(barTurntableHead);
    btnTTHeadDepth->setObjectName(QString::fromUtf8("btnTTHeadDepth"));
    btnTTHeadDepth->setIcon(FormThreeStateIcon(":/Revidovuz/icons/open_scan.ico", ":/Revidovuz/icons/open_scan_locked.ico", ":/Revidovuz/icons/open_scan_selected.ico", IconStates::OffAndOn));
    btnTTHeadDepth->setCheckable(true);
    // States the default explicitly: Depth View and Camera are separate toggles although they
    // share a parent. Setting both to true would link them, and switching on Camera would then
    // switch off Depth View.
    btnTTHeadDepth->setAutoExclusive(false);
    btnTTHeadDepth->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTTHeadDepth->setAutoRaise(true);
    verticalLayout_39->addWidget(btnTTHeadDepth, 0, Qt::AlignHCenter);
    btnTTHeadCamera = new QToolButton(barTurntableHead);
    btnTTHeadCamera->setObjectName(QString::fromUtf8("btnTTHeadCamera"));
    btnTTHeadCamera->setIcon(FormThreeStateIcon(":/Revidovuz/icons/settings.ico", ":/Revidovuz/icons/settings_locked.ico", ":/Revidovuz/icons/settings_selected.ico", IconStates::OffAndOn));
    btnTTHeadCamera->setCheckable(true);
    btnTTHeadCamera->setAutoExclusive(false);
    btnTTHeadCamera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTTHeadCamera->setAutoRaise(true);
    verticalLayout_39->addWidget(btnTTHeadCamera, 0, Qt::AlignHCenter);
    // Each bar here that offers a way back has its own button with the same arrow icon, because a
    // widget can have just one parent and one place. Handling for leaving a bar must be attached
    // to each of these buttons.
    btnBackFromTTHead = new QToolButton(barTurntableHead);
    btnBackFromTTHead->setObjectName(QString::fromUtf8("btnBackFromTTHead"));
    btnBackFromTTHead->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromTTHead->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromTTHead->setAutoRaise(true);
    verticalLayout_39->addWidget(btnBackFromTTHead, 0, Qt::AlignHCenter);

    // Last bar of this method. Bars appended to verticalLayout_19 by a later setup call will come
    // below it.
    verticalLayout_19->addWidget(barTurntableHead);
}

// Dereferences the pointers without a check, so calling it before setup would access unset
// members. When a button is added to or removed from setup, this list has to change with it: a
// missing line leaves the button without text, and a line for a button that is no longer created
// uses a bad pointer.
void RevidovuzClass::retranslateBarsMeshToTurntableHead()
{
    btnSurfaceSM->setText(QCoreApplication::translate("RevidovuzClass", "Surface", nullptr));
    btnTextureSM->setText(QCoreApplication::translate("RevidovuzClass", "Texture", nullptr));
    btnWireframeSM->setText(QCoreApplication::translate("RevidovuzClass", "Wireframe", nullptr));
    btnLightSM->setText(QCoreApplication::translate("RevidovuzClass", "Light", nullptr));
    btnMeasurementsSM->setText(QCoreApplication::translate("RevidovuzClass", "Measurements", nullptr));
    // The two source texts are separate keys, so Reset View and Restore can and should be
    // translated differently; with their identical icon, the wording is the user's only guide.
    btnResetViewSM->setText(QCoreApplication::translate("RevidovuzClass", "Reset View", nullptr));
    btnRestoreSM->setText(QCoreApplication::translate("RevidovuzClass", "Restore", nullptr));
    btnBackSM->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnStopSM->setText(QCoreApplication::translate("RevidovuzClass", "Stop", nullptr));
    btnCalibrateSC->setText(QCoreApplication::translate("RevidovuzClass", "Calibrate", nullptr));
    // The key equals that of btnCalibrateSC, so the two captions cannot drift apart: one
    // translation entry serves both. A disambiguation string instead of nullptr would split them.
    btnCalibrate3Desk->setText(QCoreApplication::translate("RevidovuzClass", "Calibrate", nullptr));
    // The longest captions decide the width of their bar, since the text stands on one line under
    // the icon. A longer translation of this one widens the whole sensor calibration bar while the
    // button is visible.
    btnSetupTurntableSC->setText(QCoreApplication::translate("RevidovuzClass", "Setup Turntable", nullptr));
    btnSaveTurntableSC->setText(QCoreApplication::translate("RevidovuzClass", "Save", nullptr));
    btnResetTurntableSC->setText(QCoreApplication::translate("RevidovuzClass", "Reset", nullptr));
    btnBackFromSC->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    // Shares its key with btnSaveTurntableSC, so a translation of Save has to suit both the cut
    // and the turntable. The next button has a longer text and with it a key of its own.
    btnSaveCut->setText(QCoreApplication::translate("RevidovuzClass", "Save", nullptr));
    btnSaveCutParams->setText(QCoreApplication::translate("RevidovuzClass", "Save cut params", nullptr));
    btnUndo->setText(QCoreApplication::translate("RevidovuzClass", "Undo", nullptr));
    btnTurntableCutBack->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnStartCalibrateCC->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    btnPrintBoardCC->setText(QCoreApplication::translate("RevidovuzClass", "Print Board", nullptr));
    btnBackFromCameraCalibration->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnStartTTHead->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    btnTTHeadDepth->setText(QCoreApplication::translate("RevidovuzClass", "Depth View", nullptr));
    btnTTHeadCamera->setText(QCoreApplication::translate("RevidovuzClass", "Camera", nullptr));
    // The Back captions in this list use one key and so always read alike in any language.
    btnBackFromTTHead->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
}
