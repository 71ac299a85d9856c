/*
 * Sets up the depth-fusion scan screen and moves it between its tool-bar layouts. OpenScan stores
 * the scan kind, and the hand-held or turntable path then loads a preset, starts the devices and
 * enters the ready phase through EnterReady. The layout functions show or hide tool-bar nodes and
 * pick the render mode, and the handlers at the end feed button presses back into these same
 * paths. The render widget is borrowed from the render system, so it is embedded on opening and
 * must be taken out before the page goes. Closing and destruction share one teardown, which ends
 * with ReleaseScan.
 */
#include "screens/fusion/VexaFusionDialog.h"

#include "screens/fusion/FusionDialogListener.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/LiveFusion/OrbFaceProcessor.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "recorder/RecScene.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Nodes of the screen's first tool-bar tree.
constexpr int kBarFusionMain = 10;
// These numbers go to FindChild as node indices, so they have to match the indices the tool-bar
// tree was built with.
constexpr int kSubBarFusion = 11;
constexpr int kSubBarFusionModes = 12;
constexpr int kSubBarFusionReset = 13;
constexpr int kSubBarFusionSettings = 14;
constexpr int kBarFusionCalibrate = 15;

constexpr int kRunTimerMs = 33;
constexpr int kCountdownTimerMs = 1000;
// The two view modes are the numbers RenderModes::SwitchMode takes: the ready layout switches to
// the sensor picture, the result layout to the mesh.
constexpr int kSensorViewMode = 1;
constexpr int kMeshViewMode = 10;

// A null button is skipped, so callers need not test each form pointer. setChecked raises toggled
// but not clicked, so the handlers wired to clicked in ConnectSignals do not run from here.
void SetChecked(QToolButton* button, bool checked)
{
    if (button)
        button->setChecked(checked);
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

// The result can be null; callers test it before use and skip the render part of their work.
RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

} // namespace

// The order matters: setupUi has to create the form before the progress view can take fusionWidget
// as its parent and before ConnectSignals can reach the sliders. Scene and view start empty and
// hidden, and fusionWidget stays hidden until PrepareDevices shows it.
VexaFusionDialog::VexaFusionDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_self(std::make_shared<VexaFusionDialog*>(this))
    , m_scene(std::make_shared<RecScene>())
    , m_plateScope(MakeProgressPlateScope())
{
    // A queued signal has its arguments copied by their registered type. Without this registration
    // a status emitted on a fusion worker thread could not be delivered to the slot on the GUI
    // thread.
    qRegisterMetaType<OrbFusionStatus>("OrbFusionStatus");
    m_ui.setupUi(this);
    m_graphicsScene = new QGraphicsScene();
    m_graphicsView = new QGraphicsView(m_graphicsScene, m_ui.fusionWidget);
    m_graphicsView->setObjectName(QStringLiteral("graphicsView"));
    // The view only displays: disabled and non-interactive, it takes no mouse or key input, and
    // without scroll bars it shows nothing but its scene.
    m_graphicsView->setEnabled(false);
    m_graphicsView->setInteractive(false);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->hide();
    ConnectSignals();
    m_ui.frame_2->hide();
    m_ui.fusionWidget->hide();
}

VexaFusionDialog::~VexaFusionDialog()
{
    // The listener finds no screen from here on; ReleaseScan then removes
    // it from the fusion, waiting for a call under way.
    m_self.reset();
    // The view is a child of fusionWidget, so the QPointer is null if Qt has already destroyed it,
    // and deleting null does nothing. The scene has no parent and is not owned by the view, so it
    // needs its own delete, after the view that shows it.
    delete m_graphicsView.data();
    delete m_graphicsScene;
    m_graphicsScene = nullptr;
    TakeOutRenderWidget();
    DeleteFaceProcessor();
    ResetScanState();
    ReleaseScan();
}

