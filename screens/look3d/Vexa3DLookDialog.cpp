/*
 * Shows a depth sensor's live picture and lets the station act as server or client of a
 * multi-device connection. Open connects the main form's buttons, makes the network objects,
 * selects the depth device and starts everything; Close takes it apart in turn. StartDevices is
 * the common path of opening, of the server button and of the network commands, and the
 * connection's role decides which picture it ends with. That role is read afresh under the
 * connection lock whenever it is needed. The connector, observer and file listener are made in
 * PrepareNetwork and dropped in Close, so the handlers test for them.
 */
#include "screens/look3d/Vexa3DLookDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/Dialogs/CameraSettingsRevidovuz.h"
#include "Sources/Device/Dialogs/VexaChooseCamera.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/NetDevice/RecCanonNetDevice.h"
#include "Sources/Device/NetDevice/RecIntelNetDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/Link/NetConnector.h"
#include "Sources/Utils/Network/Link/NetworkObserver.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "recorder/FileListener/RecFileListener.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderSystem.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/liveview/ILiveView.h"
#include "screens/liveview/StartupHelpers.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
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
constexpr int kHomeViewMode = 17;
constexpr int kSensorCalibrationViewMode = 5;
constexpr int kMultiFusionViewMode = 6;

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

// A button the form lacks counts as unchecked, which sends a toggle handler into its switch-off
// branch.
bool IsChecked(const QToolButton* button)
{
    return button && button->isChecked();
}

// The connection's role, read under the holder's lock.
struct Role
{
    bool exists = false;
    bool connected = false;
    bool server = false;
};

// Copies the flags out so that callers can act on them without holding the lock. The result is a
// snapshot that may be outdated by the time it is used; without a connection all three flags stay
// false.
Role CurrentRole()
{
    ConnectionLockGuard guard;
    Role role;
    if (Connection* connection = guard.Get()) {
        role.exists = true;
        role.connected = connection->IsConnected();
        role.server = connection->IsServer();
    }
    return role;
}

} // namespace

mode3dlook::Vexa3DLookDialog::Vexa3DLookDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
{
    m_settingsPanel = std::make_unique<CameraSettingsRevidovuz>(MainForm());
    m_startup = std::make_unique<Init3DLook>();
    m_ui.setupUi(this);
    if (RevidovuzClass* form = MainForm())
        VexaLogout().SetSignInButton(form->btnLogOut);
}

mode3dlook::Vexa3DLookDialog::~Vexa3DLookDialog()
{
    // Takes back the main form's button that the constructor handed over.
    VexaLogout().SetSignInButton(nullptr);
    DisconnectButtons();
    DetachRenderWidget();
    if (m_fileListener)
        m_fileListener->DetachFromConnection();
    m_fileListener.reset();
    m_networkObserver.reset();
    m_connector.reset();
}

QWidget* mode3dlook::Vexa3DLookDialog::ViewWidget()
{
    return m_ui.mainWidget;
}

RevidovuzClass* mode3dlook::Vexa3DLookDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// Null until a start-up has made a view, so callers test the result before they use it.
std::shared_ptr<liveview::ILiveView> mode3dlook::Vexa3DLookDialog::LiveView() const
{
    return m_startup->GetLiveView();
}

std::shared_ptr<INetworkListener> mode3dlook::Vexa3DLookDialog::NetworkListener() const
{
    return m_networkObserver;
}

// A widget placed in this form's layout becomes a child of the form, and Qt deletes children with
// their parent. Taking the render widget out first keeps it alive for the render system. It is
// touched only while it sits below mainWidget, because another screen may have taken it over by
// then.
void mode3dlook::Vexa3DLookDialog::DetachRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (!widget || !m_ui.mainWidget || !m_ui.mainWidget->isAncestorOf(widget))
        return;
    m_ui.mainGridLayout->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
}

