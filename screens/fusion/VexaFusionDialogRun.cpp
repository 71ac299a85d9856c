/*
 * Runs a scan from the start button to the finished mesh. OnClickStartButton begins a countdown,
 * and UpdateStartTimer ends it either in the diameter set-up or in StartScanning, which builds the
 * fusion with its listener and grabber. After that the fusion's events drive the flow: the
 * listener passes them on by signal, and OnUpdateOrbFusionStatus leads through meshing and
 * texturing to a session that is handed over. m_fusion, m_listener and m_grabber form one group
 * that ReleaseFusion takes down in a fixed order.
 */
#include "screens/fusion/FusionDialogListener.h"
#include "screens/fusion/VexaFusionDialog.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Mesh/Fusion/Finishing/TextureFinishingParams.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/LiveFusion/OrbFaceProcessor.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Mesh/LiveFusion/SectorGrabber.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QToolButton>

#include <cmath>

namespace {

// About 30 ticks a second while scanning.
constexpr int kRunTimerMs = 33;
// One tick a second, so m_countdown counts in seconds.
constexpr int kCountdownTimerMs = 1000;
constexpr int kFaceVolumeMode = 4;
// A render mode index for SwitchMode. kMeshResultViewMode has the same number but is a ViewType,
// so the two cannot stand in for each other.
constexpr int kFusionMode = 8;
constexpr int kFusionWithArrowsMode = 9;
constexpr int kCanonCamera = 2;
// The cylinder mode that ShowTurntableSetup sets; UpdateStartTimer uses it to tell a turntable
// search from a normal countdown.
constexpr int kDetectionMode = 2;
constexpr int kMeshResultViewMode = 8;
constexpr double kPi = 3.14159265358979323846;

RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

void ShowBox(const QString& title, const QString& text)
{
    VexaMessageBox box(title, text);
    ExecMessageBox(&box);
}

// The fusion's mesh for the mesh view; none without a render manager, which
// could not draw it.
std::shared_ptr<VexaRender::MeshRenderResources> FusionMeshResources(const OrbFusion* fusion, const Preset* preset)
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    if (!manager || !fusion)
        return nullptr;
    auto resources = std::make_shared<VexaRender::MeshRenderResources>(manager);
    // Without a preset the resize factor passed on is 0.
    resources->LoadFusion(fusion, preset ? preset->ResizeTextureFactorAtRender : 0);
    return resources;
}

void ShowProcessingPlate()
{
    ShowProgressPlate(QStringLiteral("#Processing"), QStringLiteral("#Completed").toLower());
}

} // namespace

void VexaFusionDialog::OrbFusionDialogListener::OnFusionEvent(int code)
{
    // The listener holds a weak handle to a pointer to the dialog. Either an expired handle or a
    // null pointer means there is no dialog to tell, and the event is dropped before any work is
    // done.
    std::shared_ptr<VexaFusionDialog*> screen = m_screen.lock();
    if (!screen || !*screen)
        return;
    // The snapshot and the texture finishing below run before the signal is emitted, so the dialog
    // hears of a mesh after this work on it has been done.
    if (code == MeshCreated && m_fusion)
        m_fusion->SaveRawSnapshot();
    // m_settings is null when the scan started without a preset, since MakeScanSettings then
    // returns null; the finishing step is skipped but the event still goes out.
    if (code == TexturingDone && m_fusion && m_settings)
        m_fusion->FinishTexturedMesh({m_settings->GetPreset(), m_settings->CutHeight});
    emit (*screen)->OnSignalUpdateFusionStatus(static_cast<OrbFusionStatus>(code));
}

bool VexaFusionDialog::IsDepthDeviceReady() const
{
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    return depth && depth->IsOpened() && depth->IsListening();
}

void VexaFusionDialog::ClearRunCounters()
{
    // Clears what one run leaves behind, without touching the fusion or the timers, so it can be
    // called both before a start and during a reset.
    m_guidance.Clear();
    m_wrongDirectionShown = false;
    m_trackingLost = false;
    if (VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter()) {
        overlay->HideText();
        overlay->HideCornerText();
    }
    m_overlayHint.clear();
    m_cornerText.clear();
}

void VexaFusionDialog::DeleteFaceProcessor()
{
    // The processor is detached from the device before it is destroyed, so the device is not left
    // attached to a deleted object.
    if (m_faceProcessor)
        m_faceProcessor->DetachDevice();
    m_faceProcessor.reset();
}

