/*
 * Drives the sensor calibration screen, which has two layouts: one for calibrating two or three
 * cameras together and one for placing a cylinder in a turntable recording. Opening fills the
 * camera lists at once and starts the devices a little later by timer. Calibration and turntable
 * clicks build a new OrbFusionNetwork, whose signals drive the progress display, the live view and
 * the final message box. A received turntable recording switches to the cylinder layout, and
 * saving or going back returns to the first. A combo box index stands for the device at that index
 * in RecDeviceManager, so the lists must keep that order.
 */
#include "screens/calibration/sensor/VexaSensorCalibrateDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/core/IRenderWidget.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

namespace {

// Class masks of RecDeviceManager::StartDevices.
constexpr int kDepthSensors = 1;
constexpr int kWebcams = 4;
// The devices are started a moment after the page is shown, so that it is
// painted first.
constexpr int kStartDelayMs = 200;
// In millimetres. Init sets the matching radius, 0.125, as a literal, so the two must change
// together.
constexpr int kDefaultDiameterMm = 250;
constexpr int kMaxDiameterMm = 2000;

// Child indices of the sensor calibration bars in the main window's trees.
constexpr int kLeftChessboardBar = 23;
constexpr int kLeftTurntableBar = 24;
constexpr int kRightChessboardBar = 40;
// Shown together with the right chessboard bar; SetLayoutMode swaps both for the right turntable
// bar.
constexpr int kRightSensorBar = 42;
constexpr int kRightTurntableBar = 43;

// A missing tree or child is ignored, so a main window without some of the bars still works.
void SetNodeVisible(const SharedToolBar& tree, int index, bool visible)
{
    if (!tree)
        return;
    if (std::shared_ptr<IVexaToolBar> node = tree->FindChild(index))
        node->SetVisible(visible);
}

} // namespace

VexaSensorCalibrateDialog::VexaSensorCalibrateDialog(ModeDialogInfo info)
    : IModeDialog(std::move(info))
    , m_plateScope(MakeProgressPlateScope())
{
    // A timer of the main window, stopped; without a main window it is the
    // screen's.
    m_secondTimer = new QTimer(GetMainWindow() ? GetMainWindow() : static_cast<QObject*>(this));
    // Has to precede ConnectSignals, which connects widgets of this form.
    m_ui.setupUi(this);
    m_ui.mainWidget->hide();
    m_page = m_ui.mainWidget;
    ConnectSignals();
    m_renderWidgetEmbedded = false;
    m_preset.reset();
    m_recordingDevice.reset();
    m_layoutMode = 0;
    // The two buttons stay disabled until ListDevices has counted enough devices.
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnCalibrateSC)
            form->btnCalibrateSC->setEnabled(false);
        if (form->btnCalibrate3Desk)
            form->btnCalibrate3Desk->setEnabled(false);
    }
}

// The wait comes first, so that the holder of m_deviceLock is done before anything is torn down.
// The render widget has to leave the page here, because as a child it would be deleted along with
// it.
VexaSensorCalibrateDialog::~VexaSensorCalibrateDialog()
{
    WaitForDeviceLock();
    m_cylinder.Stop();
    m_recordingDevice.reset();
    DeleteCoordinator();
    DetachRenderWidget();
    ReleaseResults();
    // The timer may be a child of the main window, which can outlive this screen, so it is deleted
    // explicitly.
    delete m_secondTimer.data();
}

// Checks the real parentage instead of m_renderWidgetEmbedded, since another screen may have taken
// the widget and must keep it. With no parent left, the widget survives the page.
void VexaSensorCalibrateDialog::DetachRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (!widget || !m_page || !m_page->isAncestorOf(widget))
        return;
    m_ui.mainLayout->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
    m_renderWidgetEmbedded = false;
}

RevidovuzClass* VexaSensorCalibrateDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// Called once, from the constructor; another call would make the slots run twice per signal. The
// main window's buttons are optional, so each is tested before it is connected.
void VexaSensorCalibrateDialog::ConnectSignals()
{
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnCalibrateSC)
            connect(form->btnCalibrateSC, &QToolButton::clicked, this, &VexaSensorCalibrateDialog::OnClickCalibrate);
        if (form->btnCalibrate3Desk)
            connect(form->btnCalibrate3Desk, &QToolButton::clicked, this,
                    &VexaSensorCalibrateDialog::OnClickCalibrate3Desk);
        if (form->btnBackFromSC)
            connect(form->btnBackFromSC, &QToolButton::clicked, this, &VexaSensorCalibrateDialog::OnClickBack);
    }
    // This connection goes by signature text, so a renamed signal or slot still compiles and fails
    // only at run time.
    ConnectToMainWindowSlot(this, SIGNAL(SignalResizeWindow()), GetMainWindow(), SLOT(ResizeSlot()));
    if (RevidovuzClass* form = MainForm()) {
        for (QComboBox* combo : {static_cast<QComboBox*>(form->cmbBaseCameraSC),
                                 static_cast<QComboBox*>(form->cmbTargetCameraSC),
                                 static_cast<QComboBox*>(form->cmbHighCameraSC)})
            if (combo)
                connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                        &VexaSensorCalibrateDialog::OnChangeComboIndex);
    }
    // Within one thread the slot runs inside the emit in SlotUpdateStatus, and so inside the
    // coordinator's own signal.
    connect(this, &VexaSensorCalibrateDialog::SignalCalibrationComplete, this,
            &VexaSensorCalibrateDialog::OnCalibrationComplete);
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnSetupTurntableSC)
            connect(form->btnSetupTurntableSC, &QToolButton::clicked, this,
                    &VexaSensorCalibrateDialog::OnSetupTurntable);
    }
    connect(m_ui.scrollDiameter, &QScrollBar::valueChanged, this, &VexaSensorCalibrateDialog::OnScrollDiameter);
    connect(m_ui.btnResetObjectParams, &QToolButton::clicked, this, &VexaSensorCalibrateDialog::OnClickResetCylinder);
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnSaveTurntableSC)
            connect(form->btnSaveTurntableSC, &QToolButton::clicked, this,
                    &VexaSensorCalibrateDialog::OnSaveCylinderSetup);
        if (form->btnResetTurntableSC)
            connect(form->btnResetTurntableSC, &QToolButton::clicked, this,
                    &VexaSensorCalibrateDialog::OnResetCylinderSetup);
    }
    connect(&m_startTimer, &QTimer::timeout, this, &VexaSensorCalibrateDialog::OnStartTimer);
}

QWidget* VexaSensorCalibrateDialog::ViewWidget()
{
    return m_ui.mainWidget;
}

// Init runs before the page is shown, so its lists are filled by then, but the devices are not
// started until OnStartTimer.
void VexaSensorCalibrateDialog::Open(SharedTransmittedContainer)
{
    Init();
    m_ui.mainWidget->show();
    m_startTimer.start(kStartDelayMs);
}

// The preset has to be stored first, because Init hands it to the coordinator and picks the
// full-body or pair setup from it. Open on its own keeps the preset given last.
void VexaSensorCalibrateDialog::OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data)
{
    m_preset = std::move(preset);
    Open(std::move(data));
}

void VexaSensorCalibrateDialog::Close()
{
    m_ui.mainWidget->hide();
    // Stopped before the wait, so that the timer cannot start the devices again for a closed page.
    m_startTimer.stop();
    WaitForDeviceLock();
    m_cylinder.Stop();
    m_recordingDevice.reset();
    DeleteCoordinator();
}

// Also called at the end of RestartDevices, after the lock is released.
void VexaSensorCalibrateDialog::OnResize()
{
    const int side = Settings::Sizes().IconSize;
    m_ui.btnResetObjectParams->setIconSize(QSize(side, side));
    m_ui.frameOutput->setFocus(Qt::OtherFocusReason);
}

void VexaSensorCalibrateDialog::OnChangeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        Retranslate();
}

void VexaSensorCalibrateDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    IModeDialog::changeEvent(event);
}

void VexaSensorCalibrateDialog::Retranslate()
{
    m_ui.retranslateUi(this);
    // The form's value text is a placeholder: the current diameter again.
    ShowDiameter(m_ui.scrollDiameter->value());
}