void mode3dlook::Vexa3DLookDialog::ConnectButtons()
{
    // Starting from an empty list keeps a second Open from connecting a button twice, which would
    // run its handler twice for one click.
    DisconnectButtons();
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // The clicked signal is not sent by setChecked, so code can change a button's check state, as
    // Close does, without starting or stopping a role.
    const auto clicked = [this](QToolButton* button, void (Vexa3DLookDialog::*slot)()) {
        if (button)
            m_connections.push_back(connect(button, &QToolButton::clicked, this, slot));
    };
    // The view id is captured by value because the connection outlives this call. With the dialog
    // as context object, the connection ends when the dialog is destroyed.
    const auto leaveFor = [this](QToolButton* button, int viewId) {
        if (button)
            m_connections.push_back(connect(button, &QToolButton::clicked, this, [viewId] {
                VexaLogout::HideSignInControls();
                SwitchViewMode(viewId);
            }));
    };
    clicked(form->btnStartServer, &Vexa3DLookDialog::OnClickStartServer);
    clicked(form->btnStartClient, &Vexa3DLookDialog::OnClickStartClient);
    leaveFor(form->btnFusion, kMultiFusionViewMode);
    leaveFor(form->btnCalibrateSensor, kSensorCalibrationViewMode);
    clicked(form->btnCamera, &Vexa3DLookDialog::OnClickCamera);
    // Unlike clicked, toggled is also sent when code changes the check state, so the picture
    // follows those changes too.
    if (form->btnDepth)
        m_connections.push_back(
            connect(form->btnDepth, &QToolButton::toggled, this, &Vexa3DLookDialog::OnDepthToggled));
}

// The buttons sit on the main form, not on this dialog's own. Keeping the handles lets the screen
// cut just its own connections and leave those that others made to the same buttons.
void mode3dlook::Vexa3DLookDialog::DisconnectButtons()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

void mode3dlook::Vexa3DLookDialog::Open(SharedTransmittedContainer)
{
    ConnectButtons();
    PrepareNetwork();
    if (RevidovuzClass* form = MainForm()) {
        // The server setting wins when both are on: only the client button is hidden. With neither
        // set, both buttons stay as they are.
        if (Settings::General().Server)
            SetShown(form->btnStartClient, false);
        else if (Settings::General().Client)
            SetShown(form->btnStartServer, false);
    }
    {
        // The inner block destroys the chooser before the depth device is selected. Without a main
        // window that is a widget, the chooser gets no parent.
        VexaChooseCamera chooser(GetMainWindow() ? qobject_cast<QWidget*>(GetMainWindow()) : nullptr);
        chooser.ExecIfChoiceNeeded();
    }
    RecDeviceManager::Instance().InitDepthDevice(true);
    // The sleep blocks this thread, so events that queue up meanwhile are handled by the
    // processEvents call that opens StartDevices.
    QThread::msleep(kStartDelayMs);
    StartDevices();
}

void mode3dlook::Vexa3DLookDialog::PrepareNetwork()
{
    // A failed start-up has reported itself; the live-view steps then do
    // nothing.
    (void)m_startup->InitWithSplash();
    m_connector = std::make_unique<NetConnector>(this, 0);
    // The server's toggle runs here: a port it cannot take is told in a box.
    Server::SetErrorPresenter([](const QString& title, const QString& text) {
        // The presenter captures nothing of the dialog, so it can still be called after this
        // screen has gone.
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    });
    // The observer gets a weak pointer and so cannot keep the dialog alive. The dialog must
    // already be held by a shared_ptr here, otherwise that pointer is empty.
    m_networkObserver = std::make_shared<NetworkObserver<Vexa3DLookDialog>>(weak_from_this());
    // When the screen is opened again, an earlier listener leaves the connection before the
    // assignment below destroys it.
    if (m_fileListener)
        m_fileListener->DetachFromConnection();
    m_fileListener = std::make_unique<RecFileListener>();
}

