#include "screens/developer/VexaDeveloper.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Texturing/TextureTune.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperCommandTable.h"
#include "screens/developer/FileCommands.h"
#include "screens/developer/FusionScreenCommands.h"
#include "screens/developer/NetworkCommands.h"
#include "screens/developer/ImageCommands.h"
#include "screens/developer/DepthCommands.h"
#include "screens/developer/MeshCommands.h"
#include "screens/developer/VideoCommands.h"
#include "screens/developer/SettingsCommands.h"
#include "screens/developer/TextureTuneForConsole.h"
#include "screens/developer/prompts/DeveloperPrompts.h"
#include "viewmodes/eyehead/OrbEyeHeadMode.h"
#include "widgets/progress/ProgressPlate.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>

namespace {

constexpr float kQuarterTurn = 0.7853982f; // pi / 4
constexpr int kFirstScene = 0;

} // namespace

QWidget* DeveloperCommandContext::Owner() const { return m_console.OwnerWidget(); }
DeveloperPrompts& DeveloperCommandContext::Prompts() const { return m_console.Prompts(); }
void DeveloperCommandContext::StartThreadJob() const { m_console.StartThreadJob(); }
QObject* DeveloperCommandContext::OwnerObject() const { return m_console.m_owner; }
const std::shared_ptr<OrbEyeHeadMode>& DeveloperCommandContext::EyeHeadMode() const { return m_console.m_eyeHead; }
void DeveloperCommandContext::ReplaceEyeHeadMode(std::shared_ptr<OrbEyeHeadMode> mode) const
{
    m_console.ReplaceEyeHeadMode(std::move(mode));
}
const std::shared_ptr<OrbFusion>& DeveloperCommandContext::FileFusion() const { return m_console.m_fileFusion; }
void DeveloperCommandContext::ReplaceFileFusion(std::shared_ptr<OrbFusion> fusion) const
{
    m_console.ReplaceFileFusion(std::move(fusion));
}
VexaShowMeshDialog* DeveloperCommandContext::ShowMeshScreen() const { return m_console.m_showMesh; }

void VexaDeveloper::OrbFusionListener::OnFusionEvent(int code)
{
    if (m_console)
        emit m_console->OnSignalUpdateFusionStatus(static_cast<OrbFusionStatus>(code));
}

VexaDeveloper::VexaDeveloper(QObject* owner, OutsideCommands outside)
    : m_owner(owner)
    , m_plateScope(MakeProgressPlateScope())
    , m_outside(std::move(outside))
{
    qRegisterMetaType<OrbFusionStatus>("OrbFusionStatus");
    qRegisterMetaType<std::function<void(void*)>>("std::function<void( void* )>");
    connect(this, &VexaDeveloper::FilteringComplete, this, [this] {
        LogHub::LogCString("Filtering Done", false);
        HideProgressPlate();
    });
    connect(this, &VexaDeveloper::OnSignalUpdateFusionStatus, this, &VexaDeveloper::OnUpdateOrbFusionStatus);
    connect(this, &VexaDeveloper::SignalThreadJobComplete, this, &VexaDeveloper::OnThreadJobComplete);
}

VexaDeveloper::~VexaDeveloper()
{
    // A running job ends first; the completion it queued goes with the console.
    if (m_worker.joinable())
        m_worker.join();
    if (m_fileFusion && m_listener)
        m_fileFusion->RemoveListener(m_listener.get());
    m_listener.reset();
    RenderSystem& render = RenderSystem::Instance();
    if (DeviceUpdater* devices = render.GetDeviceUpdater())
        devices->Reset();
    if (FusionUpdater* fusion = render.GetFusionUpdater())
        fusion->StopTimer();
    m_plateScope.reset();
    m_shownMesh.reset();
    // Last: other holders may keep them alive.
    m_eyeHead.reset();
    m_fileFusion.reset();
}

void VexaDeveloper::SetPrompts(std::shared_ptr<DeveloperPrompts> prompts) { m_prompts = std::move(prompts); }

QWidget* VexaDeveloper::OwnerWidget() const { return qobject_cast<QWidget*>(m_owner); }

DeveloperPrompts& VexaDeveloper::Prompts()
{
    if (!m_prompts)
        m_prompts = std::make_shared<QtDeveloperPrompts>();
    return *m_prompts;
}

void VexaDeveloper::RunCommand()
{
    bool accepted = false;
    const QString typed = Prompts().GetText(OwnerWidget(), QCoreApplication::translate("VexaDeveloper", "Enter command"),
                                            QCoreApplication::translate("VexaDeveloper", "Command"), &accepted);
    if (accepted)
        RunTyped(typed);
}

