// The capture run as the screen follows it: Start and Back, the booth
// mode's status and timer, the mesh, the hand-over and the failures.
#include "screens/multifusion/VexaMultiFusionDialog.h"

#include "screens/multifusion/views/MFViewSwitcher.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "recorder/RecScene.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMeshResultViewMode = 8;
constexpr int kBoothResultKind = 1;

RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

QString Completed()
{
    return QStringLiteral("#Completed").toLower();
}

// Gives a null pointer when the render manager or the fusion is missing. Without a preset the
// texture resize factor falls back to 0.
std::shared_ptr<VexaRender::MeshRenderResources> FusionMeshResources(const OrbFusion* fusion, const Preset* preset)
{
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    if (!manager || !fusion)
        return nullptr;
    auto resources = std::make_shared<VexaRender::MeshRenderResources>(manager);
    resources->LoadFusion(fusion, preset ? preset->ResizeTextureFactorAtRender : 0);
    return resources;
}

} // namespace

// Removes the previous run's meshes, then passes the spin box values to the booth. A refused
// start, whether from the sign-in, the calibration check or the network, brings back the live view
// and an enabled Start button.
void VexaMultiFusionDialog::OnClickStart()
{
    if (RenderModes* modes = Modes())
        modes->GetMeshMode().ClearMeshes();
    RevidovuzClass* form = MainForm();
    if (!form || !form->btnStartMF)
        return;
    const double height = form->spinHeightMF ? form->spinHeightMF->value() : 0.0;
    const int countdown = form->spinCountDownMF ? form->spinCountDownMF->value() : 0;
    const int recording = form->spinRecordTimeMF ? form->spinRecordTimeMF->value() : 0;
    // Switched off before the call because Start may wait in the sign-in dialog or a message box,
    // and a second click must not begin another run meanwhile.
    form->btnStartMF->setEnabled(false);
    if (!m_booth || !m_booth->Start(height, countdown, recording)) {
        SetView(multifusion::kLiveView);
        form->btnStartMF->setEnabled(true);
        return;
    }
    // With no countdown the timer view appears at once. With a countdown of 5 the hint shows 5
    // over the live view, UpdateTimer renews it, and status 2 later brings the timer view.
    if (countdown < 1) {
        InitTimer();
        SetView(multifusion::kTimerView);
    } else {
        m_ui.scanHint->setText(QStringLiteral("%1").arg(countdown));
        SetView(multifusion::kLiveView);
        // The live view enables Start; the countdown keeps it off.
        form->btnStartMF->setEnabled(false);
    }
}

// Back has two meanings: from the live view it leaves the screen, and from any other view it stops
// the run and returns to the live view.
void VexaMultiFusionDialog::OnClickExit()
{
    if (GetViewKind() == multifusion::kLiveView) {
        TakeOutRenderWidget();
        emit SignalOpenMainWindow();
        return;
    }
    if (m_booth) {
        m_booth->Stop();
        // The status is read after Stop, so it is the one the aborted run has left behind.
        if (m_booth->GetStatus() == 6) {
            emit SignalRestartNetwork();
            // Follows the restart signal, so that with a direct connection the listeners are
            // registered after its receivers have acted.
            AttachNetworkListener();
        }
    }
    HideProgressPlate();
    SetView(multifusion::kLiveView);
}

// Moves the screen through the run as the booth reports it. Statuses without a case leave the view
// and the plate as they are.
void VexaMultiFusionDialog::UpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus status)
{
    switch (status) {
    case 2:
        InitTimer();
        SetView(multifusion::kTimerView);
        ShowProgressPlate(QStringLiteral("#Recording"), Completed());
        break;
    case 6: {
        const int64_t received = m_booth ? m_booth->GetReceivedDataCount() : 0;
        const int64_t expected = m_booth ? m_booth->GetExpectedDataCount() : 0;
        // Also true when both counts are 0, as they are without a booth, so an empty collection
        // never shows the downloading view.
        if (received >= expected) {
            HideProgressPlate();
            break;
        }
        ShowProgressPlate(QStringLiteral("#Downloading"), Completed());
        SetView(multifusion::kDownloadingView);
        LogHub::Progress(expected > 0 ? float(double(received) / double(expected)) : 0.0f, "Downloading");
        // Names the recording now awaited rather than those finished: with 2 of 5 received the
        // label reads 3/5, while the progress above is 0.4.
        if (m_statusLabel)
            m_statusLabel->setText(QStringLiteral("Downloading data %1/%2").arg(received + 1).arg(expected));
        break;
    }
    case 8:
        if (FusionUpdater* updater = RenderSystem::Instance().GetFusionUpdater()) {
            // Only the start of the updater depends on a booth; the orbit settings are applied
            // either way. The speed goes from degrees to radians, so 30 becomes about 0.524.
            if (m_booth)
                updater->Start(m_booth->GetFusion());
            updater->SetOrbit(true);
            if (m_preset) {
                updater->SetOrbitDistance(m_preset->DemoCameraDist);
                updater->SetOrbitSpeed(float(m_preset->DemoCameraRotationSpeed * kPi / 180.0));
            }
        }
        if (RenderModes* modes = Modes())
            modes->SwitchMode(FusionKind);
        SetView(multifusion::kFusionView);
        ShowProgressPlate(QStringLiteral("#Processing"), Completed());
        break;
    case 10:
        // Only sets the meshing going. The screen moves to the mesh view later, when the booth's
        // signal calls MeshCreated.
        if (m_booth)
            m_booth->CreateMesh();
        break;
    default:
        break;
    }
}

