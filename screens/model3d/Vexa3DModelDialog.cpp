/*
 * Runs a home screen around the selected depth device. Open wires the main form's buttons, lets
 * the user choose a camera, and then StartDevices opens and starts the devices, hands the depth
 * device to the settings panel and puts the live view into the page's grid layout. The screen
 * keeps much of its state in the shared main form: the checked states of btnCamera and btnDepth
 * decide whether the view is asked for the depth picture. Hide and Reshow leave the devices open,
 * while Close shuts them. The scan buttons lead to SwitchViewMode, some after a signal that passes
 * on the choice.
 */
#include "screens/model3d/Vexa3DModelDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/Dialogs/CameraSettingsRevidovuz.h"
#include "Sources/Device/Dialogs/VexaChooseCamera.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderSystem.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "screens/liveview/ILiveView.h"
#include "screens/liveview/StartupHelpers.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QThread>
#include <QToolButton>

namespace {

using DeviceType = RecDeviceInfo::DeviceType;

// Class masks of RecDeviceManager::StartDevices.
constexpr int kDepthSensors = 1;
constexpr int kWebcams = 4;
// Lets the device chooser's and the selection's events settle before the
// devices start.
constexpr unsigned long kStartDelayMs = 100;
// Revidovuz has a constant of the same name with the value 15; this one names the mode whose tool
// bar nodes UpdateScanButtons shows or hides.
constexpr int kHomeViewMode = 16;
// Nodes of the first tool bar that only make sense with a depth sensor.
constexpr int kScanBar = 20;
constexpr int kCameraSettingsBar = 26;
// Intel camera models.
constexpr int kF200 = 0;
constexpr int kR200 = 1;
constexpr int kSR300 = 2;

// Accepts null, so callers can pass a form's widgets unchecked.
void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

bool IsChecked(const QToolButton* button)
{
    return button && button->isChecked();
}

} // namespace

mode3dmodel::Vexa3DModelDialog::Vexa3DModelDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
{
    m_settingsPanel = std::make_unique<CameraSettingsRevidovuz>(MainForm());
    m_startup = std::make_unique<Init3DModel>();
    m_ui.setupUi(this);
    // Taken after setupUi, which creates the widget. As a QPointer it turns null once the page is
    // deleted, and DetachRenderWidget relies on that.
    m_page = m_ui.mainWidget;
}

// The render widget has to leave here, before the base destructor deletes the child widgets and
// would delete it along with the page.
mode3dmodel::Vexa3DModelDialog::~Vexa3DModelDialog()
{
    DisconnectButtons();
    DetachRenderWidget();
}

QWidget* mode3dmodel::Vexa3DModelDialog::ViewWidget()
{
    return m_ui.mainWidget;
}

// Takes effect at the next ConnectButtons, so it has to be called before Open for that session to
// follow the fusion screen's button. The pointer isn't owned and turns null when that screen is
// destroyed.
void mode3dmodel::Vexa3DModelDialog::SetFusionScreen(VexaFusionDialog* screen)
{
    m_fusionScreen = screen;
}

// Null while there is no main window form; callers check for it.
RevidovuzClass* mode3dmodel::Vexa3DModelDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

std::shared_ptr<liveview::ILiveView> mode3dmodel::Vexa3DModelDialog::LiveView() const
{
    return m_startup->GetLiveView();
}

void mode3dmodel::Vexa3DModelDialog::DetachRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Acts only while the render widget sits somewhere inside this page, so one that has moved to
    // another screen is left where it is.
    if (!widget || !m_page || !m_page->isAncestorOf(widget))
        return;
    // Leaving the layout doesn't change the parent; it is setParent(nullptr) that keeps the page
    // from deleting the widget.
    m_ui.mainGridLayout->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
}

