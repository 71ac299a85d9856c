// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: multi-device capture, recording and the video player.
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

// Builds three bars of the left tool bar, for multi-device capture, video recording and the video
// player, and stacks them in verticalLayout_19. Each bar is a widget with its own vertical layout
// that holds a nested sub bar of action buttons and, below it, a separator, a back button or both.
// leftToolBar and verticalLayout_19 are used but not created, so both must exist before setup
// runs. Setup leaves the captions empty; the retranslate method fills them through the member
// pointers, so it must run after setup and can run again when the language changes.
void RevidovuzClass::setupBarsMultiFusionToPlayer()
{
    // leftToolBar owns the bar through Qt's parent link, and the bar in turn owns its layout and
    // children, so no matching delete is needed. A second call to setup would build a second set
    // of widgets and overwrite these pointers, while the first set stayed in the tool bar.
    barMultiFusion = new QWidget(leftToolBar);
    barMultiFusion->setObjectName(QString::fromUtf8("barMultiFusion"));
    verticalLayout_21 = new QVBoxLayout(barMultiFusion);
    verticalLayout_21->setSpacing(10);
    verticalLayout_21->setObjectName(QString::fromUtf8("verticalLayout_21"));
    verticalLayout_21->setContentsMargins(0, 0, 0, 0);

    // The action button sits in this inner widget, while btnBackFromMF is a child of the outer
    // bar. Hiding or disabling the inner widget therefore leaves the way back usable, which would
    // be lost if the back button moved inside.
    subBarMultiFusionMain = new QWidget(barMultiFusion);
    subBarMultiFusionMain->setObjectName(QString::fromUtf8("subBarMultiFusionMain"));
    verticalLayout_16 = new QVBoxLayout(subBarMultiFusionMain);
    verticalLayout_16->setSpacing(10);
    verticalLayout_16->setObjectName(QString::fromUtf8("verticalLayout_16"));
    verticalLayout_16->setContentsMargins(0, 0, 0, 0);
    btnStartMF = new QToolButton(subBarMultiFusionMain);
    btnStartMF->setObjectName(QString::fromUtf8("btnStartMF"));
    // The paths run plain, locked, selected, as their file name suffixes show, so keep that order
    // when replacing icons.
    btnStartMF->setIcon(FormThreeStateIcon(":/Revidovuz/icons/start.ico", ":/Revidovuz/icons/start_locked.ico", ":/Revidovuz/icons/start_selected.ico", IconStates::OffAndOn));
    btnStartMF->setCheckable(false);
    btnStartMF->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartMF->setAutoRaise(true);
    verticalLayout_16->addWidget(btnStartMF, 0, Qt::AlignHCenter);

    verticalLayout_21->addWidget(subBarMultiFusionMain);
    btnBackFromMF = new QToolButton(barMultiFusion);
    btnBackFromMF->setObjectName(QString::fromUtf8("btnBackFromMF"));
    btnBackFromMF->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromMF->setCheckable(false);
    btnBackFromMF->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromMF->setAutoRaise(true);
    verticalLayout_21->addWidget(btnBackFromMF, 0, Qt::AlignHCenter);

    // Widgets take their place in verticalLayout_19 in the order they are added, so moving one of
    // these blocks moves its bar. No bar is hidden here; which ones show at a given moment has to
    // be settled after setup.
    verticalLayout_19->addWidget(barMultiFusion);
    barVideo = new QWidget(leftToolBar);
    barVideo->setObjectName(QString::fromUtf8("barVideo"));
    verticalLayout_45 = new QVBoxLayout(barVideo);
    verticalLayout_45->setSpacing(13);
    verticalLayout_45->setObjectName(QString::fromUtf8("verticalLayout_45"));
    verticalLayout_45->setContentsMargins(0, 0, 0, 0);

    subBarVideo = new QWidget(barVideo);
    subBarVideo->setObjectName(QString::fromUtf8("subBarVideo"));
    verticalLayout_46 = new QVBoxLayout(subBarVideo);
    verticalLayout_46->setSpacing(10);
    verticalLayout_46->setObjectName(QString::fromUtf8("verticalLayout_46"));
    // Margins are given as left, top, right, bottom. The 10 at the bottom adds to the spacing of
    // 13 in verticalLayout_45, so at least 10 + 13 = 23 pixels lie between btnStopVideo and
    // separator_20. Changing either number moves the line.
    verticalLayout_46->setContentsMargins(10, 0, 10, 10);
    btnStartVideo = new QToolButton(subBarVideo);
    btnStartVideo->setObjectName(QString::fromUtf8("btnStartVideo"));
    btnStartVideo->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    btnStartVideo->setCheckable(false);
    btnStartVideo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartVideo->setAutoRaise(true);
    verticalLayout_46->addWidget(btnStartVideo, 0, Qt::AlignHCenter);
    btnStopVideo = new QToolButton(subBarVideo);
    btnStopVideo->setObjectName(QString::fromUtf8("btnStopVideo"));
    btnStopVideo->setIcon(FormIcon(":/Revidovuz/icons/stop.ico"));
    btnStopVideo->setCheckable(false);
    btnStopVideo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStopVideo->setAutoRaise(true);
    verticalLayout_46->addWidget(btnStopVideo, 0, Qt::AlignHCenter);

    verticalLayout_45->addWidget(subBarVideo);
    // The separator is a child of barVideo, so it stays visible when just subBarVideo is hidden.
    // Its plain line has width 0, which leaves its look to the shared SeparatorStyleSheet.
    separator_20 = new QFrame(barVideo);
    separator_20->setObjectName(QString::fromUtf8("separator_20"));
    separator_20->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_20->setFrameShape(QFrame::HLine);
    separator_20->setFrameShadow(QFrame::Plain);
    separator_20->setLineWidth(0);
    verticalLayout_45->addWidget(separator_20);

    verticalLayout_19->addWidget(barVideo);
    barVideoPlayer = new QWidget(leftToolBar);
    barVideoPlayer->setObjectName(QString::fromUtf8("barVideoPlayer"));
    verticalLayout_47 = new QVBoxLayout(barVideoPlayer);
    verticalLayout_47->setSpacing(10);
    verticalLayout_47->setObjectName(QString::fromUtf8("verticalLayout_47"));
    verticalLayout_47->setContentsMargins(0, 0, 0, 0);

    subBarVideoPlayer = new QWidget(barVideoPlayer);
    subBarVideoPlayer->setObjectName(QString::fromUtf8("subBarVideoPlayer"));
    verticalLayout_48 = new QVBoxLayout(subBarVideoPlayer);
    verticalLayout_48->setSpacing(10);
    verticalLayout_48->setObjectName(QString::fromUtf8("verticalLayout_48"));
    verticalLayout_48->setContentsMargins(0, 0, 0, 0);
    btnRotateVideo = new QToolButton(subBarVideoPlayer);
    btnRotateVideo->setObjectName(QString::fromUtf8("btnRotateVideo"));
    btnRotateVideo->setIcon(FormThreeStateIcon(":/Revidovuz/icons/grey/common/rotationClockwise.svg", ":/Revidovuz/icons/reset_locked.ico", ":/Revidovuz/icons/reset_selected.ico", IconStates::OffAndOn));
    btnRotateVideo->setCheckable(false);
    btnRotateVideo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnRotateVideo->setAutoRaise(true);
    verticalLayout_48->addWidget(btnRotateVideo, 0, Qt::AlignHCenter);
    // This line belongs to the sub bar and sits between the rotate button and the frame selection
    // buttons, so it disappears together with them, unlike separator_26 further down.
    separator_27 = new QFrame(subBarVideoPlayer);
    separator_27->setObjectName(QString::fromUtf8("separator_27"));
    separator_27->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_27->setFrameShape(QFrame::HLine);
    separator_27->setFrameShadow(QFrame::Plain);
    separator_27->setLineWidth(0);
    verticalLayout_48->addWidget(separator_27);
    btnSetStartFrame = new QToolButton(subBarVideoPlayer);
    btnSetStartFrame->setObjectName(QString::fromUtf8("btnSetStartFrame"));
    btnSetStartFrame->setIcon(FormIcon(":/Revidovuz/icons/grey/player/startFrame.svg"));
    btnSetStartFrame->setCheckable(false);
    btnSetStartFrame->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSetStartFrame->setAutoRaise(true);
    verticalLayout_48->addWidget(btnSetStartFrame, 0, Qt::AlignHCenter);
    btnSetEndFrame = new QToolButton(subBarVideoPlayer);
    btnSetEndFrame->setObjectName(QString::fromUtf8("btnSetEndFrame"));
    btnSetEndFrame->setIcon(FormIcon(":/Revidovuz/icons/grey/player/endFrame.svg"));
    btnSetEndFrame->setCheckable(false);
    btnSetEndFrame->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSetEndFrame->setAutoRaise(true);
    verticalLayout_48->addWidget(btnSetEndFrame, 0, Qt::AlignHCenter);
    btnClearSelection = new QToolButton(subBarVideoPlayer);
    btnClearSelection->setObjectName(QString::fromUtf8("btnClearSelection"));
    btnClearSelection->setIcon(FormIcon(":/Revidovuz/icons/grey/player/clear.svg"));
    btnClearSelection->setCheckable(false);
    btnClearSelection->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnClearSelection->setAutoRaise(true);
    verticalLayout_48->addWidget(btnClearSelection, 0, Qt::AlignHCenter);

    verticalLayout_47->addWidget(subBarVideoPlayer);
    separator_26 = new QFrame(barVideoPlayer);
    separator_26->setObjectName(QString::fromUtf8("separator_26"));
    separator_26->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_26->setFrameShape(QFrame::HLine);
    separator_26->setFrameShadow(QFrame::Plain);
    separator_26->setLineWidth(0);
    verticalLayout_47->addWidget(separator_26);
    // Has the same icon and caption as btnBackFromMF, so code that handles both has to tell them
    // apart by pointer or object name.
    btnBackFromVideoPlayer = new QToolButton(barVideoPlayer);
    btnBackFromVideoPlayer->setObjectName(QString::fromUtf8("btnBackFromVideoPlayer"));
    btnBackFromVideoPlayer->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromVideoPlayer->setCheckable(false);
    btnBackFromVideoPlayer->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromVideoPlayer->setAutoRaise(true);
    verticalLayout_47->addWidget(btnBackFromVideoPlayer, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barVideoPlayer);
}

