/*
 * Assembles the main window around a given form and takes it apart again. PrepareMainWindow builds
 * the progress widgets, tool bars, view modes, file exporter and button handlers in an order where
 * later parts use earlier ones, and Clear releases them. Notifications from the status bar and the
 * progress plate meet in UpdateModeButtons, which decides whether the mode buttons can be used.
 * The form pointer is set only in PrepareMainWindow, so the accessors check it first.
 */
#include "screens/mainwindow/base/MainWindow.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/GuiLog/LogManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/exportdialog/fileexporter/FileExporter.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/registration/ToolBarRegistration.h"
#include "screens/mainwindow/statusbar/MainStatusBar.h"
#include "screens/mainwindow/toolbar/ToolBarHeightFit.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeComponents.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>

MainWindow::MainWindow(QWidget* parent, std::shared_ptr<TemporaryStorage> startupObject)
    : IVexaMainWindow(parent)
    , mLeftToolBar(std::make_shared<VexaToolBar>())
    , mRightToolBar(std::make_shared<VexaToolBar>())
    , mProfilesWidget(new ProfilesWidget(nullptr))
    , mStartupObject(std::move(startupObject))
{
}

MainWindow::~MainWindow()
{
    // Comes first so that the button handlers and the view modes are gone before the window drops
    // its own shares in the tool bars and the startup object.
    Clear();
    // The form's frame may have taken the widget; its parent then deletes it.
    if (mProfilesWidget && !mProfilesWidget->parent())
        delete mProfilesWidget;
    mProfilesWidget = nullptr;
    mStartupObject.reset();
    mLeftToolBar.reset();
    mRightToolBar.reset();
}

void MainWindow::PrepareProgressWidgets()
{
    // Deleting a null pointer does nothing, so the first run passes through here; a later run
    // replaces the old widget instead of adding a second one.
    delete mProgressBar;
    mProgressBar = new QProgressBar(this);
    mProgressBar->setObjectName(QStringLiteral("statusProgressBar"));
    mProgressBar->setStyleSheet(ProgressBarStyleSheet() + mProgressBar->styleSheet());
    mProgressBar->setTextVisible(false);
    mProgressBar->hide();

    delete mProgressLabel;
    mProgressLabel = new QLabel(this);
    mProgressLabel->setObjectName(QStringLiteral("statusProgressLabel"));
    mProgressLabel->setText(QCoreApplication::translate("MainWindow", "Progress"));
    mProgressLabel->hide();
    mProgressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Equal stretch factors make the label and the bar share their space half and half. As
    // permanent widgets they are not covered by temporary status messages.
    ui->statusBar->addPermanentWidget(mProgressLabel, 50);
    ui->statusBar->addPermanentWidget(mProgressBar, 50);
    LogManager::Instance()->AddProgressWidgets(mProgressBar, mProgressLabel);

    mStatusBar = MainStatusBar::Bind(this);

    // The label, the bar and the status bar start hidden; OnStatusBarSetVisible later shows all
    // three together.
    mProgressBar->hide();
    mProgressLabel->hide();
    ui->statusBar->hide();
}

void MainWindow::PrepareToolBar(RevidovuzClass* form)
{
    // An incomplete tool bar is logged and the start-up goes on. The height fit is created only
    // once, even when this method runs again.
    if (form && !RegisterLeftToolBar(*form, mLeftToolBar))
        LogHub::LogCString("MainWindow | the left tool bar is incomplete", true);
    // On a short screen the left bar's buttons come closer rather than
    // scroll; the area owns the fit.
    if (form && form->leftScroll && !mLeftHeightFit)
        mLeftHeightFit = new ToolBarHeightFit(form->leftScroll, Settings::Sizes().IconSize);
}

void MainWindow::PrepareMainWindow(RevidovuzClass* form)
{
    if (!form)
        return;
    // Must be set before the next call, which puts its widgets into ui->statusBar.
    ui = form;
    PrepareProgressWidgets();
    CreateProgressPlate(GetProgressPlate(), this);

    PrepareToolBar(ui);
    if (!RegisterRightToolBar(*ui, mRightToolBar))
        LogHub::LogCString("MainWindow | the right tool bar is incomplete", true);

    if (ui->frProfiles && ui->frProfiles->layout()) {
        // Adding the widget to the layout makes the frame its parent, and with that its owner.
        // Without the frame or its layout it stays parentless and the destructor deletes it.
        ui->frProfiles->layout()->addWidget(mProfilesWidget);
        ui->frProfiles->layout()->setAlignment(mProfilesWidget, Qt::AlignHCenter);
    }

    // The manager receives both tool bars, so they are registered above. The mode components can
    // be built only once it exists.
    CreateViewModeManager(this, this, mLeftToolBar, mRightToolBar, mStartupObject);
    viewmode::InstallProgramComponents();
    BuildViewModeComponents();

    CreateFileExporter(std::make_unique<FileExporter>(mLeftToolBar->GetChild(2)));

    // The old handlers are destroyed before the new ones are built. The assignment alone would
    // construct the new object first, and for a moment both would be connected to the same form.
    mCommonActions.reset();
    mCommonActions = std::make_unique<CommonActions>(ui, this, mStartupObject, mLeftToolBar);

    mLogView = ui->mainInfoView;
    if (mLogView)
        LogManager::Instance()->AddLogView(mLogView);

    // Called on a temporary object, so the button is remembered outside it; that is why Clear has
    // to set it back to null.
    VexaLogout().SetSignInButton(ui->btnLogOut);
    SetModeButtonsEnabled(false);
}