// Switches the cylinder row and the whole right tree; the left tree keeps its state.
void VexaSensorCalibrateDialog::SetEnabledButtons(bool enabled)
{
    m_ui.cylinderParameter->setEnabled(enabled);
    if (SharedToolBar right = GetRightToolBar())
        right->SetEnabled(enabled);
}

void VexaSensorCalibrateDialog::Init()
{
    // The coordinator knows the full-body roles the calibration file names.
    MakeCoordinator();
    // Fills m_serials, which both setups below rely on.
    ListDevices();
    // Without a preset the form keeps the labels and visible buttons it already has.
    if (m_preset) {
        if (m_preset->ObjectName == QLatin1String("FullBody"))
            SetupFullBody();
        else
            SetupPair();
    }
    // The range goes first, because a scroll bar clamps a new value to its current range.
    m_ui.scrollDiameter->setRange(0, kMaxDiameterMm);
    {
        // The value may already be the default; the radius and label are set
        // either way, once.
        const QSignalBlocker quiet(m_ui.scrollDiameter);
        m_ui.scrollDiameter->setValue(kDefaultDiameterMm);
    }
    // Half of 250 mm in metres, the same result OnScrollDiameter gets from 250 / 2000.
    m_cylinder.SetRadius(0.125f);
    ShowDiameter(kDefaultDiameterMm);
    if (RevidovuzClass* form = MainForm()) {
        if (form->barSensorCalibration)
            form->barSensorCalibration->show();
        if (form->barSensorCalibrationRight)
            form->barSensorCalibrationRight->show();
    }
    // The calibration layout, its bars shown and the cylinder row hidden.
    SetLayoutMode(0);
}

// Gives all three boxes the same list. m_serials, the box entries and the manager's devices share
// one index, and both SerialAt and SetupFullBody depend on that.
void VexaSensorCalibrateDialog::ListDevices()
{
    RevidovuzClass* form = MainForm();
    QComboBox* combos[3] = {form ? form->cmbBaseCameraSC : nullptr, form ? form->cmbTargetCameraSC : nullptr,
                            form ? form->cmbHighCameraSC : nullptr};
    m_serials.clear();
    RecDeviceManager& devices = RecDeviceManager::Instance();
    const int count = devices.GetDeviceCount();
    for (int i = 0; i < count; ++i) {
        IRecDevice* device = devices.GetDevice(i);
        // A device without info gets an empty serial instead of being left out, so that later
        // entries do not shift.
        const QString serial =
            device && device->GetDeviceInfo() ? QString::fromStdString(device->GetDeviceInfo()->Identifier()) : QString();
        m_serials.push_back(serial);
    }
    for (QComboBox* combo : combos) {
        if (!combo)
            continue;
        // Without the blocker, clear() and addItem() would call OnChangeComboIndex while the boxes
        // are only partly filled.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const QString& serial : m_serials)
            combo->addItem(QStringLiteral("Camera %1").arg(serial));
    }
    if (!form)
        return;
    // A pair needs two devices and the full body three. When a preset is set,
    // UpdateCalibrateButtons decides again later from the chosen indices.
    if (count > 1) {
        for (QComboBox* combo : combos)
            if (combo) {
                const QSignalBlocker quiet(combo);
                combo->setCurrentIndex(0);
            }
        if (form->btnCalibrateSC)
            form->btnCalibrateSC->setEnabled(true);
    }
    if (count > 2 && form->btnCalibrate3Desk)
        form->btnCalibrate3Desk->setEnabled(true);
}

