#include "viewmodes/eyehead/OrbEyeHeadMode.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Mesh/Texturing/TextureTune.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

namespace {

constexpr int kColorMode = 1;
constexpr int kR200 = 1;

void Log(const char* text) { LogHub::Log(QString::fromLatin1(text), false); }

// The device feeder lets go of every device, when the render record exists.
void ResetDeviceFeeder()
{
    if (DeviceUpdater* updater = RenderSystem::Instance().GetDeviceUpdater())
        updater->Reset();
}

} // namespace

// Hands fusion events, raised on any thread, to the mode's thread.
class OrbEyeHeadMode::OrbFusionListener : public IOrbFusionListener
{
public:
    explicit OrbFusionListener(OrbEyeHeadMode* mode)
        : m_mode(mode)
    {
    }
    void OnFusionEvent(int code) override { emit m_mode->OnUpdateStatus(static_cast<OrbFusionStatus>(code)); }

private:
    OrbEyeHeadMode* m_mode;
};

OrbEyeHeadMode::OrbEyeHeadMode(FusionFactory makeFusion)
    : m_listener(std::make_unique<OrbFusionListener>(this))
    , m_preset(Settings::FusionPreset(QStringLiteral("Turntable"), QStringLiteral("EyeHead"), QStringLiteral("R200")))
    , m_makeFusion(std::move(makeFusion))
{
    qRegisterMetaType<OrbFusionStatus>("OrbFusionStatus");
    if (!m_makeFusion)
        m_makeFusion = [] { return std::make_shared<OrbLiveFusion>(); };
    // The preset times are the scan's length: a coarse timer may fire 5 %
    // early and cut the turn short.
    for (QTimer* timer : {&m_startTimer, &m_stopTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_startTimer, &QTimer::timeout, this, &OrbEyeHeadMode::OnTimerTurntableStart);
    connect(&m_stopTimer, &QTimer::timeout, this, &OrbEyeHeadMode::OnTimerTurntableStop);
    connect(this, &OrbEyeHeadMode::OnUpdateStatus, this, &OrbEyeHeadMode::HandleUpdateStatus, Qt::AutoConnection);
}

OrbEyeHeadMode::~OrbEyeHeadMode()
{
    m_startTimer.stop();
    m_stopTimer.stop();
    // The fusion may outlive the mode (the render system's fusion feeder or
    // a caller may hold it): the listener leaves it before it is deleted.
    if (m_fusion)
        m_fusion->RemoveListener(m_listener.get());
    m_listener.reset();
    m_fusion.reset();
    m_device.reset();
}

bool OrbEyeHeadMode::OnReady()
{
    m_device = RecDeviceManager::Instance().GetDepthDevice();
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device || device->GetDeviceInfo()->Kind() != RecDeviceInfo::DeviceType::Intel
        || device->GetCameraModel() != kR200)
        return false;
    if (!device->HasColorMode(kColorMode))
        device->SetColorMode(kColorMode);
    Log("EyeHeadMode Ready");
    return true;
}

void OrbEyeHeadMode::ShowSensorView()
{
    RenderSystem& render = RenderSystem::Instance();
    if (DeviceUpdater* updater = render.GetDeviceUpdater()) {
        updater->Reset();
        updater->SetDevice(m_device);
    }
    if (RenderModes* modes = render.GetRenderModes()) {
        modes->GetSensorViewMode().SetDevice(m_device);
        modes->SwitchMode(SensorViewKind);
    }
    Log("Sensor View activated");
}

void OrbEyeHeadMode::SetRenderView(bool depth)
{
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->GetSensorViewMode().SetDepthView(depth);
}

bool OrbEyeHeadMode::GetRenderView() const
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes && modes->GetSensorViewMode().IsDepthView();
}

void OrbEyeHeadMode::StartFusion()
{
    m_stopped = false;
    Log("Starting Fusion");
    StartLiveFusion();
    Log("Wait turntable");
    m_startTimer.start(m_preset ? m_preset->TurnTableTimeSleep : 0);
}

void OrbEyeHeadMode::StartLiveFusion()
{
    if (m_fusion)
        m_fusion->RemoveListener(m_listener.get());
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return;
    ResetDeviceFeeder();
    m_fusion = m_makeFusion();
    m_fusion->AddListener(m_listener.get());
    m_fusion->SetPreset(m_preset);
    m_fusion->SetDevice(m_device);
    m_fusion->SetGrabFaceShot(true);
    m_fusion->Initialize();
    m_fusion->Prepare();
    m_fusion->Start();
    RenderSystem& render = RenderSystem::Instance();
    if (FusionUpdater* updater = render.GetFusionUpdater())
        updater->Start(m_fusion);
    if (RenderModes* modes = render.GetRenderModes())
        modes->SwitchMode(FusionKind);
}