// Null when the dialog has no UI host; callers then leave out the tool-bar part and carry on with
// the rest.
RevidovuzClass* VexaFusionDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// Runs once, from the constructor; a second call would connect each slot again and run it twice
// per click. The screen's own signals are wired first, so they work even when there is no main
// form and the tool-bar buttons stay unconnected.
void VexaFusionDialog::ConnectSignals()
{
    connect(&m_runTimer, &QTimer::timeout, this, &VexaFusionDialog::UpdateTimer);
    connect(&m_countdownTimer, &QTimer::timeout, this, &VexaFusionDialog::UpdateStartTimer);
    connect(m_ui.scrollDiameter, &QSlider::valueChanged, this, &VexaFusionDialog::OnClickScrollDiameter);
    connect(m_ui.scrollHeight, &QSlider::valueChanged, this, &VexaFusionDialog::OnClickScrollHeight);
    connect(m_ui.btnResetObjectParams, &QToolButton::clicked, this, &VexaFusionDialog::OnClickResetObjectsParams);
    // Both ends are this object, but the default connection type looks at the emitting thread:
    // emitted on a worker, the signal is queued and the slot runs on the GUI thread; emitted on
    // the GUI thread, it runs at once.
    connect(this, &VexaFusionDialog::OnSignalUpdateFusionStatus, this, &VexaFusionDialog::OnUpdateOrbFusionStatus);
    connect(this, &VexaFusionDialog::ClickSettings, this, QOverload<bool>::of(&VexaFusionDialog::OnClickSettings));
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    // Passing this as the context object makes Qt drop the connections when the dialog is
    // destroyed, although the buttons belong to the main form.
    const auto click = [this](QToolButton* button, void (VexaFusionDialog::*slot)()) {
        if (button)
            connect(button, &QToolButton::clicked, this, slot);
    };
    click(form->btnBackFromFusion, &VexaFusionDialog::OnClickExitBtn);
    click(form->btnShoes, &VexaFusionDialog::OnClickShoes);
    click(form->btnHighres, &VexaFusionDialog::OnClickHighres);
    click(form->btnToys, &VexaFusionDialog::OnClickToys);
    click(form->btnOther, &VexaFusionDialog::OnClickOther);
    click(form->btnStart, &VexaFusionDialog::OnClickStartButton);
    click(form->btnPause, &VexaFusionDialog::OnClickPauseButton);
    click(form->btnReset, &VexaFusionDialog::OnClickResetButton);
    click(form->btnSetup, &VexaFusionDialog::OnClickSetupFreeModeButton);
    click(form->btnCalibrate, &VexaFusionDialog::OnClickCalibrateButton);
    click(form->btnSaveTurntable, &VexaFusionDialog::OnClickSaveCalibrationButton);
    click(form->btnResetTurntable, &VexaFusionDialog::OnClickResetCalibrationButton);
    click(form->btnCancelTurntable, &VexaFusionDialog::OnClickCancelCalibrationButton);
    // OnClickSettings has two overloads. The one without arguments is chosen here because it reads
    // the button's state itself; the bool one serves the ClickSettings signal.
    click(form->btnCameraSettingsInFusion, QOverload<>::of(&VexaFusionDialog::OnClickSettings));
    // OnClickDepth returns bool and so does not fit the helper's void slot type; the lambda drops
    // the result.
    if (form->btnDepthInFusion)
        connect(form->btnDepthInFusion, &QToolButton::clicked, this, [this] { OnClickDepth(); });
    click(form->btnManual, &VexaFusionDialog::OnClickManual);
}

QWidget* VexaFusionDialog::ViewWidget()
{
    return m_ui.fusionWidget;
}

void VexaFusionDialog::Open(SharedTransmittedContainer) {}

// Gives back the borrowed render widget first, then ends the run, and releases the fusion last.
// The dialog object stays usable: OpenScan prepares devices, shortcuts and sliders afresh.
void VexaFusionDialog::Close()
{
    TakeOutRenderWidget();
    DeleteFaceProcessor();
    ResetScanState();
    m_countdownTimer.stop();
    ReleaseScan();
}

// Counterpart of Hide: the screen returns to its ready phase, takes the render widget back and
// attaches the listener again if a fusion and a listener are still held.
void VexaFusionDialog::Reshow()
{
    EnterReady();
    EmbedRenderWidget();
    if (m_fusion && m_listener)
        m_fusion->AddListener(m_listener.get());
}

// Detaches the listener but keeps both it and the fusion, so that Reshow can join them again. The
// render widget is let go so that another screen can embed it.
void VexaFusionDialog::Hide()
{
    TakeOutRenderWidget();
    if (m_fusion && m_listener)
        m_fusion->RemoveListener(m_listener.get());
}

void VexaFusionDialog::OnResize()
{
    const int height = Settings::Sizes().ScrollHeight;
    m_ui.scrollDiameter->setMinimumHeight(height);
    m_ui.scrollHeight->setMinimumHeight(height);
}

