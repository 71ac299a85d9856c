#include "GUI/ui/batch/VexaBatchDialogForm.h"

#include "screens/account/tokens/UserTokensView.h"
#include "widgets/batchactions/BatchActionsButtonWithMenu.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// stays outside the anonymous one.
static void InitBatchFormIcons()
{
    Q_INIT_RESOURCE(batch_form_icons);
}

namespace {

const char* const kContext = "VexaBatchDialog";

QFrame* PlainFrame(QWidget* parent, const char* name, QFrame::Shape shape = QFrame::NoFrame)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = owner ? new Layout(owner) : new Layout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QSpacerItem* Spacer(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton* IconButton(QWidget* parent, const char* name, const char* icon, const QSize& iconSize)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(iconSize);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* BoldLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    return label;
}

} // namespace

void VexaBatchDialogForm::setupUi(QDialog* view)
{
    InitBatchFormIcons();
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("VexaBatchDialog"));
    view->resize(1419, 725);
    view->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    view->setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    view->setStyleSheet(QString());
    verticalLayout = MakeLayout<QVBoxLayout>(view, "verticalLayout", 0, 0, 0, 0, 0);

    MainWidget = new QWidget(view);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    MainWidget->setStyleSheet(QString());
    verticalLayout_4 = MakeLayout<QVBoxLayout>(MainWidget, "verticalLayout_4", 0, 0, 0, 0, 0);
    splitter4MainWidget = new QSplitter(MainWidget);
    splitter4MainWidget->setObjectName(QStringLiteral("splitter4MainWidget"));
    splitter4MainWidget->setOrientation(Qt::Vertical);

    // The browser pane: the saved sessions as tiles.
    frameBrowserMode = PlainFrame(splitter4MainWidget, "frameBrowserMode");
    verticalLayout_3 = MakeLayout<QVBoxLayout>(frameBrowserMode, "verticalLayout_3", 0, 0, 0, 0, 0);
    frView = PlainFrame(frameBrowserMode, "frView");
    frView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frCloudLayout = MakeLayout<QVBoxLayout>(frView, "frCloudLayout", 10, 7, 7, 15, 0);
    verticalLayout_3->addWidget(frView);
    verticalLayout_3->setStretch(0, 90);
    splitter4MainWidget->addWidget(frameBrowserMode);

    // The batch pane: search and add buttons, then the processing list.
    frameBatchMode = PlainFrame(splitter4MainWidget, "frameBatchMode");
    verticalLayout_8 = MakeLayout<QVBoxLayout>(frameBatchMode, "verticalLayout_8", 0, 0, 0, 0, 0);
    frButtons = PlainFrame(frameBatchMode, "frButtons");
    horizontalLayout_2 = MakeLayout<QHBoxLayout>(frButtons, "horizontalLayout_2", 15, 15, 20, 20, 15);
    frameSearch = PlainFrame(frButtons, "frameSearch");
    // Room for a word of the search and its placeholder on the narrowest
    // screen, where the add buttons take the rest.
    frameSearch->setMinimumWidth(150);
    horizontalLayout_3 = MakeLayout<QHBoxLayout>(frameSearch, "horizontalLayout_3", 0, 0, 0, 0, 0);
    horizontalLayout_2->addWidget(frameSearch);
    btnAddSelected = IconButton(frButtons, "btnAddSelected", ":/Revidovuz/icons/grey/browser/add_selected.svg",
                                QSize(37, 22));
    horizontalLayout_2->addWidget(btnAddSelected);
    btnAddAll = IconButton(frButtons, "btnAddAll", ":/Revidovuz/icons/grey/browser/add_all.svg", QSize(37, 22));
    horizontalLayout_2->addWidget(btnAddAll);
    horizontalSpacer = Spacer(100, 20);
    horizontalLayout_2->addItem(horizontalSpacer);
    horizontalLayout_2->setStretch(0, 1);
    horizontalLayout_2->setStretch(3, 2);
    verticalLayout_8->addWidget(frButtons);

    frameProcessing = PlainFrame(frameBatchMode, "frameProcessing");
    verticalLayout_7 = MakeLayout<QVBoxLayout>(frameProcessing, "verticalLayout_7", 0, 15, 0, 0, 0);
    frProcessingListLabel = PlainFrame(frameProcessing, "frProcessingListLabel");
    frProcessingListLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frProcessingListLabel->setMidLineWidth(0);
    horizontalLayout_9 = MakeLayout<QHBoxLayout>(frProcessingListLabel, "horizontalLayout_9", 0, 0, 0, 0, 0);
    lblProcessingList = BoldLabel(frProcessingListLabel, "lblProcessingList");
    horizontalLayout_9->addWidget(lblProcessingList);
    horizontalSpacer_4 = Spacer(1113, 20);
    horizontalLayout_9->addItem(horizontalSpacer_4);
    verticalLayout_7->addWidget(frProcessingListLabel);

    frBatchView = PlainFrame(frameProcessing, "frBatchView");
    frBatchView->setStyleSheet(QString());
    verticalLayout_5 = MakeLayout<QVBoxLayout>(frBatchView, "verticalLayout_5", 0, 0, 5, 10, 0);
    verticalLayout_7->addWidget(frBatchView);

    frameActions = PlainFrame(frameProcessing, "frameActions");
    frameActions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalLayout_8 = MakeLayout<QHBoxLayout>(frameActions, "horizontalLayout_8", 20, 20, 5, 20, 5);
    chbCheckAll = CheckBox(frameActions, "chbCheckAll");
    horizontalLayout_8->addWidget(chbCheckAll);
    frame_3 = PlainFrame(frameActions, "frame_3", QFrame::VLine);
    horizontalLayout_8->addWidget(frame_3);
    btnActions = new BatchActionsButtonWithMenu(frameActions);
    btnActions->setObjectName(QStringLiteral("btnActions"));
    horizontalLayout_8->addWidget(btnActions);
    frame_4 = PlainFrame(frameActions, "frame_4", QFrame::VLine);
    horizontalLayout_8->addWidget(frame_4);
    btnRemove = IconButton(frameActions, "btnRemove", ":/Revidovuz/icons/grey/batch/remove.svg", QSize(15, 15));
    horizontalLayout_8->addWidget(btnRemove);
    frame_5 = PlainFrame(frameActions, "frame_5", QFrame::VLine);
    horizontalLayout_8->addWidget(frame_5);
    btnRemoveAll =
        IconButton(frameActions, "btnRemoveAll", ":/Revidovuz/icons/grey/batch/remove_all.svg", QSize(15, 15));
    horizontalLayout_8->addWidget(btnRemoveAll);
    horizontalSpacer_3 = Spacer(800, 20);
    horizontalLayout_8->addItem(horizontalSpacer_3);
    lblSelectedItems = new QLabel(frameActions);
    lblSelectedItems->setObjectName(QStringLiteral("lblSelectedItems"));
    horizontalLayout_8->addWidget(lblSelectedItems);
    verticalLayout_7->addWidget(frameActions);
    verticalLayout_7->setStretch(0, 1);
    verticalLayout_8->addWidget(frameProcessing);
    splitter4MainWidget->addWidget(frameBatchMode);
    verticalLayout_4->addWidget(splitter4MainWidget);

    // The upload panel.
    frBatchButtons = PlainFrame(MainWidget, "frBatchButtons");
    frBatchButtons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frBatchButtons->setMinimumSize(QSize(0, 121));
    frBatchButtons->setStyleSheet(QString());
    verticalLayout_6 = MakeLayout<QVBoxLayout>(frBatchButtons, "verticalLayout_6", 15, 15, 20, 15, 20);
    frAccount = PlainFrame(frBatchButtons, "frAccount");
    frAccount->setMidLineWidth(0);
    horizontalLayout_4 = MakeLayout<QHBoxLayout>(frAccount, "horizontalLayout_4", 0, 0, 0, 0, 0);
    lblUpload = BoldLabel(frAccount, "lblUpload");
    horizontalLayout_4->addWidget(lblUpload);
    horizontalSpacer_2 = Spacer(1113, 20);
    horizontalLayout_4->addItem(horizontalSpacer_2);
    verticalLayout_6->addWidget(frAccount);

    layoutButtons = new QHBoxLayout();
    layoutButtons->setObjectName(QStringLiteral("layoutButtons"));
    layoutButtons->setSpacing(15);
    // The account chooser and the upload options side by side, or one over
    // the other where the screen is too narrow for both (BatchView).
    layoutUploadChoices = new QBoxLayout(QBoxLayout::LeftToRight);
    layoutUploadChoices->setObjectName(QStringLiteral("layoutUploadChoices"));
    layoutUploadChoices->setSpacing(15);
    userTokensView = new UserTokensView(frBatchButtons);
    userTokensView->setObjectName(QStringLiteral("userTokensView"));
    layoutUploadChoices->addWidget(userTokensView, 30);
    frameUploadOptions = PlainFrame(frBatchButtons, "frameUploadOptions");
    verticalLayout_2 = MakeLayout<QVBoxLayout>(frameUploadOptions, "verticalLayout_2", 6, 0, 0, 0, 0);
    horizontalLayout_7 = new QHBoxLayout();
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    chbOverwrite = CheckBox(frameUploadOptions, "chbOverwrite");
    horizontalLayout_7->addWidget(chbOverwrite);
    verticalLayout_2->addLayout(horizontalLayout_7);
    horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setSpacing(20);
    chbEnableZoom = CheckBox(frameUploadOptions, "chbEnableZoom");
    chbEnableZoom->setChecked(true);
    horizontalLayout_5->addWidget(chbEnableZoom);
    chbEnableHDZoom = CheckBox(frameUploadOptions, "chbEnableHDZoom");
    horizontalLayout_5->addWidget(chbEnableHDZoom);
    horizontalLayout_5->setStretch(1, 1);
    verticalLayout_2->addLayout(horizontalLayout_5);
    layoutUploadChoices->addWidget(frameUploadOptions, 20);
    layoutButtons->addLayout(layoutUploadChoices);
    chbApplyPreset = CheckBox(frBatchButtons, "chbApplyPreset");
    layoutButtons->addWidget(chbApplyPreset);
    horizontalSpacer_5 = Spacer(800, 17);
    layoutButtons->addItem(horizontalSpacer_5);
    layoutButtons->setStretch(0, 50);
    layoutButtons->setStretch(1, 10);
    layoutButtons->setStretch(2, 15);
    verticalLayout_6->addLayout(layoutButtons);
    verticalLayout_6->setStretch(0, 20);
    verticalLayout_6->setStretch(1, 80);
    verticalLayout_4->addWidget(frBatchButtons);
    verticalLayout_4->setStretch(0, 60);
    verticalLayout_4->setStretch(1, 40);

    verticalLayout->addWidget(MainWidget);
    retranslateUi(view);
}