void mode3dmodel::Vexa3DModelDialog::ConnectButtons()
{
    // Dropping the old connections first keeps a repeated Open from running a handler twice per
    // click.
    DisconnectButtons();
    RevidovuzClass* form = MainForm();
    if (form) {
        const auto clicked = [this](QToolButton* button, void (Vexa3DModelDialog::*slot)()) {
            if (button)
                m_connections.push_back(connect(button, &QToolButton::clicked, this, slot));
        };
        clicked(form->selfie, &Vexa3DModelDialog::OnClickSelfie);
        clicked(form->scan, &Vexa3DModelDialog::OnClickHumanScan);
        clicked(form->turntableScan, &Vexa3DModelDialog::OnClickTurntableScan);
        clicked(form->btnCamera, &Vexa3DModelDialog::OnClickCamera);
        if (form->btnTurntableHeadScan)
            m_connections.push_back(
                connect(form->btnTurntableHeadScan, &QToolButton::clicked, this, [] { SwitchViewMode(9); }));
        if (form->calibration)
            m_connections.push_back(connect(form->calibration, &QToolButton::clicked, this, [] { SwitchViewMode(4); }));
        // Unlike clicked, toggled is also emitted when code changes the checked state, which is
        // why UncheckDepth blocks the button's signals.
        if (form->btnDepth)
            m_connections.push_back(
                connect(form->btnDepth, &QToolButton::toggled, this, &Vexa3DModelDialog::OnDepthToggled));
    }
    if (m_fusionScreen)
        m_connections.push_back(connect(m_fusionScreen.data(), &VexaFusionDialog::ClickCameraSettings, this,
                                        &Vexa3DModelDialog::OnClickCamera));
}

// Breaks just the connections stored by this screen; other receivers of the same buttons keep
// theirs. Calling it again is harmless, as both lists are then empty.
void mode3dmodel::Vexa3DModelDialog::DisconnectButtons()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    for (const QMetaObject::Connection& connection : m_panelConnections)
        disconnect(connection);
    m_panelConnections.clear();
}

void mode3dmodel::Vexa3DModelDialog::Open(SharedTransmittedContainer)
{
    ConnectButtons();
    m_startup->InitWithSplash();
    UncheckDepth();
    if (RevidovuzClass* form = MainForm(); form && form->scan)
        form->scan->setText(TranslatorButton::Tr(QStringLiteral("Human Scan")));
    {
        // The inner scope destroys the chooser before the devices are prepared and started.
        VexaChooseCamera chooser(GetMainWindow() ? qobject_cast<QWidget*>(GetMainWindow()) : nullptr);
        chooser.ExecIfChoiceNeeded();
    }
    RecDeviceManager::Instance().InitDepthDevice(true);
    // Blocks the GUI thread for the delay; the events that gathered meanwhile are handled by
    // processEvents at the start of StartDevices.
    QThread::msleep(kStartDelayMs);
    StartDevices();
    // No click happened: this brings the panel, the depth buttons and the picture into line with
    // btnCamera, and needs the view that StartDevices has just shown.
    OnClickCamera();
}

// The order matters: the view stops before the devices that feed it close, and m_startup closes
// last because LiveView() comes from it.
void mode3dmodel::Vexa3DModelDialog::Close()
{
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->Stop(m_ui.mainGridLayout);
    RecDeviceManager::Instance().CloseAllDevices();
    m_settingsPanel->ClearDevice();
    DisconnectButtons();
    m_startup->Close();
}

void mode3dmodel::Vexa3DModelDialog::Reshow()
{
    UncheckDepth();
    ShowLiveView();
}

void mode3dmodel::Vexa3DModelDialog::Hide()
{
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->Hide(m_ui.mainGridLayout);
}

void mode3dmodel::Vexa3DModelDialog::UncheckDepth()
{
    RevidovuzClass* form = MainForm();
    if (!form || !IsChecked(form->btnDepth))
        return;
    // Unchecked without the toggle reaching this screen twice: the handler
    // runs once, here, whether or not the buttons are connected.
    const QSignalBlocker blocker(form->btnDepth);
    form->btnDepth->setChecked(false);
    // The button already reads unchecked here, so the handler clears btnDepthInFusion as well and,
    // unless the settings frame is shown, turns the depth picture off.
    OnDepthToggled();
}

void mode3dmodel::Vexa3DModelDialog::OnChangeEvent(QEvent* event)
{
    if (!event || event->type() != QEvent::ActivationChange)
        return;
    // The first activation change restores the panel's settings; later ones send the stored
    // parameters to the device again. Qt reports both gaining and losing activation, so this
    // happens in either direction. The flag is not reset by Close.
    if (!m_activationSeen) {
        m_settingsPanel->RestoreSettings();
        m_activationSeen = true;
        return;
    }
    if (std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock())
        device->ApplyStoredParameters();
}

void mode3dmodel::Vexa3DModelDialog::OnAfterOpen()
{
    LogHub::Log(QStringLiteral("Vexa3DModelDialog is shown"), false);
}

void mode3dmodel::Vexa3DModelDialog::OnBeforeClose()
{
    LogHub::Log(QStringLiteral("Vexa3DModelDialog is closed or hidden"), false);
}

void mode3dmodel::Vexa3DModelDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}

