/*
 * Connects the main form's buttons and the mode screens to the work behind them, and owns the
 * services that do it. Clicks arrive at handlers here or go straight to SessionActions; requests
 * meant for a screen leave as signals of this object, which ConnectModeScreens ties to that
 * screen. In the other direction, the screens' save requests reach SessionActions and their
 * closing requests the main window. The mode screens must exist before construction, because they
 * are looked up just once, and the destructor takes the parts down in a fixed order.
 */
#include "screens/account/RefusedSignIn.h"
#include "screens/mainwindow/actions/CommonActions.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Mesh/Import/Service/ImportService.h"
#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/cropview/VexaCropView.h"
#include "screens/developer/videotests/VideoTestCommands.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/exportdialog/exportformat/VexaExportFormat.h"
#include "screens/exportdialog/imagedimension/ImageDimension.h"
#include "screens/mainwindow/actions/SessionActions.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "screens/showview/VexaShowView.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoshift/VideoShiftPresenter.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ImportScreenHooks.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// Component ids of the screens whose requests the actions route.
constexpr int kShowMeshComponent = 12;
constexpr int kVideoPlayerComponent = 16;
constexpr int kEditor3DViewComponent = 17;
constexpr int kShowViewComponent = 18;
constexpr int kCropViewComponent = 19;
constexpr int kView3DComponent = 20;
constexpr int kVideoShiftComponent = 24;

// What the console runs beyond its own families: the video commands and the
// main window's words for two of its dialogs.
VexaDeveloper::OutsideCommands ConsoleCommands()
{
    VexaDeveloper::OutsideCommands commands;
    commands.families[DeveloperFamily::Video] = &RunVideoTestCommand;
    // Asks for an image size among the photo export's presets and logs it.
    commands.extraWords.emplace_back(QStringLiteral("imagesize"), [](const QString&, DeveloperPrompts&, QWidget*) {
        std::vector<QSize> sizes;
        for (const DimensionPreset& preset : ReadDimensionPresets(QLatin1String(kPhotoExportPresetsResource)).presets)
            sizes.emplace_back(preset.width, preset.height);
        ImageDimension dialog;
        dialog.SetPresets(sizes);
        const QSize size = dialog.ExecAndGetSize();
        LogHub::Log(QStringLiteral("VexaDeveloper | image size: %1 x %2").arg(size.width()).arg(size.height()), false);
        return true;
    });
    // Asks for a mesh file format as a model export does and logs its code
    // (0 STL, 1 WRL, 2 OBJ), or that it was cancelled.
    commands.extraWords.emplace_back(QStringLiteral("exportformat"), [](const QString&, DeveloperPrompts&, QWidget* owner) {
        VexaExportFormat dialog(owner);
        if (dialog.exec() == QDialog::Accepted)
            LogHub::Log(QStringLiteral("VexaDeveloper | export format: %1").arg(dialog.GetFormat()), false);
        else
            LogHub::LogCString("VexaDeveloper | export format cancelled", false);
        return true;
    });
    commands.extraWords.emplace_back(QStringLiteral("generateclip"), MakeGenerateClipCommand());
    return commands;
}

// A button the form lacks is skipped, so callers need no test of their own. The signal is named
// through QAbstractButton, which lets one template serve both tool buttons and push buttons.
template <class Button, class Receiver, class Slot>
void ConnectClicked(Button* button, Receiver* receiver, Slot slot)
{
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, receiver, slot);
}

} // namespace