void VexaBatchDialogForm::retranslateUi(QDialog* view)
{
    view->setWindowTitle(QCoreApplication::translate(kContext, "3D Scanning mode"));
    btnAddSelected->setText(QCoreApplication::translate(kContext, "Add selected"));
    btnAddAll->setText(QCoreApplication::translate(kContext, "Add all list"));
    lblProcessingList->setText(QCoreApplication::translate(kContext, "Processing list"));
    chbCheckAll->setText(QCoreApplication::translate(kContext, "Check all"));
    btnActions->setText(QCoreApplication::translate(kContext, "Take action"));
    btnRemove->setText(QCoreApplication::translate(kContext, "Remove"));
    btnRemoveAll->setText(QCoreApplication::translate(kContext, "Remove All"));
    lblSelectedItems->setText(QCoreApplication::translate(kContext, "Selected items:"));
    lblUpload->setText(QCoreApplication::translate(kContext, "Upload to account"));
    chbOverwrite->setText(QCoreApplication::translate(kContext, "Overwrite if SKU already exists"));
    chbEnableZoom->setText(QCoreApplication::translate(kContext, "Enable zoom"));
    chbEnableHDZoom->setText(QCoreApplication::translate(kContext, "Enable HD zoom"));
    chbApplyPreset->setText(QCoreApplication::translate(kContext, "Apply Preset"));
}