void mode3dlook::Vexa3DLookDialog::Close()
{
    {
        // The observer is taken off first, and the block releases the lock before Disconnect runs.
        ConnectionLockGuard guard;
        if (Connection* connection = guard.Get(); connection && m_networkObserver)
            connection->RemoveNetworkListener(m_networkObserver);
    }
    // The screen's own connector: a new one would look the server's host
    // up again.
    if (m_connector)
        m_connector->Disconnect();
    else
        NetConnector(this, 0).Disconnect();
    // Needs the live view that the start-up object holds, so it runs well before m_startup is
    // closed at the end.
    StopDevices();
    DisconnectButtons();
    if (m_fileListener)
        m_fileListener->DetachFromConnection();
    m_fileListener.reset();
    m_networkObserver.reset();
    m_connector.reset();
    if (RevidovuzClass* form = MainForm()) {
        SetEnabled(form->btnStartClient, true);
        SetEnabled(form->btnStartServer, true);
        // No role survives the screen: the buttons start unchecked next time.
        for (QToolButton* button : {form->btnStartClient, form->btnStartServer})
            if (button) {
                // setChecked would send toggled; the blocker keeps this reset from reaching
                // anything connected to the button.
                const QSignalBlocker blocker(button);
                button->setChecked(false);
            }
    }
    m_startup->Close();
}

void mode3dlook::Vexa3DLookDialog::Reshow()
{
    ShowLiveView();
}

void mode3dlook::Vexa3DLookDialog::Hide()
{
    HideLiveView();
}

void mode3dlook::Vexa3DLookDialog::OnChangeEvent(QEvent* event)
{
    if (!event || event->type() != QEvent::ActivationChange)
        return;
    // The first activation change restores the panel's settings. Later ones, whether the window
    // gains or loses activation, apply the stored parameters to the depth device instead, if it
    // still exists.
    if (!m_activationSeen) {
        m_settingsPanel->RestoreSettings();
        m_activationSeen = true;
        return;
    }
    if (std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock())
        device->ApplyStoredParameters();
}

void mode3dlook::Vexa3DLookDialog::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; the texts set by setupUi
    // change only when they are applied again. The base class still gets every event.
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}

// Opens and starts the devices, then builds the picture anew for the present role. It is called
// again after each change of role or device list, so it must work from any state of the live view.
void mode3dlook::Vexa3DLookDialog::StartDevices()
{
    // Handlers of pending events run inside this call, before any device is opened.
    QCoreApplication::processEvents();
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.OpenAllDevices();
    devices.StartDevices(kDepthSensors);
    devices.StartDevices(kWebcams);
    m_settingsPanel->SetDevice(devices.GetDepthDevice());
    // Hiding resets the view's shown state, so that the next call enters the render mode and adds
    // the widget again. Without it a view already on screen would only have its devices rebound.
    HideLiveView();
    ShowLiveView();
    const int current = GetCurrentViewModeId();
    if (current == kSensorCalibrationViewMode || current == kMultiFusionViewMode)
        emit RestartDevicesSensorCalibrate();
    // A connected client ends up with no render mode, since its pictures appear on the server.
    const Role role = CurrentRole();
    if (role.exists && role.connected && !role.server)
        if (std::shared_ptr<liveview::ILiveView> view = LiveView())
            view->ClearRenderMode();
    UpdateDeviceButtons();
    emit SignalResize();
}

// Chooses between three pictures. A connected server shows every device, a connected client shows
// none, and any other station shows its own sensor. A connection that exists but is not yet
// connected falls in the last case: exists is true, connected is false, so Show runs.
void mode3dlook::Vexa3DLookDialog::ShowLiveView()
{
    std::shared_ptr<liveview::ILiveView> view = LiveView();
    if (!view)
        return;
    view->ClearRenderMode();
    const Role role = CurrentRole();
    if (role.exists && role.connected) {
        // A client's pictures are the server's to show.
        if (role.server)
            view->ShowAll(m_ui.mainGridLayout);
        return;
    }
    view->Show(m_ui.mainGridLayout);
}

void mode3dlook::Vexa3DLookDialog::HideLiveView()
{
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->Hide(m_ui.mainGridLayout);
}

void mode3dlook::Vexa3DLookDialog::StopDevices()
{
    // The view unbinds the devices and drops its sensor views before the manager closes the
    // devices behind them.
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->Stop(m_ui.mainGridLayout);
    RecDeviceManager::Instance().CloseAllDevices();
    m_settingsPanel->ClearDevice();
}