// The storage pointer is copied into SessionActions and moved into m_startupObject afterwards.
// Members are initialised in the order of their declaration, so m_sessionActions must stay
// declared before m_startupObject, or it would receive an emptied pointer.
CommonActions::CommonActions(RevidovuzClass* form, QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject,
                             std::shared_ptr<IVexaToolBar> leftToolBar)
    : m_form(form)
    , m_mainWindow(mainWindow)
    , m_sessionActions(std::make_unique<SessionActions>(mainWindow, startupObject))
    , m_importService(std::make_unique<ImportService>())
    , m_startupObject(std::move(startupObject))
    , m_leftToolBar(std::move(leftToolBar))
{
    // The import service sits below the view modes: the window that owns it
    // connects it to them before it is made ready to import.
    InstallImportScreenHooks();
    // The actions below that need an account meet a refused token as a
    // sign-out, never as an empty answer.
    WatchRefusedSignIn();
    m_importService->Create();
    m_photoImport = std::make_unique<ImportPhotosPresenter>(m_startupObject, MainWidget());
    m_videoLoader = std::make_unique<VideosLoaderPresenter>(m_startupObject, MainWidget());

    // Without a form no button is connected, but the mode screens below still are.
    if (m_form) {
        // The two save buttons bypass this object and call the session actions directly.
        ConnectClicked(m_form->btnSave, m_sessionActions.get(), &SessionActions::OnClickSaveScanInAnotherThread);
        ConnectClicked(m_form->btnSaveAs, m_sessionActions.get(), &SessionActions::OnClickSaveAsScanInAnotherThread);
        ConnectButtons();
    }
    ConnectModeScreens();

    if (Settings::IsDeveloperMode()) {
        m_developer = new VexaDeveloper(MainWidget(), ConsoleCommands());
    }
    // Called in either case: outside developer mode the pointer is null, and the modes are given
    // no console.
    SetDeveloperConsoleForModes(m_developer);
}

CommonActions::~CommonActions()
{
    // The session manager is let go while the presenters, the storage and the import service still
    // exist.
    m_sessionActions->ReleaseSessionManager();
    // The manager must not keep a console that is going.
    if (m_developer) {
        // The modes forget the console before it is deleted, so they never hold a pointer to a
        // deleted one. If the console has already gone, m_developer reads as null and it is not
        // deleted twice.
        SetDeveloperConsoleForModes(nullptr);
        delete m_developer.data();
    }
    // From here the parts go in the reverse of the constructor's order. The presenters were given
    // the storage, so they are dropped before this object's share of it.
    m_videoLoader.reset();
    m_photoImport.reset();
    m_startupObject.reset();
    // Destroy pairs with the constructor's Create and needs the service object, so it comes before
    // the reset.
    m_importService->Destroy();
    m_importService.reset();
    // From this point the guarded session pointers in the video shift callbacks read as null.
    m_sessionActions.reset();
}

void CommonActions::ConnectButtons()
{
    // The main window is known here only as a QObject, so its slot is looked up by name at run
    // time. If the slot is renamed, this still compiles; Qt just logs a warning and the button
    // does nothing.
    if (m_form->btnExit && m_mainWindow)
        connect(m_form->btnExit, SIGNAL(clicked()), m_mainWindow, SLOT(OnClickDoQuit()));
    ConnectClicked(m_form->btnBack, this, &CommonActions::OpenMainWindow);
    ConnectClicked(m_form->btnOpen, this, &CommonActions::OnClickOpenScan);
    ConnectClicked(m_form->btnBatch, this, &CommonActions::OnClickBatch);
    ConnectClicked(m_form->btnCloud, this, &CommonActions::OnClickCloud);
    ConnectClicked(m_form->btnUpload, this, &CommonActions::OnClickUploadScan);
    ConnectClicked(m_form->btnExportCommon, this, &CommonActions::OnClickExport);
    ConnectClicked(m_form->btnShareVideo, this, &CommonActions::OnClickShareVideo);
    ConnectClicked(m_form->btnLoad3DView, this, &CommonActions::OnClickLoad3DView);
    ConnectClicked(m_form->btnImportFiles, this, &CommonActions::OnClickImportFiles);
    // One account button serves two handlers. The edition is asked once, while connecting, so a
    // later change would not move the button to the other handler.
    if (IsRegionalEdition())
        ConnectClicked(m_form->btnAccount, this, &CommonActions::OnClickAccountForRu);
    else
        ConnectClicked(m_form->btnAccount, this, &CommonActions::OnClickAccount);
    ConnectClicked(m_form->btnSettings, this, &CommonActions::OnClickCommonSettings);
    ConnectClicked(m_form->btnHelp, this, &CommonActions::OnClickHelp);
    ConnectClicked(m_form->btnDev, this, &CommonActions::OnClickDeveloper);
    ConnectClicked(m_form->btnARDebug, this, &CommonActions::OnClickARDebug);
    ConnectClicked(m_form->btnARFactory, this, &CommonActions::OnClickARFactory);
}