// Uses the three-camera button and gives the pair's two boxes new roles: base becomes low and
// target becomes middle, with the third box shown for high.
void VexaSensorCalibrateDialog::SetupFullBody()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    if (form->chkUseAsVolumeBaseSC)
        form->chkUseAsVolumeBaseSC->setChecked(true);
    if (form->btnCalibrate3Desk)
        form->btnCalibrate3Desk->show();
    if (form->btnCalibrateSC)
        form->btnCalibrateSC->hide();
    if (form->lblBaseCameraSC)
        form->lblBaseCameraSC->setText(TranslatorButton::Tr(QStringLiteral("Low Camera")));
    if (form->lblTargetCameraSC)
        form->lblTargetCameraSC->setText(TranslatorButton::Tr(QStringLiteral("Middle Camera")));
    if (form->lblHighCameraSC) {
        form->lblHighCameraSC->setText(TranslatorButton::Tr(QStringLiteral("High Camera")));
        form->lblHighCameraSC->show();
    }
    if (form->cmbHighCameraSC)
        form->cmbHighCameraSC->show();
    // Each device takes the first role whose saved serial it carries.
    if (m_network) {
        // Read from the coordinator, so MakeCoordinator has to run before this, as it does in
        // Init.
        const std::string roles[3] = {m_network->GetLowSerial(), m_network->GetMiddleSerial(),
                                      m_network->GetHighSerial()};
        QComboBox* combos[3] = {form->cmbBaseCameraSC, form->cmbTargetCameraSC, form->cmbHighCameraSC};
        for (int i = 0; i < m_serials.size(); ++i) {
            const std::string serial = m_serials[i].toStdString();
            for (int r = 0; r < 3; ++r) {
                // An empty serial is skipped, since it would match a role that has no serial
                // saved. With the roles A, B, C and the devices listed as C, A, B, the boxes end
                // up at low 1, middle 2 and high 0.
                if (!serial.empty() && serial == roles[r]) {
                    if (combos[r]) {
                        const QSignalBlocker quiet(combos[r]);
                        combos[r]->setCurrentIndex(i);
                    }
                    // Ends the search for this device only; the outer loop goes on with the next
                    // one.
                    break;
                }
            }
        }
    }
    // The indices above changed with signals blocked, so the buttons have to be updated by a
    // direct call.
    UpdateCalibrateButtons();
}

// The counterpart of SetupFullBody: it hides the third box and the three-camera button, so the
// same widgets can serve either preset.
void VexaSensorCalibrateDialog::SetupPair()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    if (form->btnCalibrate3Desk)
        form->btnCalibrate3Desk->hide();
    if (form->btnCalibrateSC)
        form->btnCalibrateSC->show();
    if (form->lblBaseCameraSC)
        form->lblBaseCameraSC->setText(TranslatorButton::Tr(QStringLiteral("Base Camera")));
    if (form->lblTargetCameraSC)
        form->lblTargetCameraSC->setText(TranslatorButton::Tr(QStringLiteral("Target Camera")));
    if (form->lblHighCameraSC)
        form->lblHighCameraSC->hide();
    if (form->cmbHighCameraSC)
        form->cmbHighCameraSC->hide();
    // Base and target must be different devices, so the target starts at the second one. With a
    // single device both boxes stay on it, and UpdateCalibrateButtons disables the button.
    if (m_serials.size() > 1 && form->cmbTargetCameraSC) {
        const QSignalBlocker quiet(form->cmbTargetCameraSC);
        form->cmbTargetCameraSC->setCurrentIndex(1);
    }
    UpdateCalibrateButtons();
}

void VexaSensorCalibrateDialog::OnChangeComboIndex(int)
{
    UpdateCalibrateButtons();
}

// A button is enabled only when its boxes name different devices. With base 0, target 1 and high
// 1, the pair button is on and the three-camera button is off. All three boxes must exist, or the
// buttons are left as they are.
void VexaSensorCalibrateDialog::UpdateCalibrateButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form || !form->cmbBaseCameraSC || !form->cmbTargetCameraSC || !form->cmbHighCameraSC)
        return;
    const int base = form->cmbBaseCameraSC->currentIndex();
    const int target = form->cmbTargetCameraSC->currentIndex();
    const int high = form->cmbHighCameraSC->currentIndex();
    // An empty combo box has index -1: no device, nothing to calibrate.
    const bool pair = base >= 0 && target >= 0 && base != target;
    if (form->btnCalibrateSC)
        form->btnCalibrateSC->setEnabled(pair);
    if (form->btnCalibrate3Desk)
        form->btnCalibrate3Desk->setEnabled(pair && high >= 0 && high != base && high != target);
}

void VexaSensorCalibrateDialog::OnStartTimer()
{
    // A QTimer repeats by default; stopping it here gives one start per opening.
    m_startTimer.stop();
    RestartDevices();
}