void VexaFusionDialog::OnClickStartButton()
{
    ClearRunCounters();
    SetHintText(QStringLiteral(" "));
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    if (!depth)
        return;
    emit ClickSettings(false);
    RevidovuzClass* form = MainForm();
    // A turntable that still needs calibration is sent to the set-up instead of a scan. The same
    // countdown timer runs there, and the detection mode makes UpdateStartTimer finish in the
    // diameter set-up.
    if (m_scanKind == kTurntable && m_needsTurntableCalibration) {
        ShowBox(QStringLiteral("Turntable Scan"), QStringLiteral("tutorial_remove_object"));
        EnterTurntableSetup();
        m_countdown = 5;
        m_countdownTimer.start(kCountdownTimerMs);
        return;
    }
    if (m_scanKind == kTurntable) {
        if (form && form->btnCalibrate)
            form->btnCalibrate->setEnabled(true);
        ShowBox(QStringLiteral("Turntable Scan"), QStringLiteral("tutorial_put_object"));
    } else {
        ShowMainMenu();
    }
    SetPhase(kCountdown);
    ClearOverlay();
    ShowScanningBars();
    ProcessEvents();
    OnResize();
    // The countdown is shown on the depth view, so the sensor view is switched over if it shows
    // something else.
    if (RenderModes* modes = Modes())
        if (!modes->GetSensorViewMode().IsDepthView())
            modes->GetSensorViewMode().SetDepthView(true);
    if (m_scanKind == kHandHeld && m_preset) {
        // A processor left from an earlier countdown is detached and removed before a new one is
        // attached to the device.
        DeleteFaceProcessor();
        m_faceHoldReached = false;
        FaceSelectVolumeMode* faceMode = Modes() ? &Modes()->GetFaceSelectVolumeMode() : nullptr;
        m_faceProcessor = std::make_unique<OrbFaceProcessor>(m_preset.get(), faceMode);
        m_faceProcessor->AttachDevice(depth.get());
        const float nearDistance = m_preset->StartSelectionDist;
        // The box depth is a length, not an end position: with a start distance of 0.5 and an end
        // distance of 2.0, the third argument is 1.5 and the last one 0.5.
        m_faceProcessor->SetVolumeBox(10, 10, m_preset->EndSelectionDist - nearDistance, nearDistance);
        if (m_preset->ObjectName == QLatin1String("Object")) {
            RecFrame* colour = depth->GetColorFrame();
            const int w = colour ? GetResolutionX(colour->Info()) : 0;
            const int h = colour ? GetResolutionY(colour->Info()) : 0;
            // The rectangle covers the middle 70 percent of the width and 95 percent of the
            // height. For a 640 by 480 frame it runs from (96, 12) to (544, 468); without a colour
            // frame all four values are 0.
            m_faceProcessor->SetObjectRect(1, float(w / 2 - 0.35 * w), float(0.025 * h), float(0.35 * w + w / 2),
                                           float(h - 0.025 * h));
        }
        if (faceMode) {
            faceMode->SetDevice(m_depthDevice);
            faceMode->SetFaceFrameRed();
            Modes()->SwitchMode(kFaceVolumeMode);
        }
    }
    // One more than the preset asks for, because UpdateStartTimer subtracts before it shows the
    // number. With ScanningCountdown 3 the count starts at 4, the ticks show 3, 2 and 1, and the
    // fourth tick starts the scan.
    m_countdown = (m_preset ? m_preset->ScanningCountdown : 0) + 1;
    m_countdownTimer.start(kCountdownTimerMs);
}