void VexaFusionDialog::SetEnabledButtons(bool enabled)
{
    m_ui.cylinderParameter->setEnabled(enabled);
}

// An opening screen in another phase, or one marked inactive, keeps the bars it has.
void VexaFusionDialog::OnAfterOpen()
{
    if (m_phase == kReady && !m_inactive)
        ShowReadyBars();
}

bool VexaFusionDialog::HoldsSwitch(int)
{
    return false;
}

// Language changes arrive as events; retranslateUi writes the form's texts again in the new
// language. The event still goes on to the base class in every case.
void VexaFusionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}

// A missing tree or node is ignored, so the layouts can name nodes without checking that the
// current tool bar has them.
void VexaFusionDialog::SetNodeVisible(int index, bool visible) const
{
    if (SharedToolBar tree = GetToolBar())
        if (std::shared_ptr<IVexaToolBar> node = tree->FindChild(index))
            node->SetVisible(visible);
}

void VexaFusionDialog::ClearOverlay() const
{
    if (VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter())
        overlay->Clear();
}

void VexaFusionDialog::ProcessEvents() const
{
    QApplication::processEvents();
}

// The phase and bars are set before events are processed, because processEvents can run other
// slots from inside this call and they must find the ready phase already in place. Code after a
// call to EnterReady must therefore allow for state changed by such slots.
void VexaFusionDialog::EnterReady()
{
    SetPhase(kReady);
    ClearOverlay();
    ShowReadyBars();
    ProcessEvents();
    OnResize();
}

// Yields null when the weak pointer has expired, when the device has no info, or when the manager
// no longer has that kind. OpenTurntableScan takes null as having no external camera to offer.
std::shared_ptr<IRecDevice> VexaFusionDialog::ColorDevice() const
{
    std::shared_ptr<IRecDevice> colour = m_colorDevice.lock();
    if (!colour || !colour->GetDeviceInfo())
        return nullptr;
    // The selected colour device counts only while the manager still holds a
    // device of its kind.
    return RecDeviceManager::Instance().HasDeviceOfKind(colour->GetDeviceInfo()->Kind()) ? colour : nullptr;
}

// ---- Opening ----

void VexaFusionDialog::OpenScan(int kind, const QString& typeName, SharedTransmittedContainer)
{
    m_scanKind = kind;
    EmbedRenderWidget();
    if (RevidovuzClass* form = MainForm())
        SetChecked(form->btnDepth, true);
    if (std::shared_ptr<IRecDevice> depth = RecDeviceManager::Instance().GetDepthDevice().lock()) {
        auto store = std::make_unique<MultiFusionCalibration>();
        store->Load();
        const RecDeviceInfo* info = depth->GetDeviceInfo();
        // The flag is only ever raised here, so a request made earlier through
        // SetCalibrationRequest survives even when the sensor has an entry. A device without info
        // counts as uncalibrated, since there is no identifier to look up.
        if (!info || !store->FindBySerial(info->Identifier()))
            m_needsTurntableCalibration = true;
        store->Clear();
    }
    if (kind == kHandHeld)
        OpenFreeScan(typeName);
    else if (kind == kTurntable)
        OpenTurntableScan(typeName);
}

// The single buttons are hidden after EnterReady, which works on whole tool-bar nodes. Both
// opening paths set the height row explicitly, because the same form serves both kinds and would
// otherwise keep the state of the last opening.
void VexaFusionDialog::OpenFreeScan(const QString& presetName)
{
    LoadPreset(presetName);
    PrepareDevices();
    EnterReady();
    if (RevidovuzClass* form = MainForm()) {
        SetShown(form->btnExternalCamera, false);
        SetShown(form->btnCancelTurntable, false);
        SetShown(form->btnCalibrate, false);
        if (form->btnPause)
            form->btnPause->setEnabled(false);
        SetShown(form->btnPause, false);
        SetShown(form->btnSetup, false);
        SetShown(form->separator_8, false);
    }
    m_ui.lblHeight->show();
    m_ui.scrollHeight->show();
    m_ui.lblHeightValue->show();
    EnterReady();
}