// Holds m_deviceLock from opening the devices until the views are built; Close and the destructor
// wait for it. The lock is released by hand, so a return added in between would leave it held.
void VexaSensorCalibrateDialog::RestartDevices()
{
    m_deviceLock.LockSlow();
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.OpenAllDevices();
    devices.StartDevices(kDepthSensors);
    devices.StartDevices(kWebcams);
    AddRenderWidget();
    ShowAllDevices();
    m_deviceLock.Unlock();
    OnResize();
}

// Rebuilds the live view from the manager's devices. Besides the start it serves OnClickBack,
// where the updater's reset also removes the turntable recording.
void VexaSensorCalibrateDialog::ShowAllDevices()
{
    RenderSystem& render = RenderSystem::Instance();
    if (DeviceUpdater* updater = render.GetDeviceUpdater()) {
        updater->Reset();
        RecDeviceManager& devices = RecDeviceManager::Instance();
        for (int i = 0; i < devices.GetDeviceCount(); ++i)
            updater->SetDevice(devices.GetDeviceShared(i));
    }
    if (RenderModes* modes = render.GetRenderModes()) {
        // The per-device views carry the device labels of the overlay.
        modes->GetMultiSensorViewMode().BuildDeviceViews();
        modes->SwitchMode(MultiSensorViewKind);
    }
    if (VexaRender::OverlayPainter* overlay = render.GetOverlayPainter())
        overlay->Clear();
}

void VexaSensorCalibrateDialog::AddRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (!widget)
        return;
    // Another screen may hold the one render widget; it moves here.
    if (m_ui.mainLayout->indexOf(widget) < 0)
        m_ui.mainLayout->addWidget(widget, 0, 0);
    // The widget may arrive hidden, which is how DetachRenderWidget leaves it.
    widget->show();
    m_renderWidgetEmbedded = true;
}

// Takes the widget out of the layout only. The page is still its parent until another screen takes
// the widget or DetachRenderWidget clears it.
void VexaSensorCalibrateDialog::RemoveRenderWidget()
{
    if (!m_renderWidgetEmbedded)
        return;
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget())
        m_ui.mainLayout->removeWidget(widget);
    m_renderWidgetEmbedded = false;
}

// Dividing by 2000 turns a diameter in millimetres into a radius in metres: 600 gives 0.3.
void VexaSensorCalibrateDialog::OnScrollDiameter(int value)
{
    m_cylinder.SetRadius(static_cast<float>(value / 2000.0));
    ShowDiameter(value);
}

// For 100 mm the exact 3.937 inches become 393 hundredths and the text reads "100 mm/3.93 inch",
// where rounding would give 3.94.
void VexaSensorCalibrateDialog::ShowDiameter(int value)
{
    // Inches cut, not rounded, to two places, as the label always showed.
    const float inches = std::trunc(static_cast<float>(value) / 25.4f * 100.0f) / 100.0f;
    m_ui.lblDiameterValue->setText(QString::asprintf("%d mm/%.2f inch", value, static_cast<double>(inches)));
}

// The change signal carries the value on to OnScrollDiameter, which updates the radius and the
// label. If the bar is already at the default, setValue emits nothing and both stay as they are.
void VexaSensorCalibrateDialog::OnClickResetCylinder()
{
    m_ui.scrollDiameter->setValue(kDefaultDiameterMm);
}

// Back has two meanings. In the turntable layout it drops the recording and returns to the
// calibration layout with the live devices; in the calibration layout it leaves the screen.
void VexaSensorCalibrateDialog::OnClickBack()
{
    if (m_layoutMode == 1) {
        // The coordinator is aborted but not deleted; it stays until DeleteCoordinator or a
        // finished calibration removes it.
        if (m_network)
            m_network->Abort();
        m_recordingDevice.reset();
        m_cylinder.Stop();
        ShowAllDevices();
        SetLayoutMode(0);
        return;
    }
    m_cylinder.Stop();
    RemoveRenderWidget();
    emit SignalOpenPreviousViewMode();
}

// Does nothing until a turntable recording has arrived.
void VexaSensorCalibrateDialog::OnResetCylinderSetup()
{
    if (m_recordingDevice)
        RestartCylinderOnRecording();
}