void VexaFusionDialog::UpdateStartTimer()
{
    // The frame turns red at the start of each tick; for a "Free" preset it becomes green again
    // further down once the face gate lets the countdown go on.
    if (RenderModes* modes = Modes())
        modes->GetFaceSelectVolumeMode().SetFaceFrameRed();
    if (m_preset && m_preset->Kind == QLatin1String("Free")) {
        if (!m_faceProcessor)
            return;
        const fusionguidance::FaceGateStep step = fusionguidance::FaceGate(m_faceHoldReached, m_faceProcessor->GetStatus());
        if (!step.text.isEmpty())
            ShowOverlayHint(step.text, fusionguidance::White(), false);
        // The extra one is used up by the subtraction in this tick or a later one, so the
        // restarted count shows the full ScanningCountdown first.
        if (step.restartCountdown)
            m_countdown = m_preset->ScanningCountdown + 1;
        // Returning before the subtraction makes the count stand still while the gate is closed.
        if (!step.countdownGoesOn)
            return;
        if (RenderModes* modes = Modes())
            modes->GetFaceSelectVolumeMode().SetFaceFrameGreen();
    }
    --m_countdown;
    const bool detecting = m_cylinder.GetMode() == kDetectionMode;
    if (m_countdown > 0) {
        LogHub::Log(QString::asprintf("%i", m_countdown), false);
        QString text;
        if (detecting && m_cylinder.IsDetected()) {
            text = QStringLiteral("Starting calibration in %1 seconds");
        } else if (detecting) {
            text = QStringLiteral("Searching for turntable...");
            // Undoes the subtraction above, so the count waits until a turntable is detected. From
            // 5 it goes to 4 and back to 5 on each tick; after detection the user sees 4, 3, 2, 1.
            ++m_countdown;
        } else {
            text = QStringLiteral("Scanning starts in %1 seconds");
        }
        // The sentence is translated with %1 still in it and the number is filled in afterwards,
        // so one translation entry serves every count.
        ShowOverlayHint(TranslatorStatus::Tr(text).arg(m_countdown), fusionguidance::White(), false);
        return;
    }
    ShowOverlayHint(QString(), fusionguidance::White(), false);
    // Stopped before either way on, as another tick would take the count below zero and come
    // through here again.
    m_countdownTimer.stop();
    if (detecting) {
        // If the device is not ready the phase stays as it is and the countdown remains stopped.
        if (IsDepthDeviceReady()) {
            SetPhase(kDiameterSetup);
            ClearOverlay();
            ShowDiameterSetup();
            ProcessEvents();
            OnResize();
        }
        return;
    }
    StartScanning();
}

std::unique_ptr<ScanSettings> VexaFusionDialog::MakeScanSettings() const
{
    // Callers must expect null, which is the result without a preset. Each call builds a separate
    // object, so the listener and the session do not share one, and the cut height is read at the
    // time of the call.
    if (!m_preset)
        return nullptr;
    auto settings = std::make_unique<ScanSettings>(ScanSettings::WithGeneralSettings(*m_preset));
    settings->RetexturePending = false;
    settings->CutHeight = SavedTurntableCutShift();
    return settings;
}