void VexaFusionDialog::OpenTurntableScan(const QString& presetName)
{
    LoadPreset(presetName);
    PrepareDevices();
    EnterReady();
    RevidovuzClass* form = MainForm();
    QToolButton* external = form ? form->btnExternalCamera : nullptr;
    if (ColorDevice()) {
        SetShown(external, true);
        // With a colour device the button is shown but can be pressed only if the camera is
        // calibrated. It starts checked when it is calibrated and the table type is not 2; without
        // a colour device it is unchecked and hidden.
        m_externalCameraCalibrated = CheckExternalCameraCalibration();
        SetChecked(external, m_externalCameraCalibrated && Settings::AutomaticTable().TableType != 2);
        if (external)
            external->setEnabled(m_externalCameraCalibrated);
    } else {
        SetChecked(external, false);
        SetShown(external, false);
    }
    if (form) {
        SetShown(form->btnPause, false);
        SetShown(form->btnSetup, false);
        if (form->btnCalibrate)
            form->btnCalibrate->setEnabled(!m_needsTurntableCalibration);
    }
    m_ui.lblHeight->hide();
    m_ui.scrollHeight->hide();
    m_ui.lblHeightValue->hide();
    EnterReady();
}

// Also called by the four preset buttons, so it can replace m_preset while the screen is open.
// Example: "Toy" on a turntable with camera model 2 asks the settings for "Turntable", "Toy",
// "SR300".
void VexaFusionDialog::LoadPreset(const QString& presetName)
{
    m_presetName = presetName;
    const bool turntable = m_scanKind == kTurntable;
    if (turntable) {
        if (RevidovuzClass* form = MainForm()) {
            const std::pair<QToolButton*, const char*> buttons[] = {
                {form->btnShoes, "Shoes"}, {form->btnHighres, "Highres"}, {form->btnToys, "Toy"}, {form->btnOther, "Other"}};
            // All four are cleared before the matching one is set, so a name that matches none
            // leaves them all unchecked.
            for (const auto& button : buttons)
                SetChecked(button.first, false);
            for (const auto& button : buttons)
                if (presetName == QLatin1String(button.second))
                    SetChecked(button.first, true);
        }
    }
    QString model = QStringLiteral("R200");
    // The device is asked of the manager and not of m_depthDevice, because the opening paths load
    // the preset before PrepareDevices fills that member. No device, or a model other than 0 and
    // 2, leaves "R200".
    if (std::shared_ptr<IRecDevice> depth = RecDeviceManager::Instance().GetDepthDevice().lock()) {
        const int cameraModel = depth->GetCameraModel();
        if (cameraModel == 0)
            model = QStringLiteral("F200");
        else if (cameraModel == 2)
            model = QStringLiteral("SR300");
    }
    // A preset the tree lacks is taken as the store answers it: empty.
    m_preset = Settings::FusionPreset(turntable ? QStringLiteral("Turntable") : QStringLiteral("Free"), presetName, model);
}

// Takes the devices again on each opening, as weak pointers, so the screen does not keep an
// unplugged device alive. The devices are opened and started only if the depth device still
// exists.
void VexaFusionDialog::PrepareDevices()
{
    if (RevidovuzClass* form = MainForm())
        SetShown(form->barFusion, true);
    m_ui.fusionWidget->show();
    m_inactive = false;
    RecDeviceManager& devices = RecDeviceManager::Instance();
    m_depthDevice = devices.GetDepthDevice();
    m_colorDevice = devices.GetColorDevice();
    if (DepthDevice()) {
        devices.OpenAllDevices();
        devices.StartDevices(1);
    }
    if (RenderModes* modes = Modes())
        modes->GetSensorViewMode().SetDevice(m_depthDevice);
    EmbedRenderWidget();
    if (QLayout* layout = m_ui.frame->layout()) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    CreateShortcuts();
    if (m_scanKind == kTurntable) {
        m_ui.scrollDiameter->setRange(10, 1000);
        // The slider counts millimetres while the diameter comes in metres: 0.25 m gives 250. The
        // cast drops any fraction, and the slider clamps the result to 10 to 1000. The slider
        // signals are already connected, so a changed value also reaches OnClickScrollDiameter.
        m_ui.scrollDiameter->setValue(int(GetTurntableDiameter() * 1000.0f));
        m_ui.scrollHeight->setRange(-100, 100);
        m_ui.scrollHeight->setValue(0);
    } else {
        m_ui.scrollDiameter->setRange(1, 50);
        m_ui.scrollDiameter->setValue(100);
        m_ui.scrollHeight->setRange(1, 50);
        m_ui.scrollHeight->setValue(100);
    }
    SetHintText(QStringLiteral(" "));
}