// Starts the cylinder afresh on the recording. The radius is set again after the start, from the
// scroll bar, so that the cylinder matches the diameter on the label.
void VexaSensorCalibrateDialog::RestartCylinderOnRecording()
{
    m_cylinder.ClearObservers();
    m_cylinder.Stop();
    m_cylinder.Start(m_recordingDevice);
    m_cylinder.SetRadius(static_cast<float>(m_ui.scrollDiameter->value() / 2000.0));
    m_cylinder.SetMode(1);
}

// Mode 0 is the calibration layout and any other value the turntable one; OnClickBack tests for 1.
// Both groups of bars depend on the same flag, so one is hidden whenever the other is shown.
void VexaSensorCalibrateDialog::SetLayoutMode(int mode)
{
    m_layoutMode = mode;
    const bool calibration = mode == 0;
    SetNodeVisible(GetToolBar(), kLeftChessboardBar, calibration);
    SetNodeVisible(GetToolBar(), kLeftTurntableBar, !calibration);
    SetNodeVisible(GetRightToolBar(), kRightChessboardBar, calibration);
    SetNodeVisible(GetRightToolBar(), kRightSensorBar, calibration);
    SetNodeVisible(GetRightToolBar(), kRightTurntableBar, !calibration);
    m_ui.cylinderParameter->setVisible(!calibration);
    emit SignalResize();
}

// Called by Init and again before each run, so that a run starts with a fresh coordinator. False
// means the preset was refused: the object then still exists, but its signals are not connected,
// and the click handlers give up.
bool VexaSensorCalibrateDialog::MakeCoordinator()
{
    DeleteCoordinator();
    m_network = new OrbFusionNetwork;
    // An optional hook that gets the new coordinator before SetTarget is called on it.
    if (m_coordinatorSetup)
        m_coordinatorSetup(*m_network);
    if (!m_network->SetTarget(m_preset)) {
        LogHub::LogCString("Can't initialize multi fusion network", false);
        return false;
    }
    connect(m_network, &OrbFusionNetwork::SignalUpdateTime, this, &VexaSensorCalibrateDialog::SlotUpdateTime);
    connect(m_network, &OrbFusionNetwork::SignalUpdateStatus, this, &VexaSensorCalibrateDialog::SlotUpdateStatus);
    return true;
}

// Aborts a run under way before deleting. The deletion is immediate, so this does not suit a slot
// called by the coordinator itself; OnCalibrationComplete uses deleteLater instead.
void VexaSensorCalibrateDialog::DeleteCoordinator()
{
    if (!m_network)
        return;
    m_network->Abort();
    delete m_network;
    m_network = nullptr;
}

// Asks the manager at the moment of the call instead of using m_serials. An empty string stands
// for no box, no selection, an index past the current device count or a device without info, and
// the callers stop on it.
std::string VexaSensorCalibrateDialog::SerialAt(QComboBox* combo) const
{
    const int index = combo ? combo->currentIndex() : -1;
    if (index < 0 || index >= RecDeviceManager::Instance().GetDeviceCount())
        return {};
    IRecDevice* device = RecDeviceManager::Instance().GetDevice(index);
    return device && device->GetDeviceInfo() ? device->GetDeviceInfo()->Identifier() : std::string();
}

void VexaSensorCalibrateDialog::SetLiveView(bool on) const
{
    // The guard lives until the method returns, so the connection is used only while it is held.
    // Without a connection nothing is sent.
    ConnectionLockGuard lock;
    if (Connection* connection = lock.Get()) {
        if (on)
            connection->StartLiveView("alldevices");
        else
            connection->StopLiveView("alldevices");
    }
}

// Starts a pair calibration and returns; the rest follows from the coordinator's signals. With no
// main form SerialAt returns empty strings, and the method leaves before form is used.
void VexaSensorCalibrateDialog::OnClickCalibrate()
{
    if (!MakeCoordinator())
        return;
    RevidovuzClass* form = MainForm();
    const std::string base = SerialAt(form ? form->cmbBaseCameraSC : nullptr);
    const std::string target = SerialAt(form ? form->cmbTargetCameraSC : nullptr);
    if (base.empty() || target.empty())
        return;
    ShowProgressPlate(VexaPhrases::Calibration(), VexaPhrases::Completed().toLower());
    LogHub::Progress(0.0f, nullptr);
    // One is added to the recording time, so 5 in the spin box is passed on as 6. OnSetupTurntable
    // passes its value unchanged.
    m_network->StartCalibration(base, target, form->spinCountDownSC->value(), form->spinRecordTimeSC->value() + 1);
}