// Looks up each caption and sets it on the existing button. translate() returns the English source
// text when no translation is found, so the buttons get a caption either way. The context and the
// source text are both part of the lookup key, so editing either one detaches the caption from its
// existing translations.
void RevidovuzClass::retranslateBarsMultiFusionToPlayer()
{
    btnStartMF->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    btnBackFromMF->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    // Uses the same context and source text as btnStartMF, with no disambiguation, so both buttons
    // share one translation. Wording them differently in some language needs a distinct third
    // argument.
    btnStartVideo->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    btnStopVideo->setText(QCoreApplication::translate("RevidovuzClass", "Stop", nullptr));
    // The degree sign is not ASCII, and translate() reads the source text as UTF-8. The file has
    // to stay saved as UTF-8, or the sign shows as wrong characters and the lookup key no longer
    // matches.
    btnRotateVideo->setText(QCoreApplication::translate("RevidovuzClass", "90° Rotate", nullptr));
    btnSetStartFrame->setText(QCoreApplication::translate("RevidovuzClass", "Set Start Frame", nullptr));
    btnSetEndFrame->setText(QCoreApplication::translate("RevidovuzClass", "Set End Frame", nullptr));
    btnClearSelection->setText(QCoreApplication::translate("RevidovuzClass", "Clear Selection", nullptr));
    btnBackFromVideoPlayer->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
}