void VexaFusionDialog::StartScanning()
{
    std::shared_ptr<IRecDevice> depth = DepthDevice();
    if (!depth)
        return;
    SetPhase(kScanning);
    ClearOverlay();
    RevidovuzClass* form = MainForm();
    if (form && form->btnReset)
        form->btnReset->setEnabled(true);
    ProcessEvents();
    OnResize();
    // The previous fusion, its listener and its grabber go before new ones are made, since the
    // members are about to be overwritten.
    ReleaseFusion();
    m_wrongDirectionShown = false;
    // Lifts the muting set by ResetScanState; from here on statuses are acted on again.
    m_eventsMuted = false;
    m_trackingLost = false;

    // m_makeFusion is an optional factory. If it is not set or returns null, a plain OrbLiveFusion
    // is used, so m_fusion is set from here on.
    m_fusion = m_makeFusion ? m_makeFusion() : nullptr;
    if (!m_fusion)
        m_fusion = std::make_shared<OrbLiveFusion>();
    // The listener keeps a raw pointer to the fusion and owns its own settings. It is added before
    // Initialize, so events raised during the set-up find it in place.
    m_listener = std::make_unique<OrbFusionDialogListener>(m_self, m_fusion.get(), MakeScanSettings());
    m_fusion->AddListener(m_listener.get());
    m_fusion->SetPreset(m_preset);
    m_fusion->Initialize();
    m_grabber = std::make_unique<SectorGrabber>(m_fusion.get(), m_preset.get());
    const bool external = form && form->btnExternalCamera && form->btnExternalCamera->isChecked();
    // Needs both the checked button and a colour device; the button alone does not turn texturing
    // on.
    m_fusion->SetTexturingOption(external && ColorDevice() != nullptr);
    m_fusion->SetDevice(m_depthDevice);
    m_fusion->SetColorDevice(ColorDevice());
    m_fusion->Prepare();
    // The volume is placed before Start: from the current depth frame for a turntable, or from the
    // box the face processor found for a hand-held scan. Without a frame or a processor it stays
    // as the fusion set it.
    if (m_scanKind == kTurntable) {
        if (RecFrame* frame = depth->GetDepthFrame())
            m_fusion->FitVolumeToDepth(*frame);
    } else {
        if (m_faceProcessor) {
            m_fusion->SetVolumeBox(m_faceProcessor->GetBoxMin(), m_faceProcessor->GetBoxMax());
            // The processor has given its box and is no longer needed, so it lets go of the depth
            // device before the fusion starts.
            DeleteFaceProcessor();
        }
        // Read after SetVolumeBox so that the centre belongs to the final volume: a size of 2, 2,
        // 1 gives the centre 1, 1, 0.5.
        const vmesh::Float3& size = m_fusion->GetVolumeSize();
        const std::array<float, 3> centre{size[0] / 2, size[1] / 2, size[2] / 2};
        if (m_preset && m_preset->ObjectName == QLatin1String("FullBody"))
            m_grabber->SetupLevels(centre, m_preset->FullBodyHeight, 2);
        else
            m_grabber->Setup(centre);
    }
    m_fusion->Start();
    // ReleaseFusion and StopScanning both remove the arrow task again.
    if (m_scanKind == kHandHeld)
        AddArrowTask();
    if (FusionUpdater* updater = RenderSystem::Instance().GetFusionUpdater()) {
        updater->Start(m_fusion);
        updater->SetOrbit(false);
    }
    if (RenderModes* modes = Modes())
        modes->SwitchMode(m_scanKind == kHandHeld ? kFusionWithArrowsMode : kFusionMode);
    m_runTimer.start(kRunTimerMs);
    if (m_scanKind == kTurntable) {
        // The bar is drawn at 0 percent while its view is hidden; ApplyTurntableActions shows the
        // view when the guidance asks for it.
        if (IsManualTurntable()) {
            m_guidance.ClearMarks();
            if (m_graphicsScene)
                m_graphicsScene->clear();
            if (m_graphicsView)
                m_graphicsView->hide();
            DrawTurntableProgress(0);
        }
        m_guidance.SetBarMoving(true);
    }
}

void VexaFusionDialog::StopScanning()
{
    // The fusion is stopped but not released, because meshing, texturing and the hand-over still
    // read from it.
    m_runTimer.stop();
    m_guidance.SetBarMoving(false);
    RemoveArrowTask();
    // The updater is given an empty fusion in place of the scan's, so it stops following the one
    // that is being stopped.
    if (FusionUpdater* updater = RenderSystem::Instance().GetFusionUpdater())
        updater->Start(std::make_shared<OrbLiveFusion>());
    if (m_fusion)
        m_fusion->Stop();
}

void VexaFusionDialog::StopScanningFromConsole()
{
    StopScanning();
    // The grabber keeps no separate hold and finish flags to clear: its
    // state starts over.
    if (m_grabber)
        m_grabber->ClearState();
}

void VexaFusionDialog::OnClickPauseButton()
{
    RevidovuzClass* form = MainForm();
    // Copies the button's checked state, whereas ChangePauseIntegration flips the tracker's own
    // state and leaves the button alone.
    if (m_fusion && m_fusion->GetTracker() && form && form->btnPause)
        m_fusion->GetTracker()->SetIntegrationPaused(form->btnPause->isChecked());
}

void VexaFusionDialog::OnClickPauseIntegration()
{
    OnClickPauseButton();
}

void VexaFusionDialog::ChangePauseIntegration()
{
    if (m_fusion && m_fusion->GetTracker())
        m_fusion->GetTracker()->SetIntegrationPaused(!m_fusion->GetTracker()->IsIntegrationPaused());
}

void VexaFusionDialog::OnClickMakeShotButton()
{
    if (m_fusion)
        m_fusion->MakeShot();
}

void VexaFusionDialog::OnClickStopButton()
{
    StopScanning();
}

void VexaFusionDialog::OnClickResetButton()
{
    ClearRunCounters();
    m_guidance.SetBarMoving(true);
    if (!m_fusion)
        return;
    // A turntable scan is reset in place: the same fusion, listener and grabber stay, and just the
    // volume, the grab state and the marks start over. A hand-held scan is torn down instead and
    // goes through the countdown again.
    if (m_scanKind == kTurntable) {
        if (std::shared_ptr<IRecDevice> depth = DepthDevice())
            if (RecFrame* frame = depth->GetDepthFrame())
                m_fusion->FitVolumeToDepth(*frame);
        m_fusion->ResetManualGrabState();
        m_guidance.ClearMarks();
        if (m_graphicsScene)
            m_graphicsScene->clear();
        if (m_graphicsView)
            m_graphicsView->hide();
        m_fusion->Reset(false);
        return;
    }
    ResetScanState();
    OnClickStartButton();
}

