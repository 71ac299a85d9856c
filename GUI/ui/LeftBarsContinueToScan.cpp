// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: the continue and video type bars, files, batch, crop view and scan.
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

// Builds six stacked sections of the left tool bar and, in a separate method, gives their buttons
// and labels their visible text. The setup method needs leftToolBar and verticalLayout_19 to exist
// already: each section is a container widget with its own vertical layout, filled first and then
// appended to verticalLayout_19, so the append order is the top-to-bottom order on screen. The
// retranslate method follows the pointers stored by setup, so it must run after it, and it can run
// again whenever the language changes. Qt parent ownership frees the widgets, and the members are
// plain pointers into that tree. A second setup call would add a second set of widgets and
// redirect the members to it.
void RevidovuzClass::setupBarsContinueToScan()
{
    // Each section has one container so that it can be shown or hidden as a unit. A Qt box layout
    // gives no room to a hidden widget, so hiding the container closes the gap, and the separators
    // inside it vanish too.
    barVideoPlayerContinue = new QWidget(leftToolBar);
    // Lookups by object name compare strings at run time. Renaming the member alone changes
    // nothing for them, while editing this string compiles without complaint and makes a lookup or
    // style selector for the old name miss.
    barVideoPlayerContinue->setObjectName(QString::fromUtf8("barVideoPlayerContinue"));
    // A style sheet set on a container also applies to its descendants, so setting it here reaches
    // both radio buttons nested further down.
    barVideoPlayerContinue->setStyleSheet(QString::fromUtf8(RadioButtonStyleSheet));
    // Passing the widget to the layout's constructor installs the layout on it, so no setLayout
    // call follows. Widgets added later are positioned by this layout, in the order of the
    // addWidget calls.
    verticalLayout_51 = new QVBoxLayout(barVideoPlayerContinue);
    verticalLayout_51->setSpacing(10);
    verticalLayout_51->setObjectName(QString::fromUtf8("verticalLayout_51"));
    // Zero margins let the children reach the edges of the container. The gap between neighbours
    // comes from the spacing alone: with a spacing of 10, a first child 50 pixels high puts the
    // top of the second at 60.
    verticalLayout_51->setContentsMargins(0, 0, 0, 0);
    btnContinueVideoPlayer = new QToolButton(barVideoPlayerContinue);
    btnContinueVideoPlayer->setObjectName(QString::fromUtf8("btnContinueVideoPlayer"));
    // The leading ":/" makes this a path into the Qt resources compiled into the program, not a
    // file on disk. The compiler does not check it, so a mistyped path shows up only at run time,
    // as a button without its picture.
    btnContinueVideoPlayer->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    // The style reserves a line of text below the icon, but no text is given here. The caption
    // arrives from retranslateBarsContinueToScan.
    btnContinueVideoPlayer->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnContinueVideoPlayer->setAutoRaise(true);
    // With an alignment given, the layout keeps the button at its size hint and centres it instead
    // of stretching it across the bar. A longer translated caption therefore widens the button
    // itself.
    verticalLayout_51->addWidget(btnContinueVideoPlayer, 0, Qt::AlignHCenter);
    separator_23 = new QFrame(barVideoPlayerContinue);
    separator_23->setObjectName(QString::fromUtf8("separator_23"));
    separator_23->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    // The HLine shape also gives the frame a fixed vertical size policy, so spare height in the
    // bar does not stretch the line.
    separator_23->setFrameShape(QFrame::HLine);
    separator_23->setFrameShadow(QFrame::Plain);
    separator_23->setLineWidth(0);
    // No alignment is passed, unlike for the buttons, so the line fills the full width of the
    // layout. Centring it would shrink it to its size hint.
    verticalLayout_51->addWidget(separator_23);
    lblVideoType = new QLabel(barVideoPlayerContinue);
    lblVideoType->setObjectName(QString::fromUtf8("lblVideoType"));
    {
        // Only the weight is set on this default-constructed font. Qt merges a widget's font with
        // the one it inherits, so the family and size still follow the parent.
        QFont font;
        font.setBold(true);
        font.setWeight(75);
        lblVideoType->setFont(font);
    }
    lblVideoType->setAlignment(Qt::AlignCenter);
    verticalLayout_51->addWidget(lblVideoType);

    // This extra widget groups the two video type choices so that they can be placed, shown or
    // hidden together, apart from the continue button above them.
    subBarVideoType = new QWidget(barVideoPlayerContinue);
    subBarVideoType->setObjectName(QString::fromUtf8("subBarVideoType"));
    videoTypeLayout = new QVBoxLayout(subBarVideoType);
    videoTypeLayout->setSpacing(10);
    videoTypeLayout->setObjectName(QString::fromUtf8("videoTypeLayout"));
    videoTypeLayout->setContentsMargins(0, 0, 0, 0);

    // Each choice gets a small widget of its own that holds the radio button with its hint below,
    // so the pair moves as one item in videoTypeLayout.
    staticWgt = new QWidget(subBarVideoType);
    staticWgt->setObjectName(QString::fromUtf8("staticWgt"));
    layoutStatic = new QVBoxLayout(staticWgt);
    layoutStatic->setSpacing(6);
    layoutStatic->setObjectName(QString::fromUtf8("layoutStatic"));
    // A margin of -1 means "use the style's default" in Qt, so only the right margin is fixed, at
    // 9 pixels, and the other three can differ between platforms and styles.
    layoutStatic->setContentsMargins(-1, -1, 9, -1);
    // Qt's automatic exclusion for radio buttons works among buttons with the same parent. This
    // one sits alone in staticWgt and rBtnMotion in motionWgt, so sharing a bar does not by itself
    // make checking one uncheck the other. Neither is checked during setup.
    rBtnStatic = new QRadioButton(staticWgt);
    rBtnStatic->setObjectName(QString::fromUtf8("rBtnStatic"));
    rBtnStatic->setStyleSheet(QString());
    layoutStatic->addWidget(rBtnStatic);
    lblStatic = new QLabel(staticWgt);
    lblStatic->setObjectName(QString::fromUtf8("lblStatic"));
    SetPreferredSizePolicy(lblStatic);
    {
        QFont font;
        // Sets just the point size and leaves the rest of the font to inheritance. A font rule in
        // a matching style sheet takes precedence over a font set with setFont, so a change here
        // has no visible effect if such a rule exists.
        font.setPointSize(7);
        lblStatic->setFont(font);
    }
    lblStatic->setStyleSheet(QString::fromUtf8(HintLabelStyleSheet));
    // AlignLeading and AlignLeft are the same flag in Qt, so the result is left plus vertical
    // centre. Without AlignAbsolute, Qt mirrors it to the right in a right-to-left layout.
    lblStatic->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    layoutStatic->addWidget(lblStatic);

    // Left alignment here works together with the centring of subBarVideoType below: the block is
    // centred as a whole while both choices share a left edge. For example, choices 120 and 150
    // wide make a block 150 wide, which in a 170 wide bar starts at 10, and both radio buttons
    // line up from there.
    videoTypeLayout->addWidget(staticWgt, 0, Qt::AlignLeft);

    // Mirrors the static choice step by step, including the margins. Keep the two in step, since a
    // different left margin would break their common left edge.
    motionWgt = new QWidget(subBarVideoType);
    motionWgt->setObjectName(QString::fromUtf8("motionWgt"));
    verticalLayout_56 = new QVBoxLayout(motionWgt);
    verticalLayout_56->setSpacing(6);
    verticalLayout_56->setObjectName(QString::fromUtf8("verticalLayout_56"));
    verticalLayout_56->setContentsMargins(-1, -1, 9, -1);
    rBtnMotion = new QRadioButton(motionWgt);
    rBtnMotion->setObjectName(QString::fromUtf8("rBtnMotion"));
    rBtnMotion->setStyleSheet(QString());
    verticalLayout_56->addWidget(rBtnMotion);
    lblMotion = new QLabel(motionWgt);
    lblMotion->setObjectName(QString::fromUtf8("lblMotion"));
    SetPreferredSizePolicy(lblMotion);
    {
        QFont font;
        font.setPointSize(7);
        lblMotion->setFont(font);
    }
    lblMotion->setStyleSheet(QString::fromUtf8(HintLabelStyleSheet));
    lblMotion->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout_56->addWidget(lblMotion);

    videoTypeLayout->addWidget(motionWgt, 0, Qt::AlignLeft);

    // Added only after both choices are in place, although Qt would accept either order. What
    // matters is its position among the additions to verticalLayout_51, which puts it between the
    // caption and the closing separator.
    verticalLayout_51->addWidget(subBarVideoType, 0, Qt::AlignHCenter);
    // Closes the section with a line. As a child of the section and not of the tool bar, it
    // disappears with it and leaves no stray line behind.
    separator_16 = new QFrame(barVideoPlayerContinue);
    separator_16->setObjectName(QString::fromUtf8("separator_16"));
    separator_16->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_16->setFrameShape(QFrame::HLine);
    separator_16->setFrameShadow(QFrame::Plain);
    separator_16->setLineWidth(0);
    verticalLayout_51->addWidget(separator_16);

    // This first append puts the section above the five others added by this method. Anything
    // already in verticalLayout_19 stays above it.
    verticalLayout_19->addWidget(barVideoPlayerContinue);
    // A second continue section, separate from the one for the video player. Each has its own
    // button, so the two can be shown and connected independently, even though icon and caption
    // are the same.
    barCropContinue = new QWidget(leftToolBar);
    barCropContinue->setObjectName(QString::fromUtf8("barCropContinue"));
    verticalLayout_52 = new QVBoxLayout(barCropContinue);
    verticalLayout_52->setSpacing(10);
    verticalLayout_52->setObjectName(QString::fromUtf8("verticalLayout_52"));
    verticalLayout_52->setContentsMargins(0, 0, 0, 0);
    btnContinueCrop = new QToolButton(barCropContinue);
    btnContinueCrop->setObjectName(QString::fromUtf8("btnContinueCrop"));
    btnContinueCrop->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    btnContinueCrop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnContinueCrop->setAutoRaise(true);
    verticalLayout_52->addWidget(btnContinueCrop, 0, Qt::AlignHCenter);
    separator_15 = new QFrame(barCropContinue);
    separator_15->setObjectName(QString::fromUtf8("separator_15"));
    separator_15->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_15->setFrameShape(QFrame::HLine);
    separator_15->setFrameShadow(QFrame::Plain);
    separator_15->setLineWidth(0);
    verticalLayout_52->addWidget(separator_15);

    verticalLayout_19->addWidget(barCropContinue);
    barFiles = new QWidget(leftToolBar);
    barFiles->setObjectName(QString::fromUtf8("barFiles"));
    verticalLayout_14 = new QVBoxLayout(barFiles);
    verticalLayout_14->setSpacing(10);
    verticalLayout_14->setObjectName(QString::fromUtf8("verticalLayout_14"));
    // The bottom margin of 5 is the one difference from the neighbouring sections. It sits outside
    // subbarFiles, so it remains below the last visible button whichever buttons are hidden.
    verticalLayout_14->setContentsMargins(0, 0, 0, 5);

    // The file buttons live in this inner widget, and barFiles holds nothing else. The buttons are
    // thus grandchildren of barFiles: a recursive findChildren on barFiles reaches them, but a
    // search limited to direct children finds just subbarFiles.
    subbarFiles = new QWidget(barFiles);
    subbarFiles->setObjectName(QString::fromUtf8("subbarFiles"));
    verticalLayout_4 = new QVBoxLayout(subbarFiles);
    verticalLayout_4->setSpacing(10);
    verticalLayout_4->setObjectName(QString::fromUtf8("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    // The order in which the buttons are added sets their order on screen, and the order in which
    // they are created sets the default tab order. Creating and adding each one in turn keeps the
    // two alike, so move a button's whole block when reordering.
    btnOpen = new QToolButton(subbarFiles);
    btnOpen->setObjectName(QString::fromUtf8("btnOpen"));
    btnOpen->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/open.svg"));
    btnOpen->setAutoExclusive(false);
    btnOpen->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnOpen->setAutoRaise(true);
    verticalLayout_4->addWidget(btnOpen, 0, Qt::AlignHCenter);
    btnCloud = new QToolButton(subbarFiles);
    btnCloud->setObjectName(QString::fromUtf8("btnCloud"));
    btnCloud->setStyleSheet(QString());
    btnCloud->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/cloud.svg"));
    btnCloud->setAutoExclusive(false);
    btnCloud->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCloud->setAutoRaise(true);
    verticalLayout_4->addWidget(btnCloud, 0, Qt::AlignHCenter);
    // The user sees this button as "Import Video Files", with the video import icon, so go by the
    // caption and not the member name when tracing a report from the screen.
    btnLoad3DView = new QToolButton(subbarFiles);
    btnLoad3DView->setObjectName(QString::fromUtf8("btnLoad3DView"));
    btnLoad3DView->setIcon(FormIcon(":/Revidovuz/icons/grey/batch/import_video.svg"));
    btnLoad3DView->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnLoad3DView->setAutoRaise(true);
    verticalLayout_4->addWidget(btnLoad3DView, 0, Qt::AlignHCenter);
    // This button and the next two use the same icon file, so only their captions tell them apart
    // for the user. Replacing that picture changes all three, and also btnImport360PhotosBatch in
    // the batch section.
    btnImportPhotos = new QToolButton(subbarFiles);
    btnImportPhotos->setObjectName(QString::fromUtf8("btnImportPhotos"));
    btnImportPhotos->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/import.svg"));
    btnImportPhotos->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImportPhotos->setAutoRaise(true);
    verticalLayout_4->addWidget(btnImportPhotos, 0, Qt::AlignHCenter);
    btnImportObj = new QToolButton(subbarFiles);
    btnImportObj->setObjectName(QString::fromUtf8("btnImportObj"));
    btnImportObj->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/import.svg"));
    btnImportObj->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImportObj->setAutoRaise(true);
    verticalLayout_4->addWidget(btnImportObj, 0, Qt::AlignHCenter);
    btnImportFiles = new QToolButton(subbarFiles);
    btnImportFiles->setObjectName(QString::fromUtf8("btnImportFiles"));
    btnImportFiles->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/import.svg"));
    btnImportFiles->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImportFiles->setAutoRaise(true);
    verticalLayout_4->addWidget(btnImportFiles, 0, Qt::AlignHCenter);
    btnBatch = new QToolButton(subbarFiles);
    btnBatch->setObjectName(QString::fromUtf8("btnBatch"));
    btnBatch->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/process.svg"));
    btnBatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBatch->setAutoRaise(true);
    verticalLayout_4->addWidget(btnBatch, 0, Qt::AlignHCenter);
    btnSave = new QToolButton(subbarFiles);
    btnSave->setObjectName(QString::fromUtf8("btnSave"));
    btnSave->setIcon(FormIcon(":/Revidovuz/icons/grey/common/save.svg"));
    btnSave->setAutoExclusive(false);
    btnSave->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSave->setAutoRaise(true);
    verticalLayout_4->addWidget(btnSave, 0, Qt::AlignHCenter);
    btnSaveAs = new QToolButton(subbarFiles);
    btnSaveAs->setObjectName(QString::fromUtf8("btnSaveAs"));
    btnSaveAs->setIcon(FormIcon(":/Revidovuz/icons/grey/show/saveAs.svg"));
    btnSaveAs->setAutoExclusive(false);
    btnSaveAs->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSaveAs->setAutoRaise(true);
    verticalLayout_4->addWidget(btnSaveAs, 0, Qt::AlignHCenter);
    btnARFactory = new QToolButton(subbarFiles);
    btnARFactory->setObjectName(QString::fromUtf8("btnARFactory"));
    btnARFactory->setIcon(FormIcon(":/Revidovuz/icons/grey/show/arfactory.svg"));
    btnARFactory->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnARFactory->setAutoRaise(true);
    verticalLayout_4->addWidget(btnARFactory, 0, Qt::AlignHCenter);
    // Shares its icon with btnUpload below and btnUploadBatch in the batch section, so here too
    // the caption is what distinguishes them.
    btnARDebug = new QToolButton(subbarFiles);
    btnARDebug->setObjectName(QString::fromUtf8("btnARDebug"));
    btnARDebug->setIcon(FormIcon(":/Revidovuz/icons/grey/show/upload.svg"));
    btnARDebug->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnARDebug->setAutoRaise(true);
    verticalLayout_4->addWidget(btnARDebug, 0, Qt::AlignHCenter);
    btnUpload = new QToolButton(subbarFiles);
    btnUpload->setObjectName(QString::fromUtf8("btnUpload"));
    btnUpload->setIcon(FormIcon(":/Revidovuz/icons/grey/show/upload.svg"));
    btnUpload->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnUpload->setAutoRaise(true);
    verticalLayout_4->addWidget(btnUpload, 0, Qt::AlignHCenter);
    btnExportCommon = new QToolButton(subbarFiles);
    btnExportCommon->setObjectName(QString::fromUtf8("btnExportCommon"));
    btnExportCommon->setIcon(FormIcon(":/Revidovuz/icons/grey/export/export.svg"));
    btnExportCommon->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExportCommon->setAutoRaise(true);
    verticalLayout_4->addWidget(btnExportCommon, 0, Qt::AlignHCenter);
    btnShareVideo = new QToolButton(subbarFiles);
    btnShareVideo->setObjectName(QString::fromUtf8("btnShareVideo"));
    btnShareVideo->setIcon(FormIcon(":/Revidovuz/icons/white_facebook.ico"));
    // A button that is not checkable acts as a plain command: a click emits clicked, but toggled
    // is never emitted and isChecked stays false. Handlers should use clicked.
    btnShareVideo->setCheckable(false);
    btnShareVideo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnShareVideo->setAutoRaise(true);
    verticalLayout_4->addWidget(btnShareVideo, 0, Qt::AlignHCenter);
    btnExport = new QToolButton(subbarFiles);
    btnExport->setObjectName(QString::fromUtf8("btnExport"));
    // Takes three pictures of the same symbol: plain, "_locked" and "_selected". All three
    // arguments are strings, so swapping two of them still compiles; keep the order used by the
    // other calls.
    btnExport->setIcon(FormThreeStateIcon(":/Revidovuz/icons/export_model.ico", ":/Revidovuz/icons/export_model_locked.ico", ":/Revidovuz/icons/export_model_selected.ico", IconStates::OffAndOn));
    btnExport->setCheckable(false);
    btnExport->setAutoExclusive(true);
    btnExport->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExport->setAutoRaise(true);
    verticalLayout_4->addWidget(btnExport, 0, Qt::AlignHCenter);
    btnExportToVive = new QToolButton(subbarFiles);
    btnExportToVive->setObjectName(QString::fromUtf8("btnExportToVive"));
    btnExportToVive->setIcon(FormIcon(":/Revidovuz/icons/export_vive.png"));
    btnExportToVive->setCheckable(false);
    btnExportToVive->setAutoExclusive(false);
    btnExportToVive->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExportToVive->setAutoRaise(true);
    verticalLayout_4->addWidget(btnExportToVive, 0, Qt::AlignHCenter);
    btnOptions = new QToolButton(subbarFiles);
    btnOptions->setObjectName(QString::fromUtf8("btnOptions"));
    btnOptions->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/settings.svg"));
    btnOptions->setCheckable(false);
    btnOptions->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnOptions->setAutoRaise(true);
    verticalLayout_4->addWidget(btnOptions, 0, Qt::AlignHCenter);

    // The inner group is added without an alignment, so it takes the full width of barFiles and
    // its buttons are centred across that whole width.
    verticalLayout_14->addWidget(subbarFiles);

    verticalLayout_19->addWidget(barFiles);
    // Has an upload and an import command of its own, separate from those in barFiles, so a change
    // to the handling of one set does not carry over to the other.
    barBatchProcessing = new QWidget(leftToolBar);
    barBatchProcessing->setObjectName(QString::fromUtf8("barBatchProcessing"));
    // A minimum of zero by zero means that no explicit minimum applies. The section's smallest
    // size is still worked out by its layout from the visible buttons.
    barBatchProcessing->setMinimumSize(QSize(0, 0));
    verticalLayout_59 = new QVBoxLayout(barBatchProcessing);
    verticalLayout_59->setSpacing(10);
    verticalLayout_59->setObjectName(QString::fromUtf8("verticalLayout_59"));
    verticalLayout_59->setContentsMargins(0, 0, 0, 0);
    btnUploadBatch = new QToolButton(barBatchProcessing);
    btnUploadBatch->setObjectName(QString::fromUtf8("btnUploadBatch"));
    btnUploadBatch->setIcon(FormIcon(":/Revidovuz/icons/grey/show/upload.svg"));
    btnUploadBatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnUploadBatch->setAutoRaise(true);
    verticalLayout_59->addWidget(btnUploadBatch, 0, Qt::AlignHCenter);
    btnApplyPreset = new QToolButton(barBatchProcessing);
    btnApplyPreset->setObjectName(QString::fromUtf8("btnApplyPreset"));
    btnApplyPreset->setIcon(FormIcon(":/Revidovuz/icons/grey/batch/apply_preset.svg"));
    btnApplyPreset->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnApplyPreset->setAutoRaise(true);
    verticalLayout_59->addWidget(btnApplyPreset, 0, Qt::AlignHCenter);
    btnCheckSku = new QToolButton(barBatchProcessing);
    btnCheckSku->setObjectName(QString::fromUtf8("btnCheckSku"));
    btnCheckSku->setIcon(FormIcon(":/Revidovuz/icons/grey/batch/check_sku.svg"));
    btnCheckSku->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCheckSku->setAutoRaise(true);
    verticalLayout_59->addWidget(btnCheckSku, 0, Qt::AlignHCenter);
    // Divides the section into two groups: upload, preset and check above, import and start below.
    // It does not follow the visibility of the buttons around it, so hiding one whole group leaves
    // the line showing.
    separator_28 = new QFrame(barBatchProcessing);
    separator_28->setObjectName(QString::fromUtf8("separator_28"));
    separator_28->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_28->setFrameShape(QFrame::HLine);
    separator_28->setFrameShadow(QFrame::Plain);
    separator_28->setLineWidth(0);
    verticalLayout_59->addWidget(separator_28);
    btnImportBatch = new QToolButton(barBatchProcessing);
    btnImportBatch->setObjectName(QString::fromUtf8("btnImportBatch"));
    btnImportBatch->setIcon(FormIcon(":/Revidovuz/icons/grey/batch/import_video.svg"));
    btnImportBatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImportBatch->setAutoRaise(true);
    verticalLayout_59->addWidget(btnImportBatch, 0, Qt::AlignHCenter);
    btnImport360PhotosBatch = new QToolButton(barBatchProcessing);
    btnImport360PhotosBatch->setObjectName(QString::fromUtf8("btnImport360PhotosBatch"));
    btnImport360PhotosBatch->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/import.svg"));
    btnImport360PhotosBatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImport360PhotosBatch->setAutoRaise(true);
    verticalLayout_59->addWidget(btnImport360PhotosBatch, 0, Qt::AlignHCenter);
    // Uses the same arrow icon as the two continue buttons, but its caption is "Start". It comes
    // last, below the import buttons.
    btnStartImportFiles = new QToolButton(barBatchProcessing);
    btnStartImportFiles->setObjectName(QString::fromUtf8("btnStartImportFiles"));
    btnStartImportFiles->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    btnStartImportFiles->setCheckable(false);
    btnStartImportFiles->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStartImportFiles->setAutoRaise(true);
    verticalLayout_59->addWidget(btnStartImportFiles, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barBatchProcessing);
    // Holds the rotation and flip commands, while the continue button for cropping sits in
    // barCropContinue. The two sections are siblings with the file and batch sections between
    // them, so each has to be shown or hidden on its own.
    barCropView = new QWidget(leftToolBar);
    barCropView->setObjectName(QString::fromUtf8("barCropView"));
    verticalLayout_43 = new QVBoxLayout(barCropView);
    verticalLayout_43->setSpacing(10);
    verticalLayout_43->setObjectName(QString::fromUtf8("verticalLayout_43"));
    verticalLayout_43->setContentsMargins(0, 0, 0, 0);
    btnRotateCrop = new QToolButton(barCropView);
    btnRotateCrop->setObjectName(QString::fromUtf8("btnRotateCrop"));
    btnRotateCrop->setIcon(FormIcon(":/Revidovuz/icons/grey/common/rotationClockwise.svg"));
    btnRotateCrop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnRotateCrop->setAutoRaise(true);
    verticalLayout_43->addWidget(btnRotateCrop, 0, Qt::AlignHCenter);
    btnReverse = new QToolButton(barCropView);
    btnReverse->setObjectName(QString::fromUtf8("btnReverse"));
    btnReverse->setIcon(FormIcon(":/Revidovuz/icons/grey/common/reverse_rotation.svg"));
    btnReverse->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnReverse->setAutoRaise(true);
    verticalLayout_43->addWidget(btnReverse, 0, Qt::AlignHCenter);
    // Separates the two rotation buttons from the two flip buttons. It is the only line in this
    // section, which has none at its end.
    separator_21 = new QFrame(barCropView);
    separator_21->setObjectName(QString::fromUtf8("separator_21"));
    separator_21->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_21->setFrameShape(QFrame::HLine);
    separator_21->setFrameShadow(QFrame::Plain);
    separator_21->setLineWidth(0);
    verticalLayout_43->addWidget(separator_21);
    btnHFlip = new QToolButton(barCropView);
    btnHFlip->setObjectName(QString::fromUtf8("btnHFlip"));
    btnHFlip->setIcon(FormIcon(":/Revidovuz/icons/grey/crop/flipH.svg"));
    btnHFlip->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnHFlip->setAutoRaise(true);
    verticalLayout_43->addWidget(btnHFlip, 0, Qt::AlignHCenter);
    btnVFlip = new QToolButton(barCropView);
    btnVFlip->setObjectName(QString::fromUtf8("btnVFlip"));
    btnVFlip->setIcon(FormIcon(":/Revidovuz/icons/grey/crop/flipV.svg"));
    btnVFlip->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnVFlip->setAutoRaise(true);
    verticalLayout_43->addWidget(btnVFlip, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barCropView);
    barScan = new QWidget(leftToolBar);
    barScan->setObjectName(QString::fromUtf8("barScan"));
    verticalLayout_13 = new QVBoxLayout(barScan);
    verticalLayout_13->setSpacing(10);
    verticalLayout_13->setObjectName(QString::fromUtf8("verticalLayout_13"));
    verticalLayout_13->setContentsMargins(0, 0, 0, 0);

    // The scan buttons sit in an inner widget so that they can have side margins that the closing
    // separator of barScan does not share.
    subbarScan = new QWidget(barScan);
    subbarScan->setObjectName(QString::fromUtf8("subbarScan"));
    verticalLayout_5 = new QVBoxLayout(subbarScan);
    verticalLayout_5->setSpacing(10);
    verticalLayout_5->setObjectName(QString::fromUtf8("verticalLayout_5"));
    // Insets the buttons by 5 pixels on the left and right only. In a section 90 pixels wide the
    // buttons have 80 to be centred in, while separator_3, which belongs to barScan's layout with
    // zero margins, runs across all 90.
    verticalLayout_5->setContentsMargins(5, 0, 5, 0);
    // This name and those of scan, turntableScan and calibration lack the "btn" prefix that the
    // other tool buttons carry. A search that selects buttons by that prefix would pass over them.
    selfie = new QToolButton(subbarScan);
    selfie->setObjectName(QString::fromUtf8("selfie"));
    selfie->setIcon(FormThreeStateIcon(":/Revidovuz/icons/3D_selfie.ico", ":/Revidovuz/icons/3D_selfie_locked.ico", ":/Revidovuz/icons/3D_selfie_selected.ico", IconStates::OffAndOn));
    // Checkable makes the button keep its pressed state after a click, so it can show which mode
    // is active. Each click flips the state, which means that a second click on a checked button
    // unchecks it.
    selfie->setCheckable(true);
    // With automatic exclusion off, checking one scan button leaves its siblings as they are. Qt
    // will let selfie, scan, turntableScan and calibration all be checked at once, so allowing
    // just one at a time takes explicit code or a button group.
    selfie->setAutoExclusive(false);
    selfie->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    selfie->setAutoRaise(true);
    verticalLayout_5->addWidget(selfie, 0, Qt::AlignHCenter);
    scan = new QToolButton(subbarScan);
    scan->setObjectName(QString::fromUtf8("scan"));
    scan->setIcon(FormThreeStateIcon(":/Revidovuz/icons/human_scan.ico", ":/Revidovuz/icons/human_scan_locked.ico", ":/Revidovuz/icons/human_scan_selected.ico", IconStates::OffAndOn));
    scan->setCheckable(true);
    scan->setAutoExclusive(false);
    scan->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    scan->setAutoRaise(true);
    verticalLayout_5->addWidget(scan, 0, Qt::AlignHCenter);
    turntableScan = new QToolButton(subbarScan);
    turntableScan->setObjectName(QString::fromUtf8("turntableScan"));
    turntableScan->setIcon(FormThreeStateIcon(":/Revidovuz/icons/turntable_scan.ico", ":/Revidovuz/icons/turntable_scan_locked.ico", ":/Revidovuz/icons/turntable_scan_selected.ico", IconStates::OffAndOn));
    turntableScan->setCheckable(true);
    turntableScan->setAutoExclusive(false);
    turntableScan->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    turntableScan->setAutoRaise(true);
    verticalLayout_5->addWidget(turntableScan, 0, Qt::AlignHCenter);
    btnTurntableHeadScan = new QToolButton(subbarScan);
    btnTurntableHeadScan->setObjectName(QString::fromUtf8("btnTurntableHeadScan"));
    // Reuses the three pictures of the scan button but asks for OffOnly. The button is not
    // checkable, so it never enters the checked state in which Qt would request a picture for
    // "on".
    btnTurntableHeadScan->setIcon(FormThreeStateIcon(":/Revidovuz/icons/human_scan.ico", ":/Revidovuz/icons/human_scan_locked.ico", ":/Revidovuz/icons/human_scan_selected.ico", IconStates::OffOnly));
    btnTurntableHeadScan->setCheckable(false);
    // Unlike its neighbours this is a one-shot command. Calling setChecked on it has no effect, so
    // code that marks the active scan mode by the checked state cannot include it.
    btnTurntableHeadScan->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnTurntableHeadScan->setAutoRaise(true);
    verticalLayout_5->addWidget(btnTurntableHeadScan, 0, Qt::AlignHCenter);
    calibration = new QToolButton(subbarScan);
    calibration->setObjectName(QString::fromUtf8("calibration"));
    calibration->setIcon(FormThreeStateIcon(":/Revidovuz/icons/calibration.ico", ":/Revidovuz/icons/calibration_locked.ico", ":/Revidovuz/icons/calibration_selected.ico", IconStates::OffAndOn));
    calibration->setCheckable(true);
    calibration->setAutoExclusive(false);
    calibration->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    calibration->setAutoRaise(true);
    verticalLayout_5->addWidget(calibration, 0, Qt::AlignHCenter);

    verticalLayout_13->addWidget(subbarScan);
    // A child of barScan, not of subbarScan, so hiding the inner group alone leaves this line
    // visible.
    separator_3 = new QFrame(barScan);
    separator_3->setObjectName(QString::fromUtf8("separator_3"));
    separator_3->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_3->setFrameShape(QFrame::HLine);
    separator_3->setFrameShadow(QFrame::Plain);
    separator_3->setLineWidth(0);
    verticalLayout_13->addWidget(separator_3);

    // The last append, which makes the scan section the lowest of the six.
    verticalLayout_19->addWidget(barScan);
}

void RevidovuzClass::retranslateBarsContinueToScan()
{
    // The context "RevidovuzClass" and the English text together form the lookup key in the
    // translation files. Changing either loses the existing translation, and the English text is
    // then shown, since translate returns its source text when it finds no match.
    btnContinueVideoPlayer->setText(QCoreApplication::translate("RevidovuzClass", "Continue", nullptr));
    lblVideoType->setText(QCoreApplication::translate("RevidovuzClass", "SELECT VIDEO TYPE", nullptr));
    rBtnStatic->setText(QCoreApplication::translate("RevidovuzClass", "Static Object", nullptr));
    lblStatic->setText(QCoreApplication::translate("RevidovuzClass", "e.g. a shoe or a bag", nullptr));
    rBtnMotion->setText(QCoreApplication::translate("RevidovuzClass", "Motion Scene", nullptr));
    lblMotion->setText(QCoreApplication::translate("RevidovuzClass", "e.g. a person in motion", nullptr));
    // Same context and same text as for btnContinueVideoPlayer, with no disambiguation given, so
    // both buttons share one translation. Wording them differently in another language would need
    // a distinct third argument in place of nullptr.
    btnContinueCrop->setText(QCoreApplication::translate("RevidovuzClass", "Continue", nullptr));
    btnOpen->setText(QCoreApplication::translate("RevidovuzClass", "Open", nullptr));
    btnCloud->setText(QCoreApplication::translate("RevidovuzClass", "Open Cloud", nullptr));
    btnLoad3DView->setText(QCoreApplication::translate("RevidovuzClass", "Import Video Files", nullptr));
    // Differs from "Import 360 photos" on btnImport360PhotosBatch in ending and letter case. The
    // lookup compares exact text, so these are two entries and each needs its own translation.
    btnImportPhotos->setText(QCoreApplication::translate("RevidovuzClass", "Import 360 Photo", nullptr));
    btnImportObj->setText(QCoreApplication::translate("RevidovuzClass", "Import OBJ/STL", nullptr));
    btnImportFiles->setText(QCoreApplication::translate("RevidovuzClass", "Import Files", nullptr));
    btnBatch->setText(QCoreApplication::translate("RevidovuzClass", "Batch Processing", nullptr));
    btnSave->setText(QCoreApplication::translate("RevidovuzClass", "Save", nullptr));
    btnSaveAs->setText(QCoreApplication::translate("RevidovuzClass", "Save As", nullptr));
    btnARFactory->setText(QCoreApplication::translate("RevidovuzClass", "AR factory", nullptr));
    btnARDebug->setText(QCoreApplication::translate("RevidovuzClass", "AR Debug", nullptr));
    btnUpload->setText(QCoreApplication::translate("RevidovuzClass", "Upload", nullptr));
    btnExportCommon->setText(QCoreApplication::translate("RevidovuzClass", "Export", nullptr));
    btnShareVideo->setText(QCoreApplication::translate("RevidovuzClass", "Share Video", nullptr));
    // The two spaces between the words are part of the key. Changing them here means changing the
    // source text in the translation files as well.
    btnExport->setText(QCoreApplication::translate("RevidovuzClass", "Export  Model", nullptr));
    btnExportToVive->setText(QCoreApplication::translate("RevidovuzClass", "Export To Vive", nullptr));
    btnOptions->setText(QCoreApplication::translate("RevidovuzClass", "Options", nullptr));
    // Shares its translation with btnUpload, as the text and context match. "Import Video Files"
    // is shared in the same way by btnLoad3DView and btnImportBatch.
    btnUploadBatch->setText(QCoreApplication::translate("RevidovuzClass", "Upload", nullptr));
    btnApplyPreset->setText(QCoreApplication::translate("RevidovuzClass", "Apply Preset", nullptr));
    btnCheckSku->setText(QCoreApplication::translate("RevidovuzClass", "Check SKU", nullptr));
    btnImportBatch->setText(QCoreApplication::translate("RevidovuzClass", "Import Video Files", nullptr));
    btnImport360PhotosBatch->setText(QCoreApplication::translate("RevidovuzClass", "Import 360 photos", nullptr));
    btnStartImportFiles->setText(QCoreApplication::translate("RevidovuzClass", "Start", nullptr));
    // The degree sign is not ASCII, and translate reads its source text as UTF-8. The file must
    // stay in that encoding, or the caption is garbled and no longer matches its translation.
    btnRotateCrop->setText(QCoreApplication::translate("RevidovuzClass", "90° Rotate", nullptr));
    btnReverse->setText(QCoreApplication::translate("RevidovuzClass", "Reverse Rotation", nullptr));
    btnHFlip->setText(QCoreApplication::translate("RevidovuzClass", "Flip Horizontal", nullptr));
    btnVFlip->setText(QCoreApplication::translate("RevidovuzClass", "Flip Vertical", nullptr));
    selfie->setText(QCoreApplication::translate("RevidovuzClass", "3D Selfie", nullptr));
    scan->setText(QCoreApplication::translate("RevidovuzClass", "3D Scan", nullptr));
    turntableScan->setText(QCoreApplication::translate("RevidovuzClass", "Turntable Scan", nullptr));
    btnTurntableHeadScan->setText(QCoreApplication::translate("RevidovuzClass", "Turntable Head Scan", nullptr));
    // Setting a caption updates the button's size hint, and the layouts adjust by themselves, so
    // no explicit relayout follows after a language change. A widget added to the setup method
    // with visible text needs its own line in this method, otherwise it stays without a caption.
    calibration->setText(QCoreApplication::translate("RevidovuzClass", "Calibration", nullptr));
}