void MainWindow::Clear()
{
    VexaLogout().SetSignInButton(nullptr);
    if (mLogView) {
        LogManager::Instance()->RemoveLogView(mLogView);
        mLogView = nullptr;
    }
    // The log manager must let go of the two widgets before they are deleted below, or it would
    // keep pointers to freed objects.
    if (mProgressBar || mProgressLabel)
        LogManager::Instance()->RemoveProgressWidgets(mProgressBar, mProgressLabel);

    // The handlers go before the view modes they work with. Their session manager waits for its
    // worker here, so this line can block while a save is running.
    mCommonActions.reset();
    delete mProgressBar;
    mProgressBar = nullptr;
    delete mProgressLabel;
    mProgressLabel = nullptr;

    if (mStatusBar) {
        // The installed status bar is released only if it is this window's own; one that has since
        // replaced it stays in place.
        if (MainStatusBar::Installed() == mStatusBar)
            MainStatusBar::Release();
        mStatusBar->Unbind();
        mStatusBar.reset();
    }
    DestroyProgressPlate(GetProgressPlate());
    DestroyFileExporter();
    DestroyViewModeManager();
    RecDeviceManager::DestroyInstance();
}

void MainWindow::FitLeftToolBar()
{
    // -1 stands for no minimum from the profiles widget. Otherwise its width plus 20 is used: a
    // widget 180 wide gives 200. Retranslate comes before adjustSize because the new texts change
    // the width.
    int minimumWidth = -1;
    if (mProfilesWidget) {
        mProfilesWidget->Retranslate();
        mProfilesWidget->adjustSize();
        minimumWidth = mProfilesWidget->width() + 20;
    }
    // Only a registered tree has a widget to fit.
    if (mLeftToolBar && mLeftToolBar->GetWidget())
        mLeftToolBar->FitWidth(minimumWidth);
}

void MainWindow::ShowEvent(QShowEvent*)
{
    FitLeftToolBar();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Translated texts differ in length, so the width found when the window was shown no longer
    // holds.
    if (event->type() == QEvent::LanguageChange)
        FitLeftToolBar();
    QWidget::changeEvent(event);
}

QStackedWidget* MainWindow::PageStack() const
{
    return ui ? ui->stackedWidget : nullptr;
}

QMdiArea* MainWindow::PageArea(int page) const
{
    return ui ? ui->ModeArea(page) : nullptr;
}

void MainWindow::SetMainButtonsEnabled(bool enabled)
{
    if (!ui)
        return;
    // Disabling a frame also disables the widgets inside it, so the buttons need no handling one
    // by one.
    for (QFrame* frame : {ui->frame_SettingsDevice, ui->frame3dview, ui->frame3dmodel, ui->frame3dlook})
        if (frame)
            frame->setEnabled(enabled);
}

void MainWindow::UpdateModeButtons()
{
    // Each notification reports only its own half, so both flags are kept. If the plate closes
    // while the status bar is still shown, the mode buttons stay disabled until that is hidden
    // too.
    SetModeButtonsEnabled(!mStatusBarShown && !mPlateShown);
}

void MainWindow::OnStatusBarSetRange(int minimum, int maximum)
{
    if (mProgressBar)
        mProgressBar->setRange(minimum, maximum);
}

void MainWindow::OnStatusBarSetValue(int value)
{
    if (mProgressBar)
        mProgressBar->setValue(value);
}

void MainWindow::OnStatusBarSetVisible(bool visible)
{
    if (mProgressBar)
        mProgressBar->setVisible(visible);
    if (mProgressLabel)
        mProgressLabel->setVisible(visible);
    if (ui && ui->statusBar)
        ui->statusBar->setVisible(visible);
    // Recorded even when the widgets don't exist, so the mode buttons still follow the
    // notification.
    mStatusBarShown = visible;
    UpdateModeButtons();
}

void MainWindow::OnStatusBarSetLabel(QString text)
{
    // The two spaces keep the right-aligned text clear of the bar next to it.
    if (mProgressLabel)
        mProgressLabel->setText(TranslatorStatus::Tr(text) + QStringLiteral("  "));
}

void MainWindow::OnProgressPlateSetVisible(bool visible)
{
    mPlateShown = visible;
    UpdateModeButtons();
}
