/*
 * Drives the multi-device capture screen from opening to teardown. OpenWithPreset creates a booth
 * mode behind the visitor sign-in, builds the view switcher, embeds the shared render widget,
 * registers the network listener and starts a short timer, whose slot then opens the devices. View
 * changes go through SetView, which for the live view also binds the devices to the renderer
 * again. Hide and Reshow only lend the render widget out and pause the booth, while Close and the
 * destructor drop the switcher and the booth, so the other methods check these pointers before
 * using them.
 */
#include "screens/multifusion/VexaMultiFusionDialog.h"

#include "screens/multifusion/MFNetworkListener.h"
#include "screens/multifusion/VisitorSignInCapture.h"
#include "screens/multifusion/views/MFViewSwitcher.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "recorder/RecScene.h"
#include "render/core/IRenderWidget.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/dialogs/ShowLogoInLabel.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int kStartTimerMs = 200;
constexpr int kSubBarMultiFusionMain = 18;

// Qt owns the screen's children; the shared pointers only lend them.
template <class W>
std::shared_ptr<W> Lent(W* widget)
{
    // The empty deleter keeps the last shared pointer from deleting a widget that its Qt parent
    // deletes too. It also means a copy does not keep the widget alive, so none may be used after
    // the screen is gone.
    return std::shared_ptr<W>(widget, [](W*) {});
}

} // namespace

// Booth, switcher and preset stay empty until OpenWithPreset. The scene is made once here and goes
// into every session this screen hands over.
VexaMultiFusionDialog::VexaMultiFusionDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_self(std::make_shared<VexaMultiFusionDialog*>(this))
    , m_scene(std::make_shared<RecScene>())
    , m_plateScope(MakeProgressPlateScope())
{
    qRegisterMetaType<OrbFusionNetworkStatus>("OrbFusionNetworkStatus");
    m_ui.setupUi(this);
    CreateCountdownAndStatus();
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnStartMF)
            connect(form->btnStartMF, &QToolButton::clicked, this, &VexaMultiFusionDialog::OnClickStart);
        if (form->btnBackFromMF)
            connect(form->btnBackFromMF, &QToolButton::clicked, this, &VexaMultiFusionDialog::OnClickExit);
    }
    connect(&m_startTimer, &QTimer::timeout, this, &VexaMultiFusionDialog::OnStartTimer);
}

VexaMultiFusionDialog::~VexaMultiFusionDialog()
{
    // The listener finds no screen from here on.
    m_self.reset();
    // A pending tick would otherwise open the devices for a screen that is being taken down.
    m_startTimer.stop();
    TakeOutRenderWidget();
    DetachNetworkListener();
    m_switcher.reset();
    m_booth.reset();
}

RevidovuzClass* VexaMultiFusionDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

QWidget* VexaMultiFusionDialog::ViewWidget()
{
    return m_ui.fusionWidget;
}

int VexaMultiFusionDialog::GetViewKind() const
{
    return m_switcher ? m_switcher->GetView() : 0;
}

// Needs setupUi to have run, since it adds to mainLayout, and has to precede BuildViews, which
// passes both widgets to the switcher. They start hidden.
void VexaMultiFusionDialog::CreateCountdownAndStatus()
{
    m_countdown = Lent(new QLCDNumber(this));
    m_countdown->setObjectName(QStringLiteral("countdownDisplay"));
    m_statusLabel = Lent(new QLabel(QString(), this));
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_ui.mainLayout->addWidget(m_countdown.get());
    m_ui.mainLayout->addWidget(m_statusLabel.get());
    m_countdown->hide();
    m_statusLabel->hide();
    m_ui.mainLayout->setContentsMargins(10, 0, 0, 0);
    m_ui.mainLayout->setSpacing(5);
}

void VexaMultiFusionDialog::EmbedRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (!widget)
        return;
    // The flag keeps repeated calls, such as one from each device restart, from adding the widget
    // to the layout again. Only TakeOutRenderWidget clears it.
    if (!m_embedded)
        m_ui.mainLayout->addWidget(widget);
    m_embedded = true;
}

void VexaMultiFusionDialog::TakeOutRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The widget is shared with the rest of the program, so it is removed only while it still sits
    // inside this screen's frame. If it has been moved elsewhere, only the flag is cleared.
    if (m_embedded && widget && m_ui.frame->isAncestorOf(widget)) {
        m_ui.mainLayout->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_embedded = false;
}