void VexaFusionDialog::ResetScanState()
{
    // Muted before anything is taken down, so a status that arrives in the meantime cannot
    // continue the abandoned scan. The muting lasts until StartScanning.
    m_eventsMuted = true;
    m_wrongDirectionShown = false;
    m_trackingLost = false;
    m_runTimer.stop();
    m_guidance.SetBarMoving(false);
    ReleaseFusion();
    m_guidance.Clear();
    if (m_graphicsScene)
        m_graphicsScene->clear();
    if (m_graphicsView)
        m_graphicsView->hide();
    if (VexaRender::OverlayPainter* overlay = RenderSystem::Instance().GetOverlayPainter()) {
        overlay->HideText();
        overlay->HideCornerText();
    }
    m_overlayHint.clear();
    m_cornerText.clear();
}

void VexaFusionDialog::ReleaseFusion()
{
    // The order matters: the listener and the grabber hold raw pointers to the fusion, so both go
    // before m_fusion is reset. That last step gives up this dialog's share, and other owners can
    // keep the fusion alive. With nothing set, the calls do no harm to the members.
    RemoveArrowTask();
    if (m_fusion && m_listener)
        m_fusion->RemoveListener(m_listener.get());
    // RemoveListener has waited for a call under way: nothing reaches the
    // listener any more.
    m_listener.reset();
    m_grabber.reset();
    m_fusion.reset();
}

void VexaFusionDialog::ReleaseScan()
{
    m_ui.fusionWidget->hide();
    if (RevidovuzClass* form = MainForm())
        if (form->barFusion)
            form->barFusion->hide();
    // Makes UpdateTimer return at once, so a tick that still arrives does no work on the released
    // scan.
    m_inactive = true;
    m_countdownTimer.stop();
    ReleaseFusion();
    DeleteFaceProcessor();
    m_depthDevice.reset();
    m_colorDevice.reset();
    DeleteShortcuts();
    m_needsTurntableCalibration = false;
}

void VexaFusionDialog::OnUpdateOrbFusionStatus(OrbFusionStatus status)
{
    // The usual path is ProcessingDone, MeshCreated, then TexturingDone or TexturingFailed, where
    // most steps start the work that reports the next status. A muted status changes nothing at
    // all.
    if (m_eventsMuted)
        return;
    // Any status that gets through ends the previous warning; the cases below set a new one where
    // needed.
    m_wrongDirectionShown = false;
    ShowOverlayHint(QString(), fusionguidance::White(), false);
    switch (static_cast<int>(status)) {
    case TrackingLost:
        // Keeps UpdateTimer from giving hand-held hints until TrackingAcquired or a reset.
        m_trackingLost = true;
        ShowOverlayHint(QStringLiteral("Tracking Lost. Please press Reset button."), fusionguidance::Red(), false);
        break;
    case TrackingAcquired:
        m_trackingLost = false;
        break;
    case ProcessingDone:
        // The ticks end before meshing begins, so they cannot write hints or redraw the bar over
        // the processing plate.
        m_runTimer.stop();
        if (m_graphicsView)
            m_graphicsView->hide();
        ShowCornerText(QString());
        ShowProcessingPlate();
        if (m_scanKind == kTurntable)
            m_guidance.SetBarMoving(false);
        if (m_fusion)
            m_fusion->CreateMeshAsync(true);
        break;
    case MeshFailed:
        ShowBox(QStringLiteral("Export Model"), QStringLiteral("#OrbFusionMeshErrorNoData"));
        OnClickExitBtn();
        HideProgressPlate();
        break;
    case MeshCreated:
        OnMeshCreated();
        break;
    case TexturingFailed:
        OnTexturingFinished(false);
        break;
    case TexturingDone:
        OnTexturingFinished(true);
        break;
    case WrongRotationDirection:
        if (m_scanKind != kTurntable)
            break;
        {
            const double degrees =
                m_fusion && m_fusion->GetTracker() ? m_fusion->GetTracker()->GetTotalRotation() * 180.0 / kPi : 0.0;
            // A manual turntable that has gone beyond two full turns is asked to move back. A
            // rotation of -13 radians is about -745 degrees and counts as beyond; 12 radians is
            // about 688 and does not.
            ShowOverlayHint(m_manualTurntable && std::fabs(degrees) > 720.0
                                ? QStringLiteral("MOVE BACK")
                                : QStringLiteral("Wrong direction of the turntable rotation"),
                            fusionguidance::Red(), false);
            m_wrongDirectionShown = true;
        }
        break;
    case FullTurnDone:
        // Stops just the fusion; the run timer goes on until ProcessingDone arrives.
        if (m_scanKind == kTurntable && m_fusion)
            m_fusion->Stop();
        break;
    default:
        break;
    }
}

