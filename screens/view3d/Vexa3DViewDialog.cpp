/*
 * Runs the 3D View recording screen: it opens the camera and webcams, shows the live picture and
 * records a video, with an optional countdown and turntable rotation. Camera events arrive on
 * other threads, and an observer turns them into this screen's signals, whose queued connections
 * bring them to the GUI thread. Stop can come from the button, the countdown, the end of the
 * rotation or the first download progress, and all of them go through StopRecording. The tool bars
 * are locked when recording starts and stay so until a file is received or a failure is handled.
 * Hide and Reshow keep the camera, while Close lets go of the observer, the devices and the
 * temporary folder.
 */
#include "screens/view3d/Vexa3DViewDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/Canon/Settings/CanonSettings.h"
#include "Sources/Device/Dialogs/VexaCameraSettings.h"
#include "Sources/Device/Dialogs/VexaChooseCamera.h"
#include "Sources/Device/IColorDeviceProperties.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/batch/productiontracking/ProductionInspector.h"
#include "screens/liveview/ILiveView.h"
#include "screens/liveview/StartupHelpers.h"
#include "screens/mainwindow/countdowner/Countdowner.h"
#include "screens/view3d/CanonVideoObservable.h"
#include "turntable/panel/TurntablePresenter.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

// Names under which the user's choices are stored. After a rename, a stored choice is no longer
// found and the default given at the read applies.
const QString kClockwiseKey = QStringLiteral("ClockwiseRotation");
const QString kTurntableKey = QStringLiteral("EnablePhotomechanicsTurntable");
const QString kFirstLaunchKey = QStringLiteral("FirstLaunch");
const QString kHintKey = QStringLiteral("Show3DViewRecordingHintMsg");

// Class mask of RecDeviceManager::StartDevices: the photo camera is started
// through its live view, not this way.
constexpr int kWebcams = 4;
// Lets the chooser's and the selection's events settle before the devices
// open.
constexpr unsigned long kOpenDelayMs = 100;
constexpr int kRepaintDelayMs = 100;
constexpr int kCountdownTickMs = 10;

// Nodes of the first tool bar.
constexpr int kBarExit = 1;
constexpr int kBarFiles = 2;
constexpr int kBarBack = 3;
constexpr int kBarProfiles = 8;
constexpr int kBarSettings = 25;
constexpr int kBarVideo = 35;

// This helper and the next accept null, because the main form's widgets and the guarded pointers
// passed to them may be missing.
void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

QString ProductTitle()
{
    return QCoreApplication::translate("Vexa3DView", "Orbiquant Revidovuz Studio");
}

} // namespace

mode3dview::Vexa3DViewDialog::Vexa3DViewDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_startup(std::make_unique<Init3DView>())
    , m_plate(MakeProgressPlateScope())
{
    // Has to come first: the turntable's view and the live picture are placed in widgets that
    // setupUi creates.
    m_ui.setupUi(this);
    CreateClockwiseToggle();
    UpdateClockwiseLabel();
    m_turntable = MakeTurntablePresenter(m_ui.mainWidget);
    UserSettings* settings = UserSettings::Instance();
    // Connects by itself only when the user has switched the turntable on, which is off by
    // default, and it isn't connected yet.
    if (settings && settings->GetBool(kTurntableKey, false) && !m_turntable->IsConnected())
        m_turntable->Connect();
    // Not one of the recording connections, so it lasts as long as the screen and
    // DisconnectRecordingSignals leaves it alone. Queued, because the camera reports its shutdown
    // from a thread of its own and the live view is a widget.
    connect(this, &Vexa3DViewDialog::SignalCameraShutdown, this, &Vexa3DViewDialog::DetachLiveView,
            Qt::QueuedConnection);
}