// Here the three boxes are read as low, middle and high, the order in which SetupFullBody labels
// them. A missing form is caught by the empty serials, as in OnClickCalibrate.
void VexaSensorCalibrateDialog::OnClickCalibrate3Desk()
{
    if (!MakeCoordinator())
        return;
    RevidovuzClass* form = MainForm();
    const std::string low = SerialAt(form ? form->cmbBaseCameraSC : nullptr);
    const std::string middle = SerialAt(form ? form->cmbTargetCameraSC : nullptr);
    const std::string high = SerialAt(form ? form->cmbHighCameraSC : nullptr);
    if (low.empty() || middle.empty() || high.empty())
        return;
    ShowProgressPlate(VexaPhrases::Calibration(), VexaPhrases::Completed().toLower());
    LogHub::Progress(0.0f, nullptr);
    m_network->StartCalibration3Desk(low, middle, high, form->spinCountDownSC->value(),
                                     form->spinRecordTimeSC->value() + 1);
}

// Needs only the base camera. The result arrives as kTurntableRecordingReceived, and
// SlotUpdateStatus then opens the file.
void VexaSensorCalibrateDialog::OnSetupTurntable()
{
    if (!MakeCoordinator())
        return;
    RevidovuzClass* form = MainForm();
    const std::string serial = SerialAt(form ? form->cmbBaseCameraSC : nullptr);
    if (serial.empty())
        return;
    m_network->SetupTurntable(serial, form->spinRecordTimeSC->value());
}

// Saves only when the coordinator's calibration store, the recording and the main form are all
// there; otherwise it just goes back.
void VexaSensorCalibrateDialog::OnSaveCylinderSetup()
{
    std::shared_ptr<OrbFileFusion> fusion = m_network ? m_network->GetFileFusion() : nullptr;
    MultiFusionCalibration* store = fusion ? fusion->GetCalibration() : nullptr;
    RevidovuzClass* form = MainForm();
    if (store && m_recordingDevice && form) {
        const std::string serial = m_recordingDevice->GetDeviceInfo()->Identifier();
        const QVector3D position = m_cylinder.GetCenter();
        const QVector3D direction = m_cylinder.GetAxis(true);
        const QVector3D unit = m_cylinder.GetAxis(false);
        store->SetCutData(serial, true, form->chkNotUseCylinderCutPlaneSC->isChecked(),
                          {position.x(), position.y(), position.z()}, {direction.x(), direction.y(), direction.z()},
                          {unit.x(), unit.y(), unit.z()}, m_cylinder.GetHeightSquared(),
                          m_cylinder.GetRadiusSquared(), form->chkUseAsVolumeBaseSC->isChecked());
        // m_network is not null here, since store was reached through it. Saving has to come
        // before OnClickBack, which releases the recording and aborts the coordinator.
        store->SaveFullBody(m_network->GetCalibrationPath());
    }
    OnClickBack();
}

void VexaSensorCalibrateDialog::SlotUpdateStatus(int status)
{
    switch (status) {
    case OrbFusionNetwork::kRecordingAboutToStart:
        // The live view is off while recording and comes back with a finished fusion, a received
        // turntable recording or the end of OnCalibrationComplete.
        SetLiveView(false);
        break;
    case OrbFusionNetwork::kWaitingForRecordings:
        // The check keeps the division from a zero count; one of three recordings gives 0.33.
        if (m_network && m_network->GetExpectedRecordingCount() > 0)
            LogHub::Progress(float(m_network->GetReceivedRecordingCount()) /
                                 float(m_network->GetExpectedRecordingCount()),
                             "Downloading");
        break;
    case OrbFusionNetwork::kCalibrating:
        LogHub::Progress(1.0f, "Calibrating");
        break;
    case OrbFusionNetwork::kCalibrationFinished:
        emit SignalCalibrationComplete();
        break;
    case OrbFusionNetwork::kFusionFinished:
        SetLiveView(true);
        break;
    case OrbFusionNetwork::kTurntableRecordingReceived:
        SetLiveView(true);
        if (m_network)
            OpenTurntableRecording(m_network->GetLastFilePath());
        break;
    default:
        break;
    }
}