// The old shortcuts go first: two live shortcuts with the same keys are ambiguous to Qt, and
// neither would raise activated. The order of creation has to follow ShortcutIndex, which is why
// the turntable's early return comes after the first two.
void VexaFusionDialog::CreateShortcuts()
{
    DeleteShortcuts();
    const auto add = [this](const QString& keys, const char* slot) {
        auto* shortcut = new QShortcut(QKeySequence(keys, QKeySequence::NativeText), m_ui.fusionWidget);
        shortcut->setContext(Qt::ApplicationShortcut);
        // The slots are found by name at run time, so each function named below must stay declared
        // as a slot; a mismatch shows up only as a failed connect, not as a compile error.
        connect(shortcut, SIGNAL(activated()), this, slot);
        m_shortcuts.push_back(shortcut);
    };
    const HotKeyParams& keys = Settings::HotKey();
    add(keys.KeyStart, SLOT(OnClickStartButton()));
    add(keys.KeyReset, SLOT(OnClickResetButton()));
    if (m_scanKind == kTurntable)
        return;
    add(keys.KeyEnd, SLOT(OnClickStopButton()));
    add(keys.KeyPause, SLOT(OnClickPauseIntegration()));
    add(keys.KeyGrabTexture, SLOT(OnClickMakeShotButton()));
}

// The list is emptied after the deletes so that the next call does not free the same pointers
// again.
void VexaFusionDialog::DeleteShortcuts()
{
    for (QShortcut* shortcut : m_shortcuts)
        delete shortcut;
    m_shortcuts.clear();
}