void CommonActions::ConnectModeScreens()
{
    // A lookup that yields null leaves out that screen's connections and the others are still
    // made.
    if (auto* showMesh = GetModeScreen<VexaShowMeshDialog>(kShowMeshComponent)) {
        ConnectModeScreen(showMesh);
        // showMesh is also the context object, so the connection ends with the screen and the
        // captured pointer is not used after that.
        connect(this, &CommonActions::Upload3DModel, showMesh,
                [showMesh](const QString& name) { showMesh->UploadModel(name); });
    }
    if (auto* showView = GetModeScreen<VexaShowView>(kShowViewComponent)) {
        ConnectModeScreen(showView);
        // The upload, sharing, export and AR requests are signals of this object; the handlers
        // that emit them need not know which screen answers.
        connect(this, &CommonActions::Upload3DView, showView, &VexaShowView::StartUpload);
        connect(this, &CommonActions::UploadToFacebook, showView, &VexaShowView::ShareVideoToFacebook);
        connect(this, &CommonActions::UploadToInstagram, showView, &VexaShowView::ShareVideoToInstagram);
        connect(this, &CommonActions::SignalExportVideo, showView, &VexaShowView::ExportVideo);
        connect(this, &CommonActions::SignalExportPhoto, showView, &VexaShowView::ExportPhotos);
        connect(this, &CommonActions::SignalShowARDebug, showView, &VexaShowView::ShowARFactoryDebug);
        connect(this, &CommonActions::SignalShowARFactory, showView, &VexaShowView::ShowARFactory);
    }
    // These three screens need only the common save and closing signals. ConnectModeScreen accepts
    // null, so the lookups can be passed on untested.
    ConnectModeScreen(GetModeScreen<VexaVideoPlayerDialog>(kVideoPlayerComponent));
    ConnectModeScreen(GetModeScreen<VexaCropView>(kCropViewComponent));
    ConnectModeScreen(GetModeScreen<Vexa3DViewEditor>(kEditor3DViewComponent));

    // This presenter takes callbacks in place of the signals that ConnectModeScreen connects by
    // name. Its closing request is passed on as a signal of the session actions, not sent to the
    // main window's slot.
    if (auto* videoShift = GetModeScreen<VideoShiftPresenter>(kVideoShiftComponent)) {
        // The window clears these actions before its modes: a call that
        // comes after them does nothing.
        QPointer<SessionActions> session = m_sessionActions.get();
        videoShift->SetSaveBeforeExitCallback([session] {
            if (session)
                session->OnSaveBeforeExit();
        });
        videoShift->SetSaveInAnotherThreadCallback([session] {
            if (session)
                session->OnClickSaveScanInAnotherThread();
        });
        videoShift->SetAcceptClosingCallback([session] {
            if (session)
                emit session->SignalAcceptClosing();
        });
    }
    // Here the direction is reversed: the recorder screen reports a file name, and this object
    // loads that video.
    if (auto* recorder = GetModeScreen<mode3dview::Vexa3DViewDialog>(kView3DComponent))
        connect(recorder, &mode3dview::Vexa3DViewDialog::SignalReceiveFileName, this, &CommonActions::OnLoadOneVideo);
}

void CommonActions::ConnectModeScreen(QObject* screen)
{
    if (!screen)
        return;
    // By name: every screen's dialog base declares these signals.
    connect(screen, SIGNAL(SignalSaveInAnotherThread()), m_sessionActions.get(),
            SLOT(OnClickSaveScanInAnotherThread()), Qt::DirectConnection);
    // Direct: the save runs in the emitting call, before the screen goes on.
    connect(screen, SIGNAL(SignalSaveBeforeExit()), m_sessionActions.get(), SLOT(OnSaveBeforeExit()),
            Qt::DirectConnection);
    // Queued, unlike the two above: the window handles the closing from the event loop, after the
    // screen's emitting call has returned. A save that SignalSaveBeforeExit ran directly in that
    // call has returned by then.
    if (m_mainWindow)
        connect(screen, SIGNAL(SignalAcceptClosing()), m_mainWindow, SLOT(AcceptClosing()), Qt::QueuedConnection);
}

// Gives null when the main window has gone or is not a widget; the presenters and the console then
// get no parent widget.
QWidget* CommonActions::MainWidget() const
{
    return qobject_cast<QWidget*>(m_mainWindow.data());
}

// Can be const because it changes only the shared tool bar, not this object. Without a tool bar
// the call has no effect.
void CommonActions::SetLeftToolBarEnabled(bool enabled) const
{
    if (m_leftToolBar)
        m_leftToolBar->SetEnabled(enabled);
}