// Shows the elapsed share of the current phase: with a countdown of 5 and 2 seconds left, (5 - 2)
// / 5 gives 0.6 under "Prepare". A status other than countdown or recording has length 0 and shows
// nothing.
void VexaSensorCalibrateDialog::SlotUpdateTime(int secondsLeft)
{
    if (!m_network)
        return;
    const int status = m_network->GetStatus();
    const int length = status == OrbFusionNetwork::kCountdown    ? m_network->GetCountdownSeconds()
                       : status == OrbFusionNetwork::kRecording ? m_network->GetRecordingTime()
                                                                 : 0;
    // A run of length 0 has no progress to show (and nothing to divide by).
    if (length <= 0)
        return;
    LogHub::Progress(float(length - secondsLeft) / float(length),
                     status == OrbFusionNetwork::kCountdown ? "Prepare" : "Recording");
}

// Reports the result, disposes of the coordinator, then restores the live view and hides the
// progress plate. A missing coordinator is reported as a failure.
void VexaSensorCalibrateDialog::OnCalibrationComplete()
{
    if (m_network && m_network->IsCalibrationOk()) {
        VexaMessageBox box(QStringLiteral("Calibration Done"), QString());
        emit box.SignalSetText(TranslatorMessage::Tr(QStringLiteral("Calibration Done. Error: %1"))
                                   .arg(QString::number(double(m_network->GetCalibrationError()), 'g', 6)));
        ExecMessageBox(&box);
    } else {
        VexaMessageBox box(QStringLiteral("Calibration Failed"), QStringLiteral("Calibration Failed"));
        ExecMessageBox(&box);
    }
    // The coordinator's own signal led here: it goes once that returned.
    if (m_network) {
        m_network->deleteLater();
        // Cleared at once, so that DeleteCoordinator cannot delete the same object again.
        m_network = nullptr;
    }
    SetLiveView(true);
    QCoreApplication::processEvents();
    HideProgressPlate();
}

// Replaces the live devices with the recording, paused at its last frame, and starts the cylinder
// on it. If the file does not open, the layout stays as it was.
void VexaSensorCalibrateDialog::OpenTurntableRecording(const QString& path)
{
    auto device = std::make_shared<RecIntelFileDevice>();
    m_recordingDevice = device;
    // Kept in a variable because c_str() points into it while OpenFile uses the path.
    const std::wstring wide = path.toStdWString();
    if (!device->OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false)) {
        LogHub::Log(QStringLiteral("Can't open file %1").arg(path), false);
        return;
    }
    device->SetRealtime(false);
    device->SetPause(true);
    if (DeviceUpdater* updater = RenderSystem::Instance().GetDeviceUpdater()) {
        // After the reset the recording is the only device given to the updater.
        updater->Reset();
        updater->SetDevice(m_recordingDevice);
    }
    // Works on m_recordingDevice, so it must follow the assignment above.
    RestartCylinderOnRecording();
    // Frames count from 0, so a recording of 120 frames ends at 119.
    const int last = device->GetFrameCount() - 1;
    device->SeekToFrame(last);
    device->SeekToFrame(last);
    // Reached only when the file has opened, so the turntable bars appear with a recording to work
    // on.
    SetLayoutMode(1);
}

// Takes and releases the lock just to wait until its present holder is done. Afterwards the lock
// is free again, so a caller that wants no new start must prevent it first, as Close does by
// stopping the timer.
void VexaSensorCalibrateDialog::WaitForDeviceLock()
{
    m_deviceLock.LockSlow();
    m_deviceLock.Unlock();
}

// Called by the destructor and not by Close, so the results stay through closing and opening the
// screen again.
void VexaSensorCalibrateDialog::ReleaseResults()
{
    m_pairResults.DeleteOwned();
    m_fullBodyResults.DeleteOwned();
}