// Safe to repeat: the flag keeps the widget from being added twice. If the render system has no
// widget yet, the flag stays false and a later call tries again.
void VexaFusionDialog::EmbedRenderWidget()
{
    if (!m_ui.frame->layout()) {
        auto* layout = new QGridLayout(m_ui.frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (m_renderWidgetEmbedded || !widget)
        return;
    m_ui.frame->layout()->addWidget(widget);
    widget->show();
    m_renderWidgetEmbedded = true;
}

void VexaFusionDialog::TakeOutRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The widget is detached only while it still sits inside this frame; if another screen has
    // taken it over, it is left alone. The flag is cleared either way, so the next embedding adds
    // it again.
    if (widget && m_ui.frame->layout() && m_ui.frame->isAncestorOf(widget)) {
        m_ui.frame->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_renderWidgetEmbedded = false;
}

// ---- Tool-bar layouts ----

void VexaFusionDialog::ShowReadyBars()
{
    if (m_turntableSearchActive)
        EndTurntableSearch();
    m_cylinder.Stop();
    SetFileExporterMode(3);
    SetNodeVisible(kBarFusionMain, true);
    SetNodeVisible(kSubBarFusion, true);
    SetNodeVisible(kSubBarFusionModes, m_scanKind == kTurntable);
    SetNodeVisible(kSubBarFusionReset, false);
    SetNodeVisible(kSubBarFusionSettings, true);
    SetNodeVisible(kBarFusionCalibrate, false);
    m_ui.cylinderParameter->hide();
    SetHintText(QStringLiteral(" "));
    OnClickDepth();
    if (RenderModes* modes = Modes()) {
        modes->GetSensorViewMode().SetDevice(m_depthDevice);
        modes->SwitchMode(kSensorViewMode);
    }
}

void VexaFusionDialog::ShowScanningBars()
{
    SetNodeVisible(kBarFusionMain, true);
    SetNodeVisible(kSubBarFusion, false);
    SetNodeVisible(kSubBarFusionModes, false);
    SetNodeVisible(kSubBarFusionReset, true);
    SetNodeVisible(kSubBarFusionSettings, false);
    SetNodeVisible(kBarFusionCalibrate, false);
    SetFileExporterMode(0);
    if (RevidovuzClass* form = MainForm())
        if (form->btnReset)
            form->btnReset->setEnabled(false);
}

void VexaFusionDialog::ShowMainMenu()
{
    EnterReady();
}

// Emitting ClickSettings(false) runs OnClickSettings(bool) before this function goes on, so the
// settings buttons are already unchecked when the mesh view comes up.
void VexaFusionDialog::ShowMeshMenu()
{
    SetPhase(kResult);
    ClearOverlay();
    emit ClickSettings(false);
    m_ui.cylinderParameter->hide();
    if (RenderModes* modes = Modes()) {
        modes->GetMeshMode().SetInfoFlag(false);
        modes->SwitchMode(kMeshViewMode);
    }
    if (RevidovuzClass* form = MainForm())
        if (form->btnCalibrate)
            form->btnCalibrate->setEnabled(true);
    ProcessEvents();
    OnResize();
}

// ---- Small handlers ----

void VexaFusionDialog::OnClickExitBtn()
{
    if (m_phase == kReady) {
        emit SignalOpenMainWindow();
        return;
    }
    DeleteFaceProcessor();
    ResetScanState();
    m_countdownTimer.stop();
    EnterReady();
}

void VexaFusionDialog::OnClickSetupFreeModeButton()
{
    m_countdownTimer.stop();
    ResetScanState();
    // Without a ready depth device the run is still reset, but the phase and bars stay as they
    // are.
    if (IsDepthDeviceReady())
        EnterReady();
}

void VexaFusionDialog::OnClickShoes()
{
    LoadPreset(QStringLiteral("Shoes"));
}

void VexaFusionDialog::OnClickHighres()
{
    LoadPreset(QStringLiteral("Highres"));
}

void VexaFusionDialog::OnClickToys()
{
    LoadPreset(QStringLiteral("Toy"));
}

void VexaFusionDialog::OnClickOther()
{
    LoadPreset(QStringLiteral("Other"));
}

void VexaFusionDialog::OnClickResetObjectsParams()
{
    if (m_scanKind != kTurntable)
        return;
    // 250 is in millimetres and equals the 0.25 m that GetTurntableDiameter falls back to; 0 is
    // the middle of the height range of -100 to 100.
    m_ui.scrollDiameter->setValue(250);
    m_ui.scrollHeight->setValue(0);
}

void VexaFusionDialog::OnClickScrollHeight(int) {}

// Camera settings and the depth switch exclude each other: while the settings are checked, both
// depth buttons are disabled. Once unchecked, the depth view is set again from its button, since
// OnClickDepth leaves it alone while the settings frame is visible.
void VexaFusionDialog::OnClickSettings()
{
    RevidovuzClass* form = MainForm();
    if (!form || !form->btnCameraSettingsInFusion) {
        emit ClickCameraSettings();
        return;
    }
    const bool checked = form->btnCameraSettingsInFusion->isChecked();
    SetChecked(form->btnCamera, checked);
    const bool depthEnabled = !checked && form->btnCameraSettingsInFusion->isEnabled();
    for (QToolButton* button : {form->btnDepth, form->btnDepthInFusion})
        if (button)
            button->setEnabled(depthEnabled);
    if (!checked)
        OnClickDepth();
    emit ClickCameraSettings();
}

// Unlike the overload without arguments, this one imposes the given state on the buttons and does
// not reapply the depth view.
void VexaFusionDialog::OnClickSettings(bool isChecked)
{
    if (RevidovuzClass* form = MainForm()) {
        SetChecked(form->btnCameraSettingsInFusion, isChecked);
        SetChecked(form->btnCamera, isChecked);
        const bool depthEnabled =
            !isChecked && form->btnCameraSettingsInFusion && form->btnCameraSettingsInFusion->isEnabled();
        for (QToolButton* button : {form->btnDepth, form->btnDepthInFusion})
            if (button)
                button->setEnabled(depthEnabled);
    }
    emit ClickCameraSettings();
}

// btnDepthInFusion is the source of the state and btnDepth only mirrors it. A missing form or
// button counts as unchecked. The ready layout calls this too, to bring the sensor view in line
// with the button.
bool VexaFusionDialog::OnClickDepth()
{
    RevidovuzClass* form = MainForm();
    const bool depth = form && form->btnDepthInFusion && form->btnDepthInFusion->isChecked();
    if (form)
        SetChecked(form->btnDepth, depth);
    const bool settingsShown = form && form->frame_SettingsDevice && form->frame_SettingsDevice->isVisible();
    if (!settingsShown)
        if (RenderModes* modes = Modes())
            modes->GetSensorViewMode().SetDepthView(depth);
    return depth;
}

void VexaFusionDialog::DevTest() {}

void VexaFusionDialog::SetSensorMode(bool) {}
