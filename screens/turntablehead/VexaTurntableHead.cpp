/*
 * Runs a turntable head scan from page load to hand-over. Open embeds the shared render widget and
 * emits WindowLoaded, which is queued, so PrepareEyeHeadMode readies the eye-head mode after Open
 * has returned. OnClickStart starts m_startTimer, whose ticks count down and then start the
 * fusion; the mode's OnReconstructionComplete leads to SwitchShowMesh, which packs the result with
 * MakeScanSession and opens the mesh result view. m_shown tells the queued start whether the
 * screen is still up, and m_runShown tells StopRun whether the progress plate is raised.
 */
#include "screens/turntablehead/VexaTurntableHead.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "screens/fusion/guidance/ScanGuidance.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QToolButton>

namespace {

constexpr int kStartIntervalMs = 1000;
constexpr int kMeshResultViewMode = 8;
constexpr int kHeadScanType = 1;
constexpr int kHeadResultKind = 3;

void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

bool IsChecked(const QToolButton* button)
{
    return button && button->isChecked();
}

void SetChecked(QToolButton* button, bool checked)
{
    if (button)
        button->setChecked(checked);
}

// Prefix and message are translated apart and then joined; untranslated, a failed start-up reads
// "ERROR: Turntable Head Mode: Initialization failed".
void LogForUser(const QString& text)
{
    LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") + TranslatorError::Tr(text), true);
}

// The fusion still holds a mesh to hand over (texturing failed after the
// mesh was made).
bool HoldsMesh(const std::shared_ptr<OrbLiveFusion>& fusion)
{
    return fusion && fusion->GetMesh()->LiveFaceCount() > 0;
}

} // namespace

VexaTurntableHead::VexaTurntableHead(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_plateScope(MakeProgressPlateScope())
{
    m_ui.setupUi(this, "VexaTurntableHead");
    m_ui.frButtons->hide();
    ConnectSignals();
}

VexaTurntableHead::~VexaTurntableHead()
{
    m_startTimer.stop();
    if (m_eyeHeadMode)
        m_eyeHeadMode->Stop();
    TakeOutRenderWidget();
}

// Null when the dialog has no UI host, so callers check it before they touch a button.
RevidovuzClass* VexaTurntableHead::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

void VexaTurntableHead::ConnectSignals()
{
    // Queued, because preparing the mode can fail and ask for the previous view, which should not
    // happen while Open is still running.
    connect(this, &VexaTurntableHead::WindowLoaded, this, &VexaTurntableHead::OnWindowLoaded, Qt::QueuedConnection);
    connect(this, &VexaTurntableHead::OpenPreviousMode, this, &IModeDialog::SignalOpenPreviousViewMode);
    connect(&m_startTimer, &QTimer::timeout, this, &VexaTurntableHead::OnStartTimerTimeout);
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    if (form->btnBackFromTTHead)
        connect(form->btnBackFromTTHead, &QToolButton::clicked, this, &IModeDialog::SignalOpenPreviousViewMode);
    if (form->btnStartTTHead)
        connect(form->btnStartTTHead, &QToolButton::clicked, this, &VexaTurntableHead::OnClickStart);
    if (form->btnTTHeadCamera)
        connect(form->btnTTHeadCamera, &QToolButton::clicked, this, &VexaTurntableHead::ShowCameraSettings);
    if (form->btnTTHeadDepth)
        connect(form->btnTTHeadDepth, &QToolButton::clicked, this, &VexaTurntableHead::ShowDepth);
}

QWidget* VexaTurntableHead::ViewWidget()
{
    return m_ui.mainWidget;
}

void VexaTurntableHead::Open(SharedTransmittedContainer)
{
    m_ui.frButtons->hide();
    EmbedRenderWidget();
    if (m_scanTypeHandler)
        m_scanTypeHandler(kHeadScanType);
    // OnWindowLoaded gives up unless this is set when the queued signal arrives.
    m_shown = true;
    emit WindowLoaded();
}

void VexaTurntableHead::Close()
{
    // Cleared so that a WindowLoaded still in the queue prepares nothing for a screen already
    // left.
    m_shown = false;
    StopRun();
    TakeOutRenderWidget();
}

void VexaTurntableHead::Hide()
{
    m_shown = false;
    StopRun();
    TakeOutRenderWidget();
}

// Goes on with the mode that Hide stopped instead of preparing a new one. The view follows the
// depth button; a missing button counts as unchecked.
void VexaTurntableHead::Reshow()
{
    m_shown = true;
    m_ui.frButtons->hide();
    EmbedRenderWidget();
    if (!m_eyeHeadMode)
        return;
    m_eyeHeadMode->ShowSensorView();
    m_eyeHeadMode->SetRenderView(IsChecked(MainForm() ? MainForm()->btnTTHeadDepth : nullptr));
}

void VexaTurntableHead::SetEnabledButtons(bool enabled)
{
    if (SharedToolBar bar = GetToolBar())
        bar->SetEnabled(enabled);
}

bool VexaTurntableHead::HoldsSwitch(int)
{
    return false;
}

void VexaTurntableHead::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeDialog::changeEvent(event);
}