mode3dview::Vexa3DViewDialog::~Vexa3DViewDialog()
{
    DisconnectRecordingSignals();
    if (m_turntable)
        m_turntable->SetViewVisible(false);
    m_turntable.reset();
    m_observer.reset();
    m_tempFolder.reset();
    m_countdown.reset();
    // The toggle and its label are children of the main form's video bar, so they would stay there
    // after the screen. If the form has gone first, the guarded pointers are null and nothing is
    // deleted twice.
    delete m_clockwiseToggle.data();
    delete m_clockwiseLabel.data();
    DestroyCameraSettingsPanel();
    // The render widget is shared through RenderSystem. It has to leave this screen's widget tree
    // before that is destroyed, or Qt would delete it as a child.
    DetachRenderWidget();
    m_plate.reset();
    m_startup.reset();
}

QWidget* mode3dview::Vexa3DViewDialog::ViewWidget()
{
    return m_ui.mainWidget;
}

VexaCameraSettings* mode3dview::Vexa3DViewDialog::SettingsPanel() const
{
    return m_settingsPanel.data();
}

ToggleButton* mode3dview::Vexa3DViewDialog::ClockwiseToggle() const
{
    return m_clockwiseToggle.data();
}

QLabel* mode3dview::Vexa3DViewDialog::ClockwiseLabel() const
{
    return m_clockwiseLabel.data();
}

RevidovuzClass* mode3dview::Vexa3DViewDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

std::shared_ptr<IRecColorDevice> mode3dview::Vexa3DViewDialog::Camera() const
{
    // Null when no camera was found, when it has gone, or when the device is not a color camera.
    // Callers ask again each time and hold the result only while they use it.
    return std::dynamic_pointer_cast<IRecColorDevice>(m_camera.lock());
}

void mode3dview::Vexa3DViewDialog::CreateClockwiseToggle()
{
    RevidovuzClass* form = MainForm();
    QWidget* bar = form ? form->subBarVideo : nullptr;
    // Without the main form the bar is null and the two widgets have no parent; the destructor
    // deletes them either way.
    m_clockwiseToggle = new ToggleButton(bar);
    m_clockwiseToggle->setObjectName(QStringLiteral("clockwiseToggle"));
    m_clockwiseToggle->SetTrackOffColor(QColor(211, 211, 211));
    m_clockwiseToggle->SetTrackOnColor(QColor(127, 127, 127));
    m_clockwiseToggle->SetKnobOffColor(QColor(255, 255, 255));
    m_clockwiseToggle->SetKnobOnColor(QColor(212, 212, 212));
    m_clockwiseLabel = new QLabel(bar);
    m_clockwiseLabel->setObjectName(QStringLiteral("clockwiseLabel"));
    m_clockwiseLabel->setText(QCoreApplication::translate("Vexa3DViewDialog", "Clockwise Rotation"));
    if (bar && bar->layout()) {
        // Only a box layout takes a stretch and an alignment here; another kind of layout gets the
        // widgets without centering.
        if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) {
            box->addWidget(m_clockwiseToggle, 0, Qt::AlignHCenter);
            box->addWidget(m_clockwiseLabel, 0, Qt::AlignHCenter);
        } else {
            bar->layout()->addWidget(m_clockwiseToggle);
            bar->layout()->addWidget(m_clockwiseLabel);
        }
    }
    UserSettings* settings = UserSettings::Instance();
    m_clockwiseToggle->SetChecked(settings ? settings->GetBool(kClockwiseKey, true) : true);
    // Connected after the stored state has been set, so restoring it doesn't write it back.
    // Clockwise is the default when nothing is stored.
    connect(m_clockwiseToggle.data(), &ToggleButton::SignalToggled, this, [this] {
        if (UserSettings* store = UserSettings::Instance(); store && m_clockwiseToggle)
            store->SetValue(kClockwiseKey, m_clockwiseToggle->isChecked());
    });
}