// For the live view the renderer is prepared first and the switcher follows; for other kinds only
// the switcher acts. Asking for the live view while it is already shown is meaningful, because it
// binds the current devices again.
void VexaMultiFusionDialog::SetView(int kind)
{
    if (kind == multifusion::kLiveView) {
        RenderSystem& render = RenderSystem::Instance();
        if (DeviceUpdater* updater = render.GetDeviceUpdater()) {
            // Reset comes before the loop, so the updater ends up with the devices registered now
            // and keeps none from an earlier binding.
            updater->Reset();
            RecDeviceManager& devices = RecDeviceManager::Instance();
            for (int i = 0; i < devices.GetDeviceCount(); ++i)
                updater->SetDevice(devices.GetDeviceShared(i));
        }
        if (RenderModes* modes = render.GetRenderModes()) {
            modes->GetColorCameraMode().ClearDevice();
            // Runs after the updater has received its devices and before the mode is switched, so
            // the multi-sensor mode starts with views built for the current set.
            modes->GetMultiSensorViewMode().BuildDeviceViews();
            modes->SwitchMode(MultiSensorViewKind);
        }
        if (VexaRender::OverlayPainter* overlay = render.GetOverlayPainter())
            overlay->Clear();
    }
    if (m_switcher)
        m_switcher->SetView(kind);
    emit SignalResize();
}

// Called on each successful open, replacing any earlier switcher. The start button is passed as
// null when the main window has no form.
void VexaMultiFusionDialog::BuildViews()
{
    multifusion::ViewElementsBuilder builder;
    RevidovuzClass* form = MainForm();
    builder.SetCountdownDisplay(m_countdown)
        .SetStatusLabel(m_statusLabel)
        .SetStartButton(form ? form->btnStartMF : nullptr)
        .SetButtonPanel(GetRightToolBar())
        .SetTitlePanel(m_ui.frameIcon);
    m_switcher = std::make_unique<multifusion::MFViewSwitcher>(builder.Build());
}

// Opening precedes starting, and the render widget is embedded even if it was taken out meanwhile.
// OnResize then refreshes the logo, the status font and the focus.
void VexaMultiFusionDialog::OpenAndStartDevices()
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.OpenAllDevices();
    devices.StartDevices(1);
    devices.StartDevices(4);
    EmbedRenderWidget();
    OnResize();
}

void VexaMultiFusionDialog::AttachNetworkListener()
{
    // Dropping the old listener first keeps the screen from being registered twice when this runs
    // again, as it does after a network restart.
    DetachNetworkListener();
    m_networkListener = std::make_shared<multifusion::MFNetworkListener>(m_self);
    {
        // The inner scope ends the guard before the booth attaches its own listener again.
        ConnectionLockGuard guard;
        if (Connection* connection = guard.Get())
            connection->AddNetworkListener(m_networkListener);
    }
    if (m_booth)
        m_booth->ReattachNetworkListener();
}

void VexaMultiFusionDialog::DetachNetworkListener()
{
    // Makes a second call harmless, which matters because Close and the destructor both come here.
    // Without a connection the listener is simply released.
    if (!m_networkListener)
        return;
    {
        ConnectionLockGuard guard;
        if (Connection* connection = guard.Get())
            connection->RemoveNetworkListener(m_networkListener);
    }
    m_networkListener.reset();
}

// ---- Mode-dialog operations ----

void VexaMultiFusionDialog::Open(SharedTransmittedContainer data)
{
    (void)data;
}