void mode3dmodel::Vexa3DModelDialog::StartDevices()
{
    // May run other handlers before it returns, so state read earlier can have changed by the next
    // line.
    QCoreApplication::processEvents();
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.OpenAllDevices();
    devices.StartDevices(kDepthSensors);
    devices.StartDevices(kWebcams);
    m_settingsPanel->SetDevice(devices.GetDepthDevice());
    // StartDevices is a public slot and can run again while the screen is open; without this, each
    // run would add another pair of panel connections.
    for (const QMetaObject::Connection& connection : m_panelConnections)
        disconnect(connection);
    m_panelConnections.clear();
    // Looks the view up when the signal arrives instead of capturing it, so the connection neither
    // keeps a view alive nor uses an outdated one.
    m_panelConnections.push_back(connect(m_settingsPanel.get(), &ICameraSettings::DepthModeOn, this, [this] {
        if (std::shared_ptr<liveview::ILiveView> view = LiveView())
            view->SetDepthView(true);
    }));
    m_panelConnections.push_back(connect(m_settingsPanel.get(), &ICameraSettings::ColorModeOn, this, [this] {
        if (std::shared_ptr<liveview::ILiveView> view = LiveView())
            view->SetDepthView(false);
    }));
    // Taken out and shown again, so that the view is set up anew after the devices have started.
    Hide();
    ShowLiveView();
    if (RevidovuzClass* form = MainForm())
        SetShown(form->calibration, Settings::AutomaticTable().TableType != 2 && devices.HasColorDevice());
    UpdateScanButtons();
    emit SignalResize();
}

void mode3dmodel::Vexa3DModelDialog::ShowLiveView()
{
    std::shared_ptr<liveview::ILiveView> view = LiveView();
    if (!view)
        return;
    view->ClearRenderMode();
    view->Show(m_ui.mainGridLayout);
}

// One matching bit is enough when the mask has several. No device, no device info or an unlisted
// camera model gives false.
bool mode3dmodel::Vexa3DModelDialog::ScanCapability(int mask)
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    std::shared_ptr<IRecDevice> device = devices.GetDepthDevice().lock();
    if (!device)
        return false;
    const RecDeviceInfo* info = device->GetDeviceInfo();
    const std::int32_t kind = info ? info->Kind() : DeviceType::None;
    if (kind == DeviceType::Sensor)
        return (mask & TurntableScanCapability) != 0;
    if (kind != DeviceType::Intel)
        return false;
    switch (device->GetCameraModel()) {
    case kF200:
        return (mask & TurntableScanCapability) != 0;
    case kR200:
        return (mask & HumanScanCapability) != 0;
    case kSR300:
        // Compares the whole mask, so the setting is asked only for a human scan alone. With both
        // bits, 3, the line below gives 3 & 1 and the answer is true whatever the setting says.
        if (mask == HumanScanCapability)
            return Settings::General().AllowSR300ForFreeScan;
        return (mask & TurntableScanCapability) != 0;
    default:
        return false;
    }
}

// The buttons follow what the device can do, while help and the tool bar nodes need only a
// selected depth device. The turntable head scan goes with the human scan capability: an R200
// shows scan and btnTurntableHeadScan but hides turntableScan, and an F200 does the reverse.
void mode3dmodel::Vexa3DModelDialog::UpdateScanButtons()
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    const bool hasDepth = devices.HasDepthDeviceSelected();
    if (RevidovuzClass* form = MainForm()) {
        SetShown(form->selfie, ScanCapability(SelfieCapability));
        SetShown(form->scan, ScanCapability(HumanScanCapability));
        SetShown(form->turntableScan, ScanCapability(TurntableScanCapability));
        SetShown(form->btnTurntableHeadScan, ScanCapability(HumanScanCapability));
        SetShown(form->btnHelp, hasDepth);
    }
    if (SharedToolBar bar = GetToolBar()) {
        InitializingApp::SetToolBarVisible(kHomeViewMode, bar->FindChild(kScanBar), hasDepth);
        InitializingApp::SetToolBarVisible(kHomeViewMode, bar->FindChild(kCameraSettingsBar), hasDepth);
    }
}

// Reads btnCamera without changing it, so it can also be called without a click on that button, as
// Open and the fusion screen's signal do.
void mode3dmodel::Vexa3DModelDialog::OnClickCamera()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    const bool settingsShown = IsChecked(form->btnCamera);
    // While the settings are shown, the panel's depth and colour signals choose the picture, so
    // the depth buttons are locked.
    for (QToolButton* button : {form->btnDepth, form->btnDepthInFusion})
        if (button)
            button->setEnabled(!settingsShown);
    for (QToolButton* button : {form->btnCameraSettingsInFusion, form->btnSettingsInSelfie})
        if (button)
            button->setChecked(settingsShown);
    SetShown(form->frame_SettingsDevice, settingsShown);
    // isHidden tells whether the frame itself was hidden, even if its parent isn't on screen yet.
    // A missing frame counts as hidden.
    const bool frameHidden = !form->frame_SettingsDevice || form->frame_SettingsDevice->isHidden();
    // With btnDepth checked, opening the settings passes false and closing them passes true, so
    // the user's choice comes back.
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->SetDepthView(IsChecked(form->btnDepth) && frameHidden);
    emit SignalResize();
}