void mode3dview::Vexa3DViewDialog::UpdateClockwiseLabel()
{
    if (!m_clockwiseLabel)
        return;
    m_clockwiseLabel->setText(QCoreApplication::translate("Vexa3DViewDialog", "Clockwise Rotation"));
    SharedToolBar bar = GetToolBar();
    QWidget* barWidget = bar ? bar->GetWidget() : nullptr;
    if (!barWidget)
        return;
    // The text's width in pixels plus 20 to spare. A text of 120 needs 140: a bar of 100 is fitted
    // to 140, one of 150 is left as it is.
    const int wanted = QFontMetrics(m_clockwiseLabel->font()).horizontalAdvance(m_clockwiseLabel->text()) + 20;
    if (barWidget->width() < wanted)
        bar->FitWidth(wanted);
}

void mode3dview::Vexa3DViewDialog::ConnectRecordingSignals()
{
    // Old connections go first; otherwise opening the screen again would make one click start the
    // recording twice.
    DisconnectRecordingSignals();
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnStartVideo)
            m_recordingConnections.push_back(
                connect(form->btnStartVideo, &QToolButton::clicked, this, &Vexa3DViewDialog::StartRecording));
        if (form->btnStopVideo)
            m_recordingConnections.push_back(
                connect(form->btnStopVideo, &QToolButton::clicked, this, &Vexa3DViewDialog::StopRecording));
    }
    // The observer emits this signal and the next two on the camera's threads. Queued delivery
    // runs the handlers on the GUI thread, where widgets may be touched.
    m_recordingConnections.push_back(connect(this, &Vexa3DViewDialog::SignalRecordingVideoFailed, this,
                                             &Vexa3DViewDialog::HandleRecordingFailed, Qt::QueuedConnection));
    m_recordingConnections.push_back(connect(this, &Vexa3DViewDialog::SignalDownloadStart, this,
                                             &Vexa3DViewDialog::HandleDownloadStart, Qt::QueuedConnection));
    m_recordingConnections.push_back(connect(this, &Vexa3DViewDialog::SignalUpdateProgress, this,
                                             &Vexa3DViewDialog::HandleDownloadProgress, Qt::QueuedConnection));
    // The countdown has to exist by now, so Open creates it before it calls this method.
    if (m_countdownEnabled && m_countdown)
        m_recordingConnections.push_back(
            connect(m_countdown.get(), &Countdowner::SignalZeroCross, this, &Vexa3DViewDialog::StopRecording));
}

void mode3dview::Vexa3DViewDialog::DisconnectRecordingSignals()
{
    for (const QMetaObject::Connection& connection : m_recordingConnections)
        disconnect(connection);
    // The handles are dropped along with the connections, so the list holds only what the last
    // ConnectRecordingSignals made.
    m_recordingConnections.clear();
}

void mode3dview::Vexa3DViewDialog::Open(SharedTransmittedContainer)
{
    const int seconds = Settings::Image3DView().Countdowner;
    // The setting is in seconds and the countdown in milliseconds: 30 gives 30000. Zero or less
    // means recording without a time limit.
    if (seconds < 1) {
        m_countdownEnabled = false;
    } else {
        m_countdown = std::make_unique<Countdowner>(seconds * 1000, kCountdownTickMs, false);
        m_countdownEnabled = true;
    }
    ConnectRecordingSignals();
    m_startup->InitWithSplash();
    {
        // The inner block ends the chooser's life before any device is opened.
        VexaChooseCamera chooser(this);
        chooser.ExecIfChoiceNeeded();
    }
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.ReselectDevices();
    QThread::msleep(kOpenDelayMs);
    // The sleep blocks the GUI thread, so what was queued meanwhile is handled here, before the
    // devices open.
    QCoreApplication::processEvents();
    devices.OpenAllDevices();
    devices.StartDevices(kWebcams);

    // Hidden before it is attached, so a live view still in the grid isn't put there a second
    // time.
    DetachLiveView();
    AttachLiveView();
    emit SignalResize();

    std::shared_ptr<IRecDevice> device = devices.GetColorDevice().lock();
    if (auto camera = std::dynamic_pointer_cast<IRecColorDevice>(device)) {
        // Only a weak reference is kept: the screen doesn't keep the device alive once it is
        // closed.
        m_camera = device;
        if (ModeStartupObject storage = GetStartupObject())
            if (std::shared_ptr<vstreams::ITempFolder> temp = storage->Get())
                m_tempFolder = temp->CreateSubFolder();
        // Given before the live view starts and before any recording. It is null when the storage
        // has no folder to offer.
        camera->SetTempFolder(m_tempFolder);
        // The camera's model is reported once for each screen object, even if the screen is opened
        // again.
        if (!m_cameraReported) {
            m_cameraReported = true;
            if (Raven* raven = Raven::Instance())
                raven->SetTag(QStringLiteral("Camera"), QString::fromStdString(camera->GetDeviceInfo()->ModelName()));
        }
        // Added before the live view starts, so that events from the start on reach the screen.
        AddCameraObserver(camera);
        camera->StartLiveViewToCamera();
    }
    SetupCameraSettingsPanel(device);
    UpdateRecordButtons();
    m_turntable->SetActive(true);
}