void mode3dlook::Vexa3DLookDialog::UpdateDeviceButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    SetShown(form->btnHelp, RecDeviceManager::Instance().HasDepthDeviceSelected());
    const Role role = CurrentRole();
    // The camera button is disabled only when multi-camera mode is on, a connection exists and
    // this station is its server. A client, or a server without that mode, keeps the button.
    SetEnabled(form->btnCamera, !(Settings::General().MultiCameraMode && role.exists && role.server));
}

void mode3dlook::Vexa3DLookDialog::OnClickCamera()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // The click has already flipped the button, so checked means that the settings frame is to
    // open now.
    const bool settingsShown = IsChecked(form->btnCamera);
    for (QToolButton* button : {form->btnDepth, form->btnDepthInFusion})
        SetEnabled(button, !settingsShown);
    // Keeps the matching buttons of the other screens in step with this one.
    for (QToolButton* button : {form->btnCameraSettingsInFusion, form->btnSettingsInSelfie})
        if (button)
            button->setChecked(settingsShown);
    SetShown(form->frame_SettingsDevice, settingsShown);
    // isHidden asks about the frame itself, whereas isVisible would also be false when only a
    // parent is not shown. A missing frame counts as hidden.
    const bool frameHidden = !form->frame_SettingsDevice || form->frame_SettingsDevice->isHidden();
    // The depth picture needs both a checked depth button and a closed frame. With the button
    // checked, opening the frame gives true && false, so colour is shown; closing it gives true &&
    // true and depth returns.
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->SetDepthView(IsChecked(form->btnDepth) && frameHidden);
    emit SignalResize();
}

void mode3dlook::Vexa3DLookDialog::OnDepthToggled()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Copied before the frame is looked at, so the two depth buttons agree even when the picture
    // does not change.
    if (form->btnDepthInFusion)
        form->btnDepthInFusion->setChecked(IsChecked(form->btnDepth));
    // The picture stays in colour while the settings frame is open. OnClickCamera reads the depth
    // button again when the frame closes.
    if (form->frame_SettingsDevice && !form->frame_SettingsDevice->isHidden())
        return;
    if (std::shared_ptr<liveview::ILiveView> view = LiveView())
        view->SetDepthView(IsChecked(form->btnDepth));
}

// Does nothing while no connection exists, so it has to follow StartServer or ConnectClient.
void mode3dlook::Vexa3DLookDialog::AttachObserver()
{
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get(); connection && m_networkObserver)
        connection->AddNetworkListener(m_networkObserver);
}

// Replaces the device manager. The reference is taken after the old instance is destroyed, since
// one taken earlier would dangle. Start-up enabled the Intel kind on the old manager, so it is
// enabled here again before the devices are listed.
void mode3dlook::Vexa3DLookDialog::RebuildDeviceManager()
{
    RecDeviceManager::DestroyInstance();
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.SetKindEnabled(DeviceType::Intel, true);
    devices.InitDevices(false);
}

void mode3dlook::Vexa3DLookDialog::OnClickStartServer()
{
    RevidovuzClass* form = MainForm();
    if (!form || !m_connector)
        return;
    // Both branches may replace the device manager, so the live view must let go of its devices
    // and the settings panel of its device first.
    StopDevices();
    if (IsChecked(form->btnStartServer)) {
        if (m_connector->StartServer()) {
            AttachObserver();
            RebuildDeviceManager();
        }
        SetEnabled(form->btnStartClient, false);
        SetEnabled(form->btnFusion, true);
        SetEnabled(form->btnCalibrateSensor, true);
    } else {
        m_connector->Disconnect();
        RebuildDeviceManager();
        SetEnabled(form->btnStartClient, true);
        SetEnabled(form->btnFusion, false);
        SetEnabled(form->btnCalibrateSensor, false);
    }
    // Comes last because StartDevices reads the connection's role to choose the picture, and the
    // branches above change that role.
    StartDevices();
}