// A missing booth or a failed Init returns before the views, the listener and the start timer are
// set up. The preset is stored only after Init succeeds.
void VexaMultiFusionDialog::OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data)
{
    (void)data;
    m_booth = multifusion::WithVisitorSignIn(m_makeBooth ? m_makeBooth() : multifusion::CreateBoothMode(),
                                             m_ui.fusionWidget);
    if (!m_booth)
        return;
    // Connected before Init, so a signal raised while Init runs already reaches the screen's
    // slots.
    m_booth->ConnectSignals(this);
    if (!m_booth->Init(preset)) {
        LogHub::Log(QStringLiteral("Can't initialize multi fusion network"), false);
        return;
    }
    m_preset = preset;
    BuildViews();
    if (RevidovuzClass* form = MainForm()) {
        if (form->spinHeightMF && m_preset)
            form->spinHeightMF->setValue(m_preset->InitialHeight);
        // The preset holds milliseconds and the spin box whole seconds: 15000 becomes 15, and
        // 15500 becomes 15 as well.
        if (form->spinRecordTimeMF && m_preset)
            form->spinRecordTimeMF->setValue(m_preset->FusionTime / 1000);
    }
    EmbedRenderWidget();
    AttachNetworkListener();
    SetView(multifusion::kLiveView);
    // Lets the open finish before the devices are opened. The live view set just above is set
    // again by OnStartTimer, once the devices are running.
    m_startTimer.start(kStartTimerMs);
}

// Stops the timer first so that no late tick reopens devices. Every step tolerates having nothing
// to undo, so the destructor can repeat them; the preset is kept.
void VexaMultiFusionDialog::Close()
{
    m_startTimer.stop();
    TakeOutRenderWidget();
    DetachNetworkListener();
    m_switcher.reset();
    m_booth.reset();
}

// The counterpart of Hide: takes the render widget back and lets the booth hear its fusion again
// through Activate. The devices are not reopened here.
void VexaMultiFusionDialog::Reshow()
{
    SetView(multifusion::kLiveView);
    EmbedRenderWidget();
    if (m_booth)
        m_booth->Activate();
}

void VexaMultiFusionDialog::Hide()
{
    // The switcher and the network listener stay in place while hidden; only the render widget and
    // the booth's fusion listener are given up.
    TakeOutRenderWidget();
    if (m_booth)
        m_booth->Deactivate();
}

void VexaMultiFusionDialog::ShowLogo()
{
    ShowLogoInLabel(m_ui.labelIcon, m_ui.frameIcon, Settings::Sizes().LogoSize);
}

void VexaMultiFusionDialog::OnResize()
{
    if (m_ui.frameIcon->isVisible())
        ShowLogo();
    // The status text is eight times the normal size, so a NormalTextPx of 14 gives 112px.
    if (m_statusLabel)
        m_statusLabel->setStyleSheet(
            QStringLiteral("font: bold; font-size: %1px;").arg(Settings::Sizes().NormalTextPx * 8));
    m_ui.frame->setFocus(Qt::OtherFocusReason);
}

void VexaMultiFusionDialog::SetEnabledButtons(bool enabled)
{
    // Only the timer and downloading views react. In the others the call changes nothing.
    const int kind = GetViewKind();
    if (kind != multifusion::kTimerView && kind != multifusion::kDownloadingView)
        return;
    // The plate of a running capture disables the main window's bars; Back
    // stays usable, only Start follows.
    if (RevidovuzClass* form = MainForm())
        if (form->leftScroll)
            form->leftScroll->setEnabled(true);
    if (SharedToolBar tree = GetToolBar())
        if (std::shared_ptr<IVexaToolBar> node = tree->FindChild(kSubBarMultiFusionMain))
            node->SetEnabled(enabled);
}

// Uses the height now in the spin box, or 0 when the form or the box is missing.
void VexaMultiFusionDialog::RunClipFusionTest()
{
    RevidovuzClass* form = MainForm();
    if (m_booth)
        m_booth->ProcessClips(this, form && form->spinHeightMF ? float(form->spinHeightMF->value()) : 0.0f);
}

void VexaMultiFusionDialog::Retranslate()
{
    m_ui.retranslateUi(this);
    if (m_ui.frameIcon->isVisible())
        ShowLogo();
}

void VexaMultiFusionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    IModeDialog::changeEvent(event);
}

// ---- Devices ----

void VexaMultiFusionDialog::OnStartTimer()
{
    // The timer repeats by default, so this stop is what makes the device start happen once per
    // open.
    m_startTimer.stop();
    OpenAndStartDevices();
    SetView(multifusion::kLiveView);
}

// Outside the live view the devices are restarted but not bound to the renderer here; the next
// SetView to the live view does that.
void VexaMultiFusionDialog::RestartDevices()
{
    OpenAndStartDevices();
    if (GetViewKind() == multifusion::kLiveView) {
        // Rebinds the reopened devices: the switcher keeps the view itself.
        SetView(multifusion::kLiveView);
    }
}