void mode3dmodel::Vexa3DModelDialog::OnDepthToggled()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Mirrored before the check below, so both depth buttons agree even while the settings frame
    // keeps the picture from changing.
    if (form->btnDepthInFusion)
        form->btnDepthInFusion->setChecked(IsChecked(form->btnDepth));
    if (form->frame_SettingsDevice && !form->frame_SettingsDevice->isHidden())
        return;
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->SetDepthView(IsChecked(form->btnDepth));
}

void mode3dmodel::Vexa3DModelDialog::OnClickHumanScan()
{
    {
        VexaMessageBox notice(QStringLiteral("#OrbPrivacyNoticeAboutFace"));
        ExecMessageBox(&notice);
    }
    if (Settings::IsDeveloperMode()) {
        SwitchViewMode(25);
        return;
    }
    // Sent before the switch, so directly connected receivers know the type before the new mode
    // opens. Developer mode returns above and sends nothing.
    emit SignalScanTypeChosen(1);
    SwitchViewMode(20);
}

// Offers calibration before the first turntable scan. A device without a stored entry goes to
// calibration unasked; one with an entry goes there only if the user accepts.
void mode3dmodel::Vexa3DModelDialog::OnClickTurntableScan()
{
    emit SignalTurntableTypeChosen(QStringLiteral("Other"));
    RecDeviceManager& devices = RecDeviceManager::Instance();
    std::shared_ptr<IRecDevice> device = devices.GetDepthDevice().lock();
    if (!m_turntableCalibrationPending || !device) {
        SwitchViewMode(2);
        return;
    }
    {
        auto store = std::make_unique<MultiFusionCalibration>();
        // A file that cannot be read leaves the store empty: the device has
        // no entry and is calibrated first.
        store->Load();
        const RecDeviceInfo* info = device->GetDeviceInfo();
        // Without device info there is no serial to look up, which counts as having no entry.
        const bool hasEntry = info && store->FindBySerial(info->Identifier()) != nullptr;
        if (hasEntry) {
            VexaMessageBoxYesNo question(QStringLiteral("calibrate:recalibrate"));
            // Declining leaves m_turntableCalibrationPending set, so the next click asks again.
            if (!ExecMessageBoxAccepted(&question)) {
                SwitchViewMode(2);
                return;
            }
        }
    }
    // Cleared only on the way to calibration; from then on a click goes straight to mode 2 for as
    // long as this screen object lives.
    m_turntableCalibrationPending = false;
    emit SignalTurntableCalibrationWanted();
    SwitchViewMode(19);
    // The click leads to calibration instead of the scan, so the button must not stay checked.
    if (RevidovuzClass* form = MainForm(); form && form->turntableScan)
        form->turntableScan->setChecked(false);
}

void mode3dmodel::Vexa3DModelDialog::OnClickSelfie()
{
    {
        VexaMessageBox notice(QStringLiteral("#OrbPrivacyNoticeAboutFace"));
        ExecMessageBox(&notice);
    }
    // No mode shows view mode 3: the request leaves the screen where it is.
    SwitchViewMode(3);
    // Lets waiting events, such as repaints, be handled before the tip opens.
    QCoreApplication::processEvents();
    VexaMessageBox tip(QStringLiteral("#SelfieTip"));
    ExecMessageBox(&tip);
}

void mode3dmodel::Vexa3DModelDialog::ShowDslrWarningOnce()
{
    if (RecDeviceManager::Instance().GetColorDeviceKind() != DeviceType::Canon || !m_dslrWarningPending)
        return;
    // Cleared before the boxes open, because their event loops could bring another call here. A
    // colour device of another kind returns above and leaves the warning pending.
    m_dslrWarningPending = false;
    {
        VexaMessageBox warning(QStringLiteral("#DSLRWarning"));
        ExecMessageBox(&warning);
    }
    VexaMessageBoxYesNo question(QStringLiteral("#LookCalibrationTutorial"));
    if (ExecMessageBoxAccepted(&question))
        SwitchViewMode(23);
}