void mode3dlook::Vexa3DLookDialog::OnClickStartClient()
{
    RevidovuzClass* form = MainForm();
    if (!form || !m_connector)
        return;
    if (IsChecked(form->btnStartClient)) {
        m_connector->ConnectClient();
        // The observer and the file listener both work on the connection, so they are attached
        // after the connector has been asked to connect. This branch starts no devices;
        // OnNetworkInitDevices does so when that command arrives.
        AttachObserver();
        if (m_fileListener)
            m_fileListener->AttachToConnection();
        SetEnabled(form->btnStartServer, false);
        SetShown(form->btnDepth, false);
        SetShown(form->btnHelp, false);
    } else {
        m_connector->Disconnect();
        if (m_fileListener)
            m_fileListener->DetachFromConnection();
        SetEnabled(form->btnStartServer, true);
        SetShown(form->btnDepth, true);
        SetShown(form->btnHelp, true);
    }
}

void mode3dlook::Vexa3DLookDialog::RestartNetwork()
{
    if (!m_connector)
        return;
    // The role is copied before Disconnect, after which it could no longer be relied on. The
    // handler called below then goes by its button: one still checked starts the role again, an
    // unchecked one takes the switch-off branch.
    const Role role = CurrentRole();
    if (!role.exists)
        return;
    m_connector->Disconnect();
    if (role.server)
        OnClickStartServer();
    else
        OnClickStartClient();
}

void mode3dlook::Vexa3DLookDialog::AnnounceLocalDevices()
{
    // The two lists are filled in step, so entry i of one belongs to entry i of the other. An
    // Intel device, an empty slot and a webcam give two entries in each, with the empty slot
    // skipped.
    std::vector<std::string> identifiers;
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < RecDeviceManager::Instance().GetDeviceCount(); ++i) {
        std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDeviceShared(i);
        const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
        if (!info)
            continue;
        const std::int32_t kind = info->Kind();
        // Only these four local kinds are sent. Devices that were registered from the network are
        // left out and so are not announced back.
        if (kind == DeviceType::Sensor || kind == DeviceType::Web || kind == DeviceType::Kinect ||
            kind == DeviceType::Intel) {
            identifiers.push_back(info->Identifier());
            kinds.push_back(kind);
        }
    }
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->SetDeviceInfo(static_cast<int>(identifiers.size()), identifiers, kinds);
}

void mode3dlook::Vexa3DLookDialog::AddNetworkDevice(int kind, INetworkListener::DeviceProperties properties)
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    // The identifier comes from a peer: a second announcement of a device
    // already registered adds nothing (AddDevice refuses it).
    if (kind == DeviceType::NetCanon) {
        const std::uint8_t* picture = properties.colourData ? properties.colourData->data() : nullptr;
        const std::size_t available = properties.colourData ? properties.colourData->size() : 0;
        // The byte count arrives with the announcement and is capped by the data really held: a
        // count of 5000 with 3000 bytes present gives 3000, and missing data gives 0.
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(properties.byteCount, available));
        if (!properties.serial.empty() && !devices.FindDeviceSharedBySerial(properties.serial))
            devices.AddDevice(std::make_shared<RecCanonNetDevice>(properties.serial, picture,
                                                                  properties.colourInfo, count));
    } else if (kind == DeviceType::NetIntel) {
        // The serial is what tells devices apart, so an announcement without one registers
        // nothing.
        if (!properties.serial.empty() && !devices.FindDeviceSharedBySerial(properties.serial))
            devices.AddDevice(std::make_shared<RecIntelNetDevice>(
                properties.serial, properties.colourData, properties.depthData, properties.infraredData,
                properties.pointCloudData, properties.colourInfo, properties.depthInfo, properties.infraredInfo,
                properties.pointCloudInfo));
    }
    // Runs whether or not a device was added, so an announcement of any kind restarts the devices.
    StartDevices();
    properties = INetworkListener::DeviceProperties();
}

// Closes the devices and lists them again, but opens and starts none; that is left to
// StartDevices.
void mode3dlook::Vexa3DLookDialog::OnNetworkRestartDevices()
{
    RecDeviceManager::Instance().CloseAllDevices();
    RecDeviceManager::Instance().InitDevices(false);
}

void mode3dlook::Vexa3DLookDialog::OnNetworkInitDevices()
{
    StartDevices();
    AnnounceLocalDevices();
}

void mode3dlook::Vexa3DLookDialog::OnNetworkShowMainWindow()
{
    VexaLogout::HideSignInControls();
    SwitchViewMode(kHomeViewMode);
}