void VexaTurntableHead::EmbedRenderWidget()
{
    // A widget takes only one layout, so the frame's is made on the first call and reused.
    if (!m_ui.outputFrame->layout()) {
        auto* layout = new QGridLayout(m_ui.outputFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (m_renderWidgetEmbedded || !widget)
        return;
    // addWidget also makes the page the widget's parent, which is why TakeOutRenderWidget has to
    // free it again.
    m_ui.outputFrame->layout()->addWidget(widget);
    widget->show();
    m_renderWidgetEmbedded = true;
}

void VexaTurntableHead::TakeOutRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Where the widget really sits is tested, not m_renderWidgetEmbedded: if another page has
    // taken it meanwhile, it stays there and only the flag is cleared.
    if (widget && m_ui.outputFrame->layout() && m_ui.outputFrame->isAncestorOf(widget)) {
        m_ui.outputFrame->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_renderWidgetEmbedded = false;
}

// ---- Start-up ----

void VexaTurntableHead::OnWindowLoaded()
{
    // Left again before the event loop came round: a failed camera check
    // would go back from whatever screen is shown now.
    if (!m_shown)
        return;
    if (!PrepareEyeHeadMode())
        return;
    RevidovuzClass* form = MainForm();
    // setChecked emits no clicked signal, so ShowCameraSettings and ShowDepth do not run here and
    // the depth view is set directly below.
    SetChecked(form ? form->btnTTHeadCamera : nullptr, false);
    SetChecked(form ? form->btnTTHeadDepth : nullptr, true);
    m_eyeHeadMode->SetRenderView(true);
}

// Puts a fresh mode in place of any earlier one. False means that start-up failed and the way back
// has already been signalled, so the caller just stops.
bool VexaTurntableHead::PrepareEyeHeadMode()
{
    if (m_eyeHeadMode)
        m_eyeHeadMode->Stop();
    m_eyeHeadMode = std::make_shared<OrbEyeHeadMode>(m_makeFusion);
    ShowSplash();
    if (!m_eyeHeadMode->OnReady()) {
        HideSplash();
        LogForUser(QStringLiteral("Turntable Head Mode: Initialization failed"));
        emit OpenPreviousMode();
        return false;
    }
    // Each call makes a new mode object, so the connection is made anew and no object gets it
    // twice.
    connect(m_eyeHeadMode.get(), &OrbEyeHeadMode::OnReconstructionComplete, this, &VexaTurntableHead::SwitchShowMesh);
    m_eyeHeadMode->ShowSensorView();
    HideSplash();
    return true;
}

// ---- The run ----

void VexaTurntableHead::OnClickStart()
{
    // Pressing Start during a countdown begins it again: the count returns to 3 and start()
    // restarts a running timer.
    m_countdown = kCountdownSeconds;
    m_startTimer.start(kStartIntervalMs);
}

// Runs once a second. From a count of 3, the first tick shows 3 one second after the click, the
// next two show 2 and 1, and the fourth finds 0, clears the text and starts the fusion.
void VexaTurntableHead::OnStartTimerTimeout()
{
    if (m_countdown > 0) {
        // The number is filled in after the lookup, so one translation entry serves every count.
        ShowCountdownText(TranslatorStatus::Tr(QStringLiteral("Scanning starts in %1 seconds")).arg(m_countdown),
                          QColor(255, 255, 255, 255), false);
        --m_countdown;
        return;
    }
    m_startTimer.stop();
    ShowCountdownText(QString(), QColor(255, 255, 255, 255), false);
    ShowProgressPlate(QStringLiteral("#Reconstruction"), QStringLiteral("#Completed").toLower());
    // Set before StartFusion, so that a completion arriving during that call clears the flag last
    // and it does not stay set.
    m_runShown = true;
    if (m_eyeHeadMode)
        m_eyeHeadMode->StartFusion();
    // Only the button's look is reset; with no clicked signal, no new countdown starts.
    if (RevidovuzClass* form = MainForm())
        SetChecked(form->btnStartTTHead, false);
}

// Close and Hide call this without asking whether anything runs, so each step also has to work on
// an idle screen.
void VexaTurntableHead::StopRun()
{
    m_startTimer.stop();
    m_countdown = kCountdownSeconds;
    if (m_eyeHeadMode)
        m_eyeHeadMode->Stop();
    if (VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter())
        overlay->HideText();
    // The plate is hidden here only if the last tick raised it and SwitchShowMesh has not taken it
    // down yet.
    if (m_runShown)
        HideProgressPlate();
    m_runShown = false;
}

// Blank text takes the hint down, which is how the last tick clears the countdown. Other text
// passes through three lookups, each working on the result of the one before.
void VexaTurntableHead::ShowCountdownText(const QString& text, const QColor& colour, bool forceBackground)
{
    VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter();
    if (text.trimmed().isEmpty()) {
        if (overlay)
            overlay->HideText();
        return;
    }
    QString shown = TranslatorMessage::Tr(text);
    shown = QCoreApplication::translate("VexaTurntableHead", shown.toUtf8().constData());
    shown = TranslatorStatus::Tr(shown);
    if (!overlay)
        return;
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    // Without render modes, the choice of a boxed hint is made for mode index 0.
    const int mode = modes ? modes->GetCurrentModeIndex() : 0;
    overlay->SetText({shown, QFont(QStringLiteral("Arial"), 20), colour}, fusionguidance::HintBoxed(mode, forceBackground));
}

// The settings panel suspends the depth view. With depth on, opening the panel disables the depth
// button and turns the render view off; closing it finds the button still checked and turns the
// view on again. With depth off, the view stays off both ways.
void VexaTurntableHead::ShowCameraSettings()
{
    RevidovuzClass* form = MainForm();
    if (!form || !form->btnTTHeadCamera)
        return;
    const bool settings = form->btnTTHeadCamera->isChecked();
    if (form->btnTTHeadDepth)
        form->btnTTHeadDepth->setEnabled(!settings);
    SetShown(form->frame_SettingsDevice, settings);
    if (!m_eyeHeadMode)
        return;
    if (settings && m_eyeHeadMode->GetRenderView())
        m_eyeHeadMode->SetRenderView(false);
    else if (!settings && IsChecked(form->btnTTHeadDepth) && !m_eyeHeadMode->GetRenderView())
        m_eyeHeadMode->SetRenderView(true);
}

void VexaTurntableHead::ShowDepth()
{
    RevidovuzClass* form = MainForm();
    if (m_eyeHeadMode)
        m_eyeHeadMode->SetRenderView(IsChecked(form ? form->btnTTHeadDepth : nullptr));
}

// A run that failed with 0 live faces, or whose fusion is gone, ends in a message box on this
// screen; one that failed with 12000 faces goes on to the result view like a success.
void VexaTurntableHead::SwitchShowMesh(bool success)
{
    HideProgressPlate();
    // Cleared together with the plate, so that the StopRun on leaving does not hide it a second
    // time.
    m_runShown = false;
    const std::shared_ptr<OrbLiveFusion> fusion = m_eyeHeadMode ? m_eyeHeadMode->GetFusion().lock() : nullptr;
    if (!success && !HoldsMesh(fusion)) {
        // Nothing was made that the mesh result screen could show.
        VexaMessageBox box(QStringLiteral("Export Model"), QStringLiteral("#OrbFusionMeshErrorNoData"));
        ExecMessageBox(&box);
        return;
    }
    // The kind is passed on first, so it is known by the time the result view opens.
    if (m_resultKindHandler)
        m_resultKindHandler(kHeadResultKind);
    emit SignalOpenSession(ViewType(kMeshResultViewMode), MakeScanSession());
}

// Fills the session with what is at hand: without a preset the parameters are not set, and without
// a live fusion the session's fusion is not set.
SharedTransmittedContainer VexaTurntableHead::MakeScanSession()
{
    auto handler = std::make_shared<orbsession::ScanSessionHandler>();
    handler->CreateSession();
    if (std::shared_ptr<orbsession::OrbScanSession> session = handler->GetSession()) {
        orbsession::ScanData& data = session->GetScanData();
        const std::shared_ptr<const Preset> preset = m_eyeHeadMode ? m_eyeHeadMode->GetPreset() : nullptr;
        if (preset) {
            data.parameters = std::make_unique<ScanSettings>(ScanSettings::WithGeneralSettings(*preset));
            // In metres, as the cut screen last saved it; a 20 mm cut is 0.02, and 0 means that
            // none has been saved.
            data.parameters->CutHeight = SavedTurntableCutShift();
        }
        // The mode gives out only a weak reference; storing the locked pointer lets the session
        // keep the fusion alive once the mode lets go.
        if (std::shared_ptr<OrbLiveFusion> fusion = m_eyeHeadMode ? m_eyeHeadMode->GetFusion().lock() : nullptr)
            data.fusion = fusion;
        // Comes last, when the parameters and the fusion are already in the session.
        session->CaptureHandOverPreview();
    }
    return std::make_shared<mode::TransmittedSessionContainer>(handler);
}