void mode3dview::Vexa3DViewDialog::AttachLiveView()
{
    std::shared_ptr<liveview::ILiveView> view = m_startup->GetLiveView();
    if (!view)
        return;
    view->ClearRenderMode();
    view->Show(m_ui.mainGridLayout);
    // The repaint waits until the view has been laid out. With this object as the timer's context,
    // the call is dropped if the screen goes first.
    QTimer::singleShot(kRepaintDelayMs, this, &Vexa3DViewDialog::UpdateRenderWidget);
}

void mode3dview::Vexa3DViewDialog::DetachLiveView()
{
    if (std::shared_ptr<liveview::ILiveView> view = m_startup->GetLiveView())
        view->Hide(m_ui.mainGridLayout);
}

void mode3dview::Vexa3DViewDialog::DetachRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The widget is left alone unless it still sits inside this screen; another screen may have
    // taken it over by now.
    if (!widget || !m_ui.mainWidget || !m_ui.mainWidget->isAncestorOf(widget))
        return;
    m_ui.mainGridLayout->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
}

void mode3dview::Vexa3DViewDialog::UpdateRenderWidget()
{
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager())
        manager->RequestUpdate();
}

void mode3dview::Vexa3DViewDialog::AddCameraObserver(const std::shared_ptr<IRecColorDevice>& camera)
{
    // weak_from_this works only once a shared pointer owns the screen, so this can't be done in
    // the constructor. The weak reference also keeps the camera's observer from holding the screen
    // alive.
    m_observer = std::make_shared<CanonVideoObservable<Vexa3DViewDialog>>(weak_from_this());
    // The same object stays in m_observer, because Close needs it to take the observer off again.
    camera->AddObserver(m_observer);
}

void mode3dview::Vexa3DViewDialog::SetupCameraSettingsPanel(const std::shared_ptr<IRecDevice>& camera)
{
    if (!std::dynamic_pointer_cast<IRecColorDevice>(camera))
        return;
    // The panel is built once and used again; the camera's settings below are replaced at each
    // opening.
    if (!m_settingsPanel) {
        RevidovuzClass* form = MainForm();
        QWidget* host = form && form->stackedWidget ? form->stackedWidget->parentWidget() : nullptr;
        QLayout* layout = host ? host->layout() : nullptr;
        if (!layout)
            return;
        m_settingsPanel = new VexaCameraSettings(host);
        m_settingsPanel->setObjectName(QStringLiteral("VexaCameraSettings"));
        // The info box is taken out and added again after the panel, which puts the panel before
        // it in the layout.
        layout->removeWidget(form->groupInfoBox);
        layout->removeWidget(m_settingsPanel);
        layout->addWidget(m_settingsPanel);
        if (form->groupInfoBox)
            layout->addWidget(form->groupInfoBox);
    }
    m_settingsPanel->SetCameraSettings(
        std::make_unique<camerasettings::CanonSettings>(std::dynamic_pointer_cast<RecCanonDevice>(camera)));
    // The camera reports its allowed values once, when its session opens,
    // which is usually before a strip exists to hear it: the strip starts
    // from what the camera holds now and follows the reports from there.
    if (IColorDeviceProperties* properties = std::dynamic_pointer_cast<IRecColorDevice>(camera)->GetProperties())
        for (ColorDeviceProperty kind : {ColorDeviceProperty::Shutter, ColorDeviceProperty::Aperture,
                                         ColorDeviceProperty::WhiteBalance, ColorDeviceProperty::Exposure,
                                         ColorDeviceProperty::Iso})
            m_settingsPanel->OnPropertyDesc(kind, properties->GetValueDesc(kind));
}