void VexaDeveloper::RunTyped(const QString& typed)
{
    if (const DeveloperCommandWord* word = MatchDeveloperCommand(typed)) {
        RunFamily(word->family, QString::fromLatin1(word->word));
        return;
    }
    for (const auto& extra : m_outside.extraWords) {
        if (extra.first == typed && extra.second) {
            extra.second(typed, Prompts(), OwnerWidget());
            return;
        }
    }
}

void VexaDeveloper::RunFamily(DeveloperFamily family, const QString& word)
{
    const DeveloperCommandContext context(*this);
    if (family == DeveloperFamily::FileHashThread && RunFileCommand(word, context))
        return;
    if (family == DeveloperFamily::SettingsStore && RunSettingsCommand(word, context))
        return;
    if (family == DeveloperFamily::Image && RunImageCommand(word, context))
        return;
    if (family == DeveloperFamily::MeshRemeshing && RunMeshCommand(word, context))
        return;
    if (family == DeveloperFamily::Video && RunVideoCommand(word, context))
        return;
    if (family == DeveloperFamily::DepthCalibration && RunDepthCommand(word, context))
        return;
    if (family == DeveloperFamily::FusionScreenSession && RunFusionScreenCommand(word, context))
        return;
    if (family == DeveloperFamily::NetworkSocial && RunNetworkCommand(word, context))
        return;
    const auto outside = m_outside.families.find(family);
    if (outside != m_outside.families.end() && outside->second && outside->second(word, Prompts(), OwnerWidget()))
        return;
    LogHub::Log(QStringLiteral("VexaDeveloper | %1: not available in this build").arg(word), false);
}

void VexaDeveloper::StartThreadJob()
{
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        emit SignalThreadJobComplete([](void*) { LogHub::LogCString("Thread Job Complete", false); }, nullptr);
    });
}

void VexaDeveloper::OnThreadJobComplete(std::function<void(void*)> job, void* data)
{
    if (job)
        job(data);
}

void VexaDeveloper::ReplaceFileFusion(std::shared_ptr<OrbFusion> fusion)
{
    if (m_fileFusion && m_listener)
        m_fileFusion->RemoveListener(m_listener.get());
    m_listener.reset();
    m_fileFusion = std::move(fusion);
    if (!m_fileFusion)
        return;
    m_listener = std::make_unique<OrbFusionListener>(this);
    m_fileFusion->AddListener(m_listener.get());
}

void VexaDeveloper::ReplaceEyeHeadMode(std::shared_ptr<OrbEyeHeadMode> mode)
{
    // The released mode may live on with other holders; the console no
    // longer hears it.
    if (m_eyeHead)
        disconnect(m_eyeHead.get(), nullptr, this, nullptr);
    m_eyeHead = std::move(mode);
    if (m_eyeHead)
        connect(m_eyeHead.get(), &OrbEyeHeadMode::OnReconstructionComplete, this,
                [] { LogHub::LogCString("Reconstruction Complete!", false); });
}

void VexaDeveloper::OnUpdateOrbFusionStatus(OrbFusionStatus status)
{
    if (status == MeshCreated)
        ShowFusionMesh();
    else if (status == TexturingDone)
        ShowTexturedFusionMesh();
}

std::shared_ptr<VexaRender::MeshRenderResources> VexaDeveloper::LoadFileFusionMesh() const
{
    // Without a render manager nothing could draw the mesh.
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    if (!manager || !m_fileFusion)
        return nullptr;
    auto resources = std::make_shared<VexaRender::MeshRenderResources>(manager);
    resources->LoadFusion(m_fileFusion.get(), 1);
    return resources;
}

void VexaDeveloper::ShowFusionMesh()
{
    RenderSystem& render = RenderSystem::Instance();
    if (FusionUpdater* preview = render.GetFusionUpdater())
        preview->SetOrbit(false);
    RenderModes* modes = render.GetRenderModes();
    if (!modes || !m_fileFusion)
        return;
    m_shownMesh = LoadFileFusionMesh();
    MeshMode& mesh = modes->GetMeshMode();
    mesh.SetMesh(m_shownMesh);
    modes->SwitchMode(MeshKind);
    mesh.SetModelRotation(kQuarterTurn, kFirstScene);
    mesh.SetTextured(false, kFirstScene);
    mesh.SetLighted(true, kFirstScene);
    m_fileFusion->StartTexturing(true, MakeConsoleTextureTune());
}

void VexaDeveloper::ShowTexturedFusionMesh()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes || !m_fileFusion)
        return;
    m_shownMesh = LoadFileFusionMesh();
    MeshMode& mesh = modes->GetMeshMode();
    mesh.SetMesh(m_shownMesh);
    mesh.UpdateFusionStatus();
    modes->SwitchMode(MeshKind);
    mesh.SetModelRotation(0.0f, kFirstScene);
}