void OrbEyeHeadMode::Stop()
{
    m_stopped = true;
    m_startTimer.stop();
    m_stopTimer.stop();
    if (!m_fusion)
        return;
    // Removal waits for an event being raised; events already queued to
    // this thread are dropped by the stopped flag.
    m_fusion->RemoveListener(m_listener.get());
    if (m_fusion->IsRunning())
        m_fusion->Stop();
    m_fusion.reset();
    Log("Eye-head run stopped");
}

void OrbEyeHeadMode::OnTimerTurntableStart()
{
    Log("Starting Turntable");
    m_stopTimer.start(m_preset ? m_preset->FusionTime : 0);
}

void OrbEyeHeadMode::OnTimerTurntableStop()
{
    // A stop asked for before the timed one ends the run's timing: a timer
    // left pending would stop it again and build a second mesh under the
    // texturing and the result screen.
    m_startTimer.stop();
    m_stopTimer.stop();
    if (!m_fusion)
        return;
    Log("Stopping fusion");
    m_fusion->Stop(); // raises ProcessingDone
}

void OrbEyeHeadMode::CreateMesh()
{
    if (m_fusion)
        m_fusion->CreateMeshAsync(true);
}

void OrbEyeHeadMode::StartTexturing()
{
    if (m_fusion)
        m_fusion->StartTexturing(true, std::make_shared<TextureTune>());
}

std::unique_ptr<TexturedMeshJsonBin> OrbEyeHeadMode::ExportTexturedMesh(const QString& name, bool compress,
                                                                        int atlasSize, bool atlasMode)
{
    if (!m_fusion)
        return nullptr;
    return m_fusion->ExportTexturedMesh(name, compress, atlasSize, atlasMode);
}

void OrbEyeHeadMode::HandleUpdateStatus(OrbFusionStatus status)
{
    if (m_stopped)
        return;
    switch (status) {
    case ProcessingDone: CreateMesh(); break;
    case MeshCreated:
        ShowMeshView(false);
        StartTexturing();
        break;
    case TexturingDone:
        ShowMeshView(true);
        emit OnReconstructionComplete(true);
        break;
    case MeshFailed:
    case TexturingFailed:
        // The run is over: the screen waiting for it must hear so, or it
        // would wait for ever. The fusion view stays.
        emit OnReconstructionComplete(false);
        break;
    default: break;
    }
}

void OrbEyeHeadMode::ShowMeshView(bool textured)
{
    ResetDeviceFeeder();
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes)
        return; // no render record: nothing could draw the mesh
    std::shared_ptr<VexaRender::MeshRenderResources> resources;
    // Without a render manager nothing could draw the mesh.
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager()) {
        if (m_fusion) {
            resources = std::make_shared<VexaRender::MeshRenderResources>(manager);
            resources->LoadFusion(m_fusion.get(), m_preset ? m_preset->ResizeTextureFactorAtRender : 0);
        }
    }
    MeshMode& mesh = modes->GetMeshMode();
    mesh.SetMesh(resources);
    if (textured) {
        const std::shared_ptr<const Preset> preset = m_fusion ? m_fusion->GetPreset() : nullptr;
        mesh.SetCameraAngles(preset ? preset->ViewControlsStartYaw : 0.0f, preset ? preset->ViewControlsStartPitch : 0.0f);
    } else {
        mesh.SetCameraAngles(0.0f, 0.0f);
    }
    mesh.SetInfoFlag(false);
    mesh.SetSolid(true, 0);
    mesh.SetWireframe(false, 0);
    mesh.SetLighted(!textured, 0);
    mesh.SetTextured(textured, 0);
    mesh.SetMarkerAVisible(false, 0);
    mesh.SetHelperVisible(false, 0);
    const float degrees = m_preset ? m_preset->DemoCameraRotationSpeed : 0.0f;
    mesh.SetModelRotation(textured ? 0.0f : degrees * 3.1415927f / 180.0f, 0);
    mesh.SetVisible(true, 0);
    modes->SwitchMode(MeshKind);
    Log(textured ? "Mesh View With Textures activated" : "Mesh View activated");
}