void mode3dview::Vexa3DViewDialog::DestroyCameraSettingsPanel()
{
    if (!m_settingsPanel)
        return;
    // The panel lives in the main form's layout, so it wouldn't go with the screen. With the
    // pointer cleared, the next SetupCameraSettingsPanel builds a new one.
    m_settingsPanel->hide();
    delete m_settingsPanel.data();
    m_settingsPanel.clear();
}

void mode3dview::Vexa3DViewDialog::UpdateRecordButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Start is offered only with a camera. Together with the lines below this is the state outside
    // a recording: Back enabled, Stop hidden.
    const bool camera = static_cast<bool>(Camera());
    if (form->btnStartVideo) {
        form->btnStartVideo->setVisible(camera);
        form->btnStartVideo->setEnabled(camera);
    }
    SetEnabled(form->btnBack, true);
    SetShown(form->btnStopVideo, false);
}

// The video bar can be left usable while the rest is locked. False with true is the state during a
// recording, where Stop must still work; false with false locks that bar as well. When enabled is
// true the second flag changes nothing.
void mode3dview::Vexa3DViewDialog::SetToolBarsEnabled(bool enabled, bool keepVideoBar)
{
    if (SharedToolBar bar = GetToolBar()) {
        for (int index : {kBarFiles, kBarSettings, kBarBack, kBarExit, kBarProfiles})
            if (SharedToolBar node = bar->GetChild(index))
                node->SetEnabled(enabled);
        if (SharedToolBar video = bar->GetChild(kBarVideo))
            video->SetEnabled(enabled || keepVideoBar);
    }
    SetEnabled(m_settingsPanel, enabled);
    SetEnabled(m_clockwiseToggle, enabled);
    SetEnabled(m_clockwiseLabel, enabled);
}

void mode3dview::Vexa3DViewDialog::StartRecording()
{
    if (std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib())
        engine->Reset();
    {
        VexaCheckableMessageBox hint(QStringLiteral("#3DViewRecordingHint"), QString(), this);
        UserSettings* settings = UserSettings::Instance();
        // The hint is shown until the user ticks its box. The answer is stored inverted: ticked
        // stores false, and later recordings skip the hint.
        if (settings && settings->GetBool(kHintKey, true) && hint.Exec())
            settings->SetValue(kHintKey, !hint.IsChecked());
    }
    ProductionInspector::Instance()->OnStartRecording();
    if (std::shared_ptr<IRecColorDevice> camera = Camera()) {
        // The live view is paused just around the start command and goes on during the recording.
        camera->PauseLiveView(true);
        camera->StartVideoRecording();
        camera->PauseLiveView(false);
        // Started after the camera, so the time before the start command doesn't count toward the
        // limit.
        if (m_countdownEnabled && m_countdown)
            m_countdown->Start();
        // Tells HandleDownloadProgress that the recording has not been stopped yet.
        m_recording = true;
        if (m_turntable->IsConnected()) {
            // Weak: the rotation's end may come after the screen has gone.
            std::weak_ptr<Vexa3DViewDialog> self = weak_from_this();
            m_turntable->StartRotation(true, [self] {
                if (std::shared_ptr<Vexa3DViewDialog> screen = self.lock())
                    screen->StopRecording();
            });
            m_turntable->SetViewVisible(false);
        }
    }
    RevidovuzClass* form = MainForm();
    if (form) {
        SetShown(form->btnStartVideo, false);
        SetEnabled(form->btnBack, false);
        SetShown(form->btnStopVideo, true);
    }
    SetEnabled(m_clockwiseToggle, false);
    SetEnabled(m_clockwiseLabel, false);
    // True keeps the video bar enabled, so the recording can still be stopped.
    SetToolBarsEnabled(false, true);
}