void VexaFusionDialog::OnMeshCreated()
{
    RenderModes* modes = Modes();
    if (modes) {
        MeshMode& mesh = modes->GetMeshMode();
        mesh.SetHelperVisible(false, 0);
        // The preset gives the speed in degrees and the mesh view takes radians: 90 becomes about
        // 1.57. The model turns while texturing is under way, and OnTexturingFinished sets the
        // speed back to 0.
        mesh.SetModelRotation(m_preset ? float(m_preset->DemoCameraRotationSpeed * kPi / 180.0) : 0.0f, 0);
        mesh.SetMesh(FusionMeshResources(m_fusion.get(), m_preset.get()));
        mesh.SetCameraAngles(0, 0);
        mesh.SetTextured(false, 0);
        mesh.SetLighted(true, 0);
    }
    ShowMeshMenu();
    m_runTimer.stop();
    HideProgressPlate();
    LogHub::Log(QStringLiteral("Mesh Creation Done"), false);
    // TextureMesh decides whether a second processing stage follows. If it does, this method
    // returns and the TexturingDone or TexturingFailed status brings the scan to
    // OnTexturingFinished.
    if (m_preset && m_preset->TextureMesh != 0) {
        ShowProcessingPlate();
        if (m_fusion)
            m_fusion->StartTexturing(true, nullptr);
        return;
    }
    // Without texturing the scan goes on untextured, as texturing would
    // have handed it over.
    OnTexturingFinished(true);
}

void VexaFusionDialog::OnTexturingFinished(bool done)
{
    if (RenderModes* modes = Modes()) {
        MeshMode& mesh = modes->GetMeshMode();
        mesh.SetModelRotation(0, 0);
        // Loaded a second time because the resources made in OnMeshCreated were taken before
        // texturing.
        mesh.SetMesh(FusionMeshResources(m_fusion.get(), m_preset.get()));
        // The start angles come from the preset the fusion holds, not from m_preset; without one
        // both are 0.
        const std::shared_ptr<const Preset>& preset = m_fusion ? m_fusion->GetPreset() : nullptr;
        mesh.SetCameraAngles(preset ? preset->ViewControlsStartYaw : 0.0f, preset ? preset->ViewControlsStartPitch : 0.0f);
    }
    ShowMeshMenu();
    LogHub::Log(done ? QStringLiteral("Texturing Done") : QStringLiteral("Texturing Failed"), false);
    HideProgressPlate();
    // The result kind, 2 for hand-held and 0 otherwise, is reported before the session signal, so
    // it is known when the session opens. Failed texturing comes this way too and still hands over
    // the mesh.
    if (m_resultKindHandler)
        m_resultKindHandler(m_scanKind == kHandHeld ? 2 : 0);
    emit SignalOpenSession(ViewType(kMeshResultViewMode), MakeScanSession());
}

std::shared_ptr<ITransmittedContainer> VexaFusionDialog::MakeScanSession()
{
    auto handler = std::make_shared<orbsession::ScanSessionHandler>();
    handler->CreateSession();
    if (std::shared_ptr<orbsession::OrbScanSession> session = handler->GetSession()) {
        orbsession::ScanData& data = session->GetScanData();
        // The session is given the same fusion the dialog holds, not a new one.
        data.fusion = m_fusion;
        data.scene = m_scene;
        data.parameters = MakeScanSettings();
        // Called last, after the fusion, the scene and the settings are in place. If no session
        // was created this whole block is skipped and the container goes out with the handler
        // alone.
        session->CaptureHandOverPreview();
    }
    return std::make_shared<mode::TransmittedSessionContainer>(handler);
}
