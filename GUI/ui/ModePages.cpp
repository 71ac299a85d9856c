// The mode pages 1 to 24 of the page stack, each an empty host of one MDI
// area. A page's index is its mode's index: the order below is an interface.
#include "GUI/ui/RevidovuzClass.h"

#include <QBrush>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QStackedWidget>
#include <QWidget>

namespace {

enum class AreaBrush
{
    Default,
    White,
    LightGrey,
};

QWidget* NewPage(const char* name)
{
    auto* page = new QWidget();
    page->setObjectName(QString::fromUtf8(name));
    return page;
}

QMdiArea* NewArea(QWidget* page, const char* name, AreaBrush brush, bool whiteSheet)
{
    auto* area = new QMdiArea(page);
    area->setObjectName(QString::fromUtf8(name));
    if (whiteSheet)
        area->setStyleSheet(QString::fromUtf8("background-color: rgb(255, 255, 255);"));
    if (brush != AreaBrush::Default) {
        const QColor colour = brush == AreaBrush::White ? QColor(255, 255, 255, 255)
                                                        : QColor(241, 242, 242, 255);
        QBrush background(colour);
        background.setStyle(Qt::SolidPattern);
        area->setBackground(background);
    }
    return area;
}

QHBoxLayout* NewRowLayout(QWidget* page, const char* name)
{
    auto* layout = new QHBoxLayout(page);
    layout->setSpacing(0);
    layout->setObjectName(QString::fromUtf8(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QGridLayout* NewGridLayout(QWidget* page, const char* name)
{
    auto* layout = new QGridLayout(page);
    layout->setSpacing(0);
    layout->setObjectName(QString::fromUtf8(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void RevidovuzClass::setupModePages()
{
    pageFusion = NewPage("pageFusion");
    gridLayout_6 = NewGridLayout(pageFusion, "gridLayout_6");
    mdiArea = NewArea(pageFusion, "mdiArea", AreaBrush::White, false);
    gridLayout_6->addWidget(mdiArea, 0, 0, 1, 1);
    stackedWidget->addWidget(pageFusion);
    pageTutorial = NewPage("pageTutorial");
    horizontalLayout_12 = NewRowLayout(pageTutorial, "horizontalLayout_12");
    mdiAreaTutorial = NewArea(pageTutorial, "mdiAreaTutorial", AreaBrush::White, false);
    horizontalLayout_12->addWidget(mdiAreaTutorial);
    stackedWidget->addWidget(pageTutorial);
    pageSelfie = NewPage("pageSelfie");
    horizontalLayout_43 = NewRowLayout(pageSelfie, "horizontalLayout_43");
    mdiAreaSelfie = NewArea(pageSelfie, "mdiAreaSelfie", AreaBrush::Default, false);
    horizontalLayout_43->addWidget(mdiAreaSelfie);
    stackedWidget->addWidget(pageSelfie);
    pageCalibrate = NewPage("pageCalibrate");
    horizontalLayout_45 = NewRowLayout(pageCalibrate, "horizontalLayout_45");
    mdiAreaCalibrate = NewArea(pageCalibrate, "mdiAreaCalibrate", AreaBrush::Default, false);
    horizontalLayout_45->addWidget(mdiAreaCalibrate);
    stackedWidget->addWidget(pageCalibrate);
    pageSensorCalibrate = NewPage("pageSensorCalibrate");
    horizontalLayout_2 = NewRowLayout(pageSensorCalibrate, "horizontalLayout_2");
    mdiAreaSensorCalibrate = NewArea(pageSensorCalibrate, "mdiAreaSensorCalibrate", AreaBrush::Default, false);
    horizontalLayout_2->addWidget(mdiAreaSensorCalibrate);
    stackedWidget->addWidget(pageSensorCalibrate);
    pageMultiFusion = NewPage("pageMultiFusion");
    gridLayout_MultiFusion = NewGridLayout(pageMultiFusion, "gridLayout_MultiFusion");
    mdiMultiFusionArea = NewArea(pageMultiFusion, "mdiMultiFusionArea", AreaBrush::White, false);
    gridLayout_MultiFusion->addWidget(mdiMultiFusionArea, 0, 0, 1, 1);
    stackedWidget->addWidget(pageMultiFusion);
    pageChooseScanMode = NewPage("pageChooseScanMode");
    horizontalLayout_4 = NewRowLayout(pageChooseScanMode, "horizontalLayout_4");
    mdiChooseScanMode = NewArea(pageChooseScanMode, "mdiChooseScanMode", AreaBrush::White, false);
    horizontalLayout_4->addWidget(mdiChooseScanMode);
    stackedWidget->addWidget(pageChooseScanMode);
    pageChooseTurntableMode = NewPage("pageChooseTurntableMode");
    horizontalLayout_5 = NewRowLayout(pageChooseTurntableMode, "horizontalLayout_5");
    mdiChooseTurntableMode = NewArea(pageChooseTurntableMode, "mdiChooseTurntableMode", AreaBrush::Default, false);
    horizontalLayout_5->addWidget(mdiChooseTurntableMode);
    stackedWidget->addWidget(pageChooseTurntableMode);
    pageOrderPrinting = NewPage("pageOrderPrinting");
    horizontalLayout_6 = NewRowLayout(pageOrderPrinting, "horizontalLayout_6");
    mdiOrderPrinting = NewArea(pageOrderPrinting, "mdiOrderPrinting", AreaBrush::Default, false);
    horizontalLayout_6->addWidget(mdiOrderPrinting);
    stackedWidget->addWidget(pageOrderPrinting);
    pageBrowser = NewPage("pageBrowser");
    horizontalLayout_7 = NewRowLayout(pageBrowser, "horizontalLayout_7");
    mdiBrowser = NewArea(pageBrowser, "mdiBrowser", AreaBrush::LightGrey, false);
    horizontalLayout_7->addWidget(mdiBrowser);
    stackedWidget->addWidget(pageBrowser);
    pageCloudBrowser = NewPage("pageCloudBrowser");
    horizontalLayout_3 = NewRowLayout(pageCloudBrowser, "horizontalLayout_3");
    mdiCloudBrowser = NewArea(pageCloudBrowser, "mdiCloudBrowser", AreaBrush::LightGrey, false);
    horizontalLayout_3->addWidget(mdiCloudBrowser);
    stackedWidget->addWidget(pageCloudBrowser);
    pageShowMesh = NewPage("pageShowMesh");
    horizontalLayout_8 = NewRowLayout(pageShowMesh, "horizontalLayout_8");
    mdiShowMesh = NewArea(pageShowMesh, "mdiShowMesh", AreaBrush::White, false);
    horizontalLayout_8->addWidget(mdiShowMesh);
    stackedWidget->addWidget(pageShowMesh);
    pageTurntableCut = NewPage("pageTurntableCut");
    horizontalLayout_11 = NewRowLayout(pageTurntableCut, "horizontalLayout_11");
    mdiTurntableCut = NewArea(pageTurntableCut, "mdiTurntableCut", AreaBrush::Default, false);
    horizontalLayout_11->addWidget(mdiTurntableCut);
    stackedWidget->addWidget(pageTurntableCut);
    pageTurntableHead = NewPage("pageTurntableHead");
    horizontalLayout_13 = NewRowLayout(pageTurntableHead, "horizontalLayout_13");
    mdiTurntableHead = NewArea(pageTurntableHead, "mdiTurntableHead", AreaBrush::Default, false);
    horizontalLayout_13->addWidget(mdiTurntableHead);
    stackedWidget->addWidget(pageTurntableHead);
    pageVideo = NewPage("pageVideo");
    horizontalLayout_14 = NewRowLayout(pageVideo, "horizontalLayout_14");
    mdiVideo = NewArea(pageVideo, "mdiVideo", AreaBrush::White, false);
    horizontalLayout_14->addWidget(mdiVideo);
    stackedWidget->addWidget(pageVideo);
    pageVideoPlayer = NewPage("pageVideoPlayer");
    horizontalLayout_15 = NewRowLayout(pageVideoPlayer, "horizontalLayout_15");
    mdiVideoPlayer = NewArea(pageVideoPlayer, "mdiVideoPlayer", AreaBrush::LightGrey, false);
    horizontalLayout_15->addWidget(mdiVideoPlayer);
    stackedWidget->addWidget(pageVideoPlayer);
    pageEditor3DView = NewPage("pageEditor3DView");
    horizontalLayout_16 = NewRowLayout(pageEditor3DView, "horizontalLayout_16");
    mdiEditor3DView = NewArea(pageEditor3DView, "mdiEditor3DView", AreaBrush::White, true);
    horizontalLayout_16->addWidget(mdiEditor3DView);
    stackedWidget->addWidget(pageEditor3DView);
    pageShowView = NewPage("pageShowView");
    horizontalLayout_17 = NewRowLayout(pageShowView, "horizontalLayout_17");
    mdiShowView = NewArea(pageShowView, "mdiShowView", AreaBrush::White, true);
    horizontalLayout_17->addWidget(mdiShowView);
    stackedWidget->addWidget(pageShowView);
    pageCropView = NewPage("pageCropView");
    horizontalLayout_18 = NewRowLayout(pageCropView, "horizontalLayout_18");
    mdiCropView = NewArea(pageCropView, "mdiCropView", AreaBrush::White, true);
    horizontalLayout_18->addWidget(mdiCropView);
    stackedWidget->addWidget(pageCropView);
    page3dView = NewPage("page3dView");
    horizontalLayout_20 = NewRowLayout(page3dView, "horizontalLayout_20");
    mdi3dView = NewArea(page3dView, "mdi3dView", AreaBrush::White, true);
    horizontalLayout_20->addWidget(mdi3dView);
    stackedWidget->addWidget(page3dView);
    page3dModelIndex = NewPage("page3dModelIndex");
    horizontalLayout_21 = NewRowLayout(page3dModelIndex, "horizontalLayout_21");
    mdi3dModelIndex = NewArea(page3dModelIndex, "mdi3dModelIndex", AreaBrush::White, false);
    horizontalLayout_21->addWidget(mdi3dModelIndex);
    stackedWidget->addWidget(page3dModelIndex);
    page3dLookIndex = NewPage("page3dLookIndex");
    horizontalLayout_22 = NewRowLayout(page3dLookIndex, "horizontalLayout_22");
    mdi3dLoopIndex = NewArea(page3dLookIndex, "mdi3dLoopIndex", AreaBrush::White, false);
    horizontalLayout_22->addWidget(mdi3dLoopIndex);
    stackedWidget->addWidget(page3dLookIndex);
    pageBatch = NewPage("pageBatch");
    horizontalLayout_23 = NewRowLayout(pageBatch, "horizontalLayout_23");
    mdiBatch = NewArea(pageBatch, "mdiBatch", AreaBrush::White, false);
    horizontalLayout_23->addWidget(mdiBatch);
    stackedWidget->addWidget(pageBatch);
    pageVideoShift = NewPage("pageVideoShift");
    horizontalLayout_27 = NewRowLayout(pageVideoShift, "horizontalLayout_27");
    mdiVideoShift = NewArea(pageVideoShift, "mdiVideoShift", AreaBrush::White, true);
    horizontalLayout_27->addWidget(mdiVideoShift);
    stackedWidget->addWidget(pageVideoShift);
}

QMdiArea* RevidovuzClass::ModeArea(int page) const
{
    // Page 3's area is built but belongs to no mode.
    QMdiArea* const areas[] = {nullptr,
                               mdiArea,
                               mdiAreaTutorial,
                               nullptr,
                               mdiAreaCalibrate,
                               mdiAreaSensorCalibrate,
                               mdiMultiFusionArea,
                               mdiChooseScanMode,
                               mdiChooseTurntableMode,
                               mdiOrderPrinting,
                               mdiBrowser,
                               mdiCloudBrowser,
                               mdiShowMesh,
                               mdiTurntableCut,
                               mdiTurntableHead,
                               mdiVideo,
                               mdiVideoPlayer,
                               mdiEditor3DView,
                               mdiShowView,
                               mdiCropView,
                               mdi3dView,
                               mdi3dModelIndex,
                               mdi3dLoopIndex,
                               mdiBatch,
                               mdiVideoShift};
    if (page < 0 || page >= static_cast<int>(sizeof(areas) / sizeof(areas[0])))
        return nullptr;
    return areas[page];
}