void mode3dview::Vexa3DViewDialog::StopRecording()
{
    // Stopped first, so that a recording ended by the button or the turntable isn't stopped a
    // second time when the countdown reaches zero.
    if (m_countdownEnabled && m_countdown)
        m_countdown->Stop();
    // Cleared before the camera is told to stop, so the download progress that follows doesn't
    // call this method again.
    m_recording = false;
    // Everything stays locked while the file is on its way; HandleFileReceived or
    // HandleRecordingFailed unlocks it.
    SetToolBarsEnabled(false, false);
    if (std::shared_ptr<IRecColorDevice> camera = Camera()) {
        // The picture is paused and not resumed here; HandleRecordingFailed resumes it if the
        // recording fails.
        camera->PauseLiveView(true);
        camera->StopVideoRecording();
    }
    UpdateRecordButtons();
    if (m_turntable->IsConnected())
        m_turntable->StopRotation();
}

void mode3dview::Vexa3DViewDialog::HandleDownloadStart()
{
    ShowProgressPlate(VexaPhrases::Downloading(), VexaPhrases::Completed().toLower());
}

void mode3dview::Vexa3DViewDialog::HandleDownloadProgress(unsigned long percent)
{
    // The log hub gets a fraction: 50 percent is passed on as 0.5.
    LogHub::Progress(static_cast<float>(percent) / 100.0f, "Downloading");
    // Progress can arrive while the recording still counts as running. The first report then stops
    // the countdown and the turntable too, and later ones find the flag cleared.
    if (m_recording)
        StopRecording();
}

void mode3dview::Vexa3DViewDialog::ReportRecordingFailed()
{
    LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") +
                    TranslatorError::Tr(QStringLiteral("#VideoRecordingFailed")),
                true);
}

void mode3dview::Vexa3DViewDialog::HandleRecordingFailed()
{
    ReportRecordingFailed();
    // Without this a running countdown would stop the camera again later
    // and bring a second failure; the stop also paused the picture.
    m_recording = false;
    if (m_countdownEnabled && m_countdown)
        m_countdown->Stop();
    if (std::shared_ptr<IRecColorDevice> camera = Camera())
        camera->PauseLiveView(false);
    // Lifts the lock that StartRecording or StopRecording put on, so the operator can try again.
    SetToolBarsEnabled(true, true);
    if (m_turntable->IsConnected()) {
        m_turntable->StopRotation();
        m_turntable->SetViewVisible(true);
    }
    // The failure may come in the middle of a download, with the plate already up.
    HideProgressPlate();
    UpdateRecordButtons();
}

void mode3dview::Vexa3DViewDialog::HandleFileReceived(const QString& path)
{
    LogHub::Log(path, false);
    // With the file here, the lock kept since the start of the recording ends and the download's
    // plate can go.
    SetToolBarsEnabled(true, true);
    HideProgressPlate();
}