// Serves both clocks. In the timer view the seconds left go to the large display; in any other
// view, as during the countdown, they go to the hint.
void VexaMultiFusionDialog::UpdateTimer(int seconds)
{
    if (GetViewKind() == multifusion::kTimerView) {
        m_ui.scanHint->clear();
        if (m_countdown)
            m_countdown->display(seconds);
        RevidovuzClass* form = MainForm();
        const int total = form && form->spinRecordTimeMF ? form->spinRecordTimeMF->value() : 0;
        // Turns time left into a share done: with 20 seconds in total and 5 left it reports 0.75.
        // A total of 0 is skipped, as it would divide by zero.
        if (total > 0)
            LogHub::Progress(float(total - seconds) / float(total), "Recording");
        return;
    }
    m_ui.scanHint->setText(QStringLiteral("%1").arg(seconds));
}

// Shows the full recording time before the first tick arrives, or 0 when the spin box is missing.
void VexaMultiFusionDialog::InitTimer()
{
    m_ui.scanHint->clear();
    RevidovuzClass* form = MainForm();
    if (m_countdown)
        m_countdown->display(form && form->spinRecordTimeMF ? form->spinRecordTimeMF->value() : 0);
}

void VexaMultiFusionDialog::ClearTimer()
{
    m_ui.scanHint->clear();
    if (m_countdown)
        m_countdown->display(0);
}

// Shows the untextured mesh and, if the preset asks for it, starts texturing, whose end arrives at
// TexturingDone. Otherwise the run ends here with the mesh on screen.
void VexaMultiFusionDialog::MeshCreated()
{
    SetView(multifusion::kMeshView);
    RenderModes* modes = Modes();
    std::shared_ptr<OrbFusion> fusion = m_booth ? m_booth->GetFusion() : nullptr;
    const bool texture = m_preset && m_preset->TextureMesh != 0;
    // Twice the orbit speed used during fusion, in radians: a preset value of 30 gives about
    // 1.047. Without texturing the model stands still.
    const float rotation =
        texture && m_preset ? float(m_preset->DemoCameraRotationSpeed * kPi / 180.0 * 2.0) : 0.0f;
    if (texture && fusion)
        fusion->StartTexturing(true, nullptr);
    if (modes) {
        MeshMode& mesh = modes->GetMeshMode();
        mesh.SetModelRotation(rotation, 0);
        mesh.SetMesh(FusionMeshResources(fusion.get(), m_preset.get()));
        mesh.SetInfoFlag(false);
        modes->SwitchMode(MeshKind);
    }
    if (!texture) {
        // Without texturing the mesh view stays: there is no result to hand
        // over.
        HideProgressPlate();
        ClearTimer();
        OnResize();
    }
    if (modes) {
        MeshMode& mesh = modes->GetMeshMode();
        // Solid and lit, with textures off, because texturing has at most been started by now.
        mesh.SetSolid(true, 0);
        mesh.SetTextured(false, 0);
        mesh.SetLighted(true, 0);
        mesh.SetWireframe(false, 0);
        mesh.SetVisible(true, 0);
        mesh.SetHelperVisible(false, 0);
        mesh.SetInfoFlag(false);
        mesh.SetMarkerAVisible(false, 0);
    }
}

// Closes the run before leaving: clips are removed, the plate and the timer are cleared, and the
// result kind is set before the signal, so the receiving mode knows it when the session arrives.
void VexaMultiFusionDialog::TexturingDone()
{
    if (m_booth)
        m_booth->DeleteClipFiles();
    HideProgressPlate();
    ClearTimer();
    if (m_resultKindHandler)
        m_resultKindHandler(kBoothResultKind);
    emit SignalOpenSession(ViewType(kMeshResultViewMode), MakeScanSession());
}

// Wraps the scene, the fusion and the settings in a session. If the handler has no session, the
// container still goes out, with the handler alone.
SharedTransmittedContainer VexaMultiFusionDialog::MakeScanSession()
{
    auto handler = std::make_shared<orbsession::ScanSessionHandler>();
    handler->CreateSession();
    if (std::shared_ptr<orbsession::OrbScanSession> session = handler->GetSession()) {
        orbsession::ScanData& data = session->GetScanData();
        // The session gets settings of its own, built from the preset, while scene and fusion are
        // shared with it. The shared fusion pointer therefore outlives this screen's booth.
        if (m_preset)
            data.parameters = std::make_unique<ScanSettings>(ScanSettings::WithGeneralSettings(*m_preset));
        data.scene = m_scene;
        data.fusion = m_booth ? m_booth->GetFusion() : nullptr;
        // Comes last, after the scene and the fusion have been put into the session data.
        session->CaptureHandOverPreview();
    }
    return std::make_shared<mode::TransmittedSessionContainer>(handler);
}

// Leaves through OnClickExit, so it follows the same rule: a run in progress is stopped, but an
// error in the live view closes the screen.
void VexaMultiFusionDialog::ProcessError()
{
    LogHub::Log(QStringLiteral("ERROR. Processing error"), false);
    HideProgressPlate();
    OnClickExit();
}

// Stops the run only in the timer and downloading views, while recordings are still being made or
// collected. Later views work on the fusion and carry on.
void VexaMultiFusionDialog::OnNetworkDisconnected()
{
    const int kind = GetViewKind();
    if (!m_switcher || (kind != multifusion::kTimerView && kind != multifusion::kDownloadingView))
        return;
    if (m_booth)
        m_booth->Stop();
    HideProgressPlate();
    SetView(multifusion::kLiveView);
}
