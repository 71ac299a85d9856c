#include "GUI/ui/RevidovuzClass.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/FormStyleSheets.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMetaObject>
#include <QScrollArea>
#include <QSize>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QSpacerItem* NewVerticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace

void RevidovuzClass::setupUi(QMainWindow* window)
{
    InitFormResources();

    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromUtf8("RevidovuzClass"));
    window->resize(1268, 819);
    SetPreferredSizePolicy(window);
    window->setWindowIcon(FormIcon(QString::fromUtf8(":/Revidovuz/icons/mainIco.ico")));
    window->setStyleSheet(QString::fromUtf8(WindowStyleSheet));

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QString::fromUtf8("centralWidget"));
    SetPreferredSizePolicy(centralWidget);
    centralWidget->setMinimumSize(QSize(1024, 0));
    centralWidget->setLayoutDirection(Qt::LeftToRight);
    centralWidget->setAutoFillBackground(false);
    gridLayout = new QGridLayout(centralWidget);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    frame = new QFrame(centralWidget);
    frame->setObjectName(QString::fromUtf8("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    horizontalLayout_10 = new QHBoxLayout(frame);
    horizontalLayout_10->setSpacing(5);
    horizontalLayout_10->setObjectName(QString::fromUtf8("horizontalLayout_10"));
    horizontalLayout_10->setContentsMargins(0, 0, 5, 0);

    // The left column: the tool bar's bars between two expanding spacers, so
    // free height is split equally above and below the visible bars.
    leftScroll = new QScrollArea(frame);
    leftScroll->setObjectName(QString::fromUtf8("leftScroll"));
    SetPreferredSizePolicy(leftScroll);
    leftScroll->setMinimumSize(QSize(120, 0));
    leftScroll->setStyleSheet(QString::fromUtf8(ToolBarStyleSheet));
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setFrameShadow(QFrame::Plain);
    leftScroll->setLineWidth(0);
    leftScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    leftScroll->setWidgetResizable(true);
    leftToolBar = new QWidget();
    leftToolBar->setObjectName(QString::fromUtf8("leftToolBar"));
    leftToolBar->setGeometry(QRect(0, 0, 126, 7424));
    SetPreferredSizePolicy(leftToolBar);
    leftToolBar->setMinimumSize(QSize(0, 0));
    verticalLayout_19 = new QVBoxLayout(leftToolBar);
    verticalLayout_19->setSpacing(10);
    verticalLayout_19->setObjectName(QString::fromUtf8("verticalLayout_19"));
    verticalLayout_19->setContentsMargins(0, 0, 0, 0);
    topBarSpacer = NewVerticalSpacer();
    verticalLayout_19->addItem(topBarSpacer);

    setupBarsContinueToScan();
    setupBarsCameraToSelfie();
    setupBarsFusion();
    setupBarsMultiFusionToPlayer();
    setupBarsMeshToTurntableHead();
    setupBarsEditor();
    setupBarsOrderToExit();

    bottomBarSpacer = NewVerticalSpacer();
    verticalLayout_19->addItem(bottomBarSpacer);
    leftScroll->setWidget(leftToolBar);
    // Stacking order only; the layout order is the build order above.
    for (QWidget* bar : {barFiles, barScan, barCameraSettings, barShowView, barMultiCamera, barSelfie,
                         barFusion, barMultiFusion, barVideo, barVideoPlayer, barShowMesh,
                         barMeshProcessing, barSensorCalibration, barTurntableCut,
                         barCameraCalibration, barTurntableHead, barEditor3DView, barOrderPrinting,
                         barExit, barCropView, barSettings, barBack, barVideoPlayerContinue,
                         barCropContinue, barBatchProcessing, barBackCrop, barBackEditor, barBackSV,
                         barProfiles, barBackBatch, barVideoShift})
        bar->raise();
    horizontalLayout_10->addWidget(leftScroll);

    // The middle column: the pages, the camera settings strip and the log box.
    frame_3 = new QFrame(frame);
    frame_3->setObjectName(QString::fromUtf8("frame_3"));
    SetPreferredSizePolicy(frame_3);
    frame_3->setFrameShape(QFrame::NoFrame);
    frame_3->setFrameShadow(QFrame::Raised);
    verticalLayout_6 = new QVBoxLayout(frame_3);
    verticalLayout_6->setSpacing(5);
    verticalLayout_6->setObjectName(QString::fromUtf8("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(0, 5, 0, 0);
    stackedWidget = new QStackedWidget(frame_3);
    stackedWidget->setObjectName(QString::fromUtf8("stackedWidget"));
    SetPreferredSizePolicy(stackedWidget);
    stackedWidget->setMinimumSize(QSize(0, 0));
    stackedWidget->setStyleSheet(QString());
    stackedWidget->setLineWidth(0);
    setupHomePage();
    setupModePages();
    verticalLayout_6->addWidget(stackedWidget);
    setupCameraSettingsAndLog();
    horizontalLayout_10->addWidget(frame_3);

    // The right column: panels at the top, free height below them.
    rightScroll = new QScrollArea(frame);
    rightScroll->setObjectName(QString::fromUtf8("rightScroll"));
    SetPreferredSizePolicy(rightScroll);
    rightScroll->setStyleSheet(QString::fromUtf8(RightToolBarStyleSheet));
    rightScroll->setWidgetResizable(true);
    rightToolBar = new QWidget();
    rightToolBar->setObjectName(QString::fromUtf8("rightToolBar"));
    rightToolBar->setGeometry(QRect(0, 0, 193, 780));
    verticalLayout = new QVBoxLayout(rightToolBar);
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    verticalLayout->setContentsMargins(20, 20, 20, 20);
    setupRightPanels();
    rightPanelSpacer = NewVerticalSpacer();
    verticalLayout->addItem(rightPanelSpacer);
    rightScroll->setWidget(rightToolBar);
    horizontalLayout_10->addWidget(rightScroll);

    frame_3->raise();
    leftScroll->raise();
    rightScroll->raise();

    gridLayout->addWidget(frame, 0, 0, 1, 1);
    window->setCentralWidget(centralWidget);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QString::fromUtf8("statusBar"));
    statusBar->setStyleSheet(QString::fromUtf8(WhiteBackgroundStyleSheet));
    statusBar->setSizeGripEnabled(true);
    window->setStatusBar(statusBar);

    retranslateUi(window);

    stackedWidget->setCurrentIndex(0);

    QMetaObject::connectSlotsByName(window);
}

void RevidovuzClass::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(
        QCoreApplication::translate("RevidovuzClass", "Orbiquant Revidovuz Studio", nullptr));
    retranslateBarsContinueToScan();
    retranslateBarsCameraToSelfie();
    retranslateBarsFusion();
    retranslateBarsMultiFusionToPlayer();
    retranslateBarsMeshToTurntableHead();
    retranslateBarsEditor();
    retranslateBarsOrderToExit();
    retranslateHomePage();
    retranslateCameraSettingsAndLog();
    retranslateRightPanels();
}