void mode3dview::Vexa3DViewDialog::ShowFirstLaunchMessages()
{
    UserSettings* settings = UserSettings::Instance();
    if (!settings || !settings->GetBool(kFirstLaunchKey, true))
        return;
    // Stored before the messages are shown, so they don't come back even if the program ends while
    // one is open.
    settings->SetValue(kFirstLaunchKey, false);
    {
        const LinksTable* links = LinksTable::Instance();
        const QString link = links ? links->HowTo() : QString();
        VexaMessageBox instructions(TranslatorMessage::Tr(QStringLiteral("#3DViewInstructions")).arg(link), this);
        ExecMessageBox(&instructions);
    }
    // Relies on Open having looked for the camera; before that this would report none.
    if (!Camera()) {
        VexaMessageBox noCamera(QStringLiteral("#3DViewNoCanon"), this);
        ExecMessageBox(&noCamera);
    }
}

void mode3dview::Vexa3DViewDialog::Hide()
{
    // Only the live view stops. The camera, its observer and the temporary folder are kept, so
    // Reshow can go on without opening the devices again.
    if (std::shared_ptr<IRecColorDevice> camera = Camera())
        camera->StopLiveView();
    DetachLiveView();
    // Reshow doesn't bring the panel back itself; OnAfterOpen shows it when there is a camera.
    SetShown(m_settingsPanel, false);
    m_turntable->SetActive(false);
}

void mode3dview::Vexa3DViewDialog::Reshow()
{
    // The counterpart of Hide: the camera delivers pictures again before the live view goes back
    // into the grid.
    if (std::shared_ptr<IRecColorDevice> camera = Camera())
        camera->StartLiveViewToCamera();
    AttachLiveView();
    m_turntable->SetActive(true);
}

void mode3dview::Vexa3DViewDialog::Close()
{
    m_turntable->SetActive(false);
    DestroyCameraSettingsPanel();
    DisconnectRecordingSignals();
    // This copy keeps the device alive through the steps below, even when the manager closes it.
    std::shared_ptr<IRecColorDevice> camera = Camera();
    // The observer is taken off before the live view and the devices stop, so events caused by
    // closing don't reach the screen.
    if (camera && m_observer)
        camera->RemoveObserver(m_observer);
    m_observer.reset();
    if (camera)
        camera->StopLiveView();
    // Stops the view, where Hide merely takes it out of the grid.
    if (std::shared_ptr<liveview::ILiveView> view = m_startup->GetLiveView())
        view->Stop(m_ui.mainGridLayout);
    RecDeviceManager::Instance().CloseAllDevices();
    m_camera.reset();
    m_tempFolder.reset();
    // Comes last because the live view stopped above is reached through m_startup.
    m_startup->Close();
}

void mode3dview::Vexa3DViewDialog::OnResize()
{
    // The panel exists only after an opening with a color camera, while a resize can come at any
    // time.
    if (m_settingsPanel)
        m_settingsPanel->LayoutComboBoxes();
}

void mode3dview::Vexa3DViewDialog::SetEnabledButtons(bool enabled)
{
    // Covers only the screen's own controls; the tool bars are handled by SetToolBarsEnabled.
    SetEnabled(m_settingsPanel, enabled);
    SetEnabled(m_clockwiseToggle, enabled);
    SetEnabled(m_clockwiseLabel, enabled);
}

void mode3dview::Vexa3DViewDialog::OnAfterOpen()
{
    LogHub::LogCString("Vexa3DViewDialog mode is shown", false);
    // The panel may be left from an earlier opening, so whether it is shown depends on the camera
    // being there now.
    SetShown(m_settingsPanel, static_cast<bool>(Camera()));
}

void mode3dview::Vexa3DViewDialog::OnBeforeClose()
{
    LogHub::LogCString("Vexa3DViewDialog mode is closed or hidden", false);
}

void mode3dview::Vexa3DViewDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(ProductTitle());
        // The new language's text may be longer, so the bar's width is checked again along with
        // the label.
        UpdateClockwiseLabel();
    }
    // The base class gets every event, the language change included, so its own handling still
    // takes place.
    IModeDialog::changeEvent(event);
}
