#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/scan/ScanSession.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/print/PrintJob.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "Sources/Mesh/Fusion/Finishing/TextureFinishingParams.h"
#include "Sources/Mesh/Fusion/MeshOpsCutOption.h"
#include "Sources/Mesh/TextureAtlas/AtlasExportBuffers.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Mesh/Texturing/TextureTune.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QSpinBox>
#include <QWidget>

#include <cstring>

namespace {

BehaviorScanDataProcessing::CameraPoseReader& PoseReader()
{
    static BehaviorScanDataProcessing::CameraPoseReader reader;
    return reader;
}

BehaviorScanDataProcessing::CameraPoseWriter& PoseWriter()
{
    static BehaviorScanDataProcessing::CameraPoseWriter writer;
    return writer;
}

BehaviorScanDataProcessing::FolderChooser& FolderQuestion()
{
    static BehaviorScanDataProcessing::FolderChooser chooser;
    return chooser;
}

MeshMode* RenderMeshMode()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

QList<double> MeshModePose()
{
    MeshMode* mode = RenderMeshMode();
    if (!mode)
        return {};
    const MeshCameraPose pose = mode->GetCameraPose();
    if (pose.target.size() != 3)
        return {};
    return {pose.target[0], pose.target[1], pose.target[2], pose.distance, pose.yaw, pose.pitch};
}

void SetMeshModePose(const QList<double>& values)
{
    MeshMode* mode = RenderMeshMode();
    if (!mode || values.size() != 6)
        return;
    MeshCameraPose pose;
    pose.target = {float(values[0]), float(values[1]), float(values[2])};
    pose.distance = float(values[3]);
    pose.yaw = float(values[4]);
    pose.pitch = float(values[5]);
    mode->SetCameraPose(pose);
}

int32_t FloatWord(float value)
{
    int32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

float WordFloat(int32_t word)
{
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

QString AskFolder(const QString& caption)
{
    if (FolderQuestion())
        return FolderQuestion()(caption);
    return QFileDialog::getExistingDirectory(nullptr, caption, QString(), QFileDialog::ShowDirsOnly);
}

// The plate stays up for a whole 3D-print preparation.
class PreparationPlate
{
public:
    PreparationPlate() { ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower()); }
    ~PreparationPlate() { HideProgressPlate(); }
    PreparationPlate(const PreparationPlate&) = delete;
    PreparationPlate& operator=(const PreparationPlate&) = delete;
};

} // namespace

// Hears the fusion on its worker threads. It holds the behaviour only
// weakly: a behaviour destroyed while a fusion worker still runs is simply
// not reached.
class BehaviorScanDataProcessing::OrbFusionListener : public IOrbFusionListener
{
public:
    // Keeps the fusion it is registered with, so that it can always be
    // removed from it.
    OrbFusionListener(std::weak_ptr<BehaviorScanDataProcessing> owner, std::shared_ptr<OrbFusion> fusion)
        : m_owner(std::move(owner))
        , m_fusion(std::move(fusion))
    {
    }

    void OnFusionEvent(int code) override
    {
        const std::shared_ptr<BehaviorScanDataProcessing> owner = m_owner.lock();
        if (!owner)
            return;
        if (code == FusionEvent::MeshCreated) {
            m_fusion->SaveRawSnapshot();
        } else if (code == FusionEvent::TexturingDone) {
            if (const ScanSettings* settings = owner->GetSessionSettings())
                m_fusion->FinishTexturedMesh({settings->GetPreset(), settings->CutHeight});
        }
        emit owner->OnSignalUpdateFusionStatus(static_cast<OrbFusionStatus>(code));
        // The screen may let the behaviour go while a worker reports to it;
        // dropping the worker's reference here would then destroy the
        // behaviour, and the fusion it holds, on the fusion's own worker
        // inside the fusion's listener call.
        vexathread::ReleaseOnApplicationThread(std::move(owner));
    }

    OrbFusion* Fusion() const { return m_fusion.get(); }

private:
    std::weak_ptr<BehaviorScanDataProcessing> m_owner;
    std::shared_ptr<OrbFusion> m_fusion;
};

BehaviorScanDataProcessing::BehaviorScanDataProcessing()
    : m_textureTune(std::make_shared<TextureTune>())
{
    qRegisterMetaType<OrbFusionStatus>("OrbFusionStatus");
    ConnectFusionStatus();
}

BehaviorScanDataProcessing::~BehaviorScanDataProcessing()
{
    RemoveListener();
    // The buffer task reads the fusion through this part's CreateBinaryBuffer.
    WaitForTask();
}

void BehaviorScanDataProcessing::ConnectFusionStatus()
{
    connect(this, SIGNAL(OnSignalUpdateFusionStatus(OrbFusionStatus)), this,
            SLOT(OnUpdateOrbFusionStatus(OrbFusionStatus)), Qt::UniqueConnection);
}

bool BehaviorScanDataProcessing::SetSession(std::shared_ptr<ICurrentSession> session)
{
    m_session = std::dynamic_pointer_cast<orbsession::OrbScanSession>(session);
    return m_session != nullptr;
}

ScanSettings* BehaviorScanDataProcessing::GetSessionSettings() const
{
    return m_session ? m_session->GetScanData().parameters.get() : nullptr;
}

namespace {

Preset* PresetOf(ScanSettings* settings)
{
    return settings ? settings->GetPreset() : nullptr;
}

} // namespace

void BehaviorScanDataProcessing::OnNewResult()
{
    BehaviorShowMeshDataProcessingImpl::OnNewResult();
    if (!m_session)
        return;
    orbsession::ScanData& data = m_session->GetScanData();
    // A result opened again without closing may bring another fusion.
    RemoveListener();
    m_link = data.scene;
    m_fusion = data.fusion;
    if (m_fusion) {
        // The adapter reads the fusion by reference: it keeps it alive.
        std::shared_ptr<OrbFusion> fusion = m_fusion;
        SetTexturedMesh(std::shared_ptr<TexturedMesh>(new OrbFusionAsTexturedMesh(*fusion),
                                                      [fusion](TexturedMesh* mesh) { delete mesh; }));
    } else {
        SetTexturedMesh(nullptr);
    }
    m_session->UpdateDeviceInfo();
}

void BehaviorScanDataProcessing::OnLoadedResult()
{
    OnNewResult();
    if (const Preset* preset = PresetOf(GetSessionSettings()))
        ApplyPresetToFusion(*preset);
    m_rebuildPending = true;
}

void BehaviorScanDataProcessing::Prepare()
{
    BehaviorShowMeshDataProcessingImpl::Prepare();
    TakeSettingsSnapshot();
    RemoveListener();
    const std::weak_ptr<BehaviorScanDataProcessing> self = weak_from_this();
    if (m_fusion && !self.expired()) {
        m_fusionListener = std::make_unique<OrbFusionListener>(self, m_fusion);
        m_fusion->AddListener(m_fusionListener.get());
    } else if (m_fusion) {
        LogHub::Log(QStringLiteral("Scan processing is not shared: fusion events are not heard"), false);
    }
    if (Preset* preset = PresetOf(GetSessionSettings()))
        preset->AddWatermark = false;
}

void BehaviorScanDataProcessing::RemoveListener()
{
    if (!m_fusionListener)
        return;
    // Waits for an event being raised on a fusion worker.
    m_fusionListener->Fusion()->RemoveListener(m_fusionListener.get());
    m_fusionListener.reset();
}

void BehaviorScanDataProcessing::TakeSettingsSnapshot()
{
    const ScanSettings* settings = GetSessionSettings();
    if (settings)
        m_settingsSnapshot = std::make_unique<ScanSettings>(*settings);
    else
        m_settingsSnapshot.reset();
}

float BehaviorScanDataProcessing::GetModelRotation()
{
    const Preset* preset = PresetOf(GetSessionSettings());
    return preset ? preset->DemoCameraRotationSpeed : 0.0f;
}

bool BehaviorScanDataProcessing::IsObjectModel()
{
    const Preset* preset = PresetOf(GetSessionSettings());
    return !preset || preset->ObjectName != QLatin1String("FullBody");
}

bool BehaviorScanDataProcessing::IsFullBody()
{
    const Preset* preset = PresetOf(GetSessionSettings());
    return preset && preset->ObjectName == QLatin1String("FullBody");
}

bool BehaviorScanDataProcessing::ShowsBanner()
{
    return Settings::IsDeveloperMode() && m_fusion && MeshOps::GetCutOption(m_fusion->GetMeshOps()) != 0;
}

float BehaviorScanDataProcessing::GetViewStartPitch()
{
    return m_fusion && m_fusion->GetPreset() ? m_fusion->GetPreset()->ViewControlsStartPitch : 0.0f;
}

float BehaviorScanDataProcessing::GetViewStartYaw()
{
    return m_fusion && m_fusion->GetPreset() ? m_fusion->GetPreset()->ViewControlsStartYaw : 0.0f;
}

int BehaviorScanDataProcessing::GetTextureScaleFactor()
{
    const Preset* preset = PresetOf(GetSessionSettings());
    return preset ? preset->ResizeTextureFactorAtRender : 0;
}

bool BehaviorScanDataProcessing::IsTextureTuneEnabled()
{
    return m_fusion && m_fusion->GetPreset() && m_fusion->GetPreset()->TextureTune != 0;
}

void BehaviorScanDataProcessing::AfterOpen()
{
    BehaviorShowMeshDataProcessingImpl::AfterOpen();
    RestoreCamera();
}

void BehaviorScanDataProcessing::SetCameraPoseAccess(CameraPoseReader reader, CameraPoseWriter writer)
{
    PoseReader() = std::move(reader);
    PoseWriter() = std::move(writer);
}

void BehaviorScanDataProcessing::SetFolderChooser(FolderChooser chooser)
{
    FolderQuestion() = std::move(chooser);
}

QList<double> BehaviorScanDataProcessing::ReadCameraPose()
{
    return PoseReader() ? PoseReader()() : MeshModePose();
}

void BehaviorScanDataProcessing::RestoreCamera()
{
    if (!m_session || m_session->viewState.size() != 6)
        return;
    QList<double> values;
    for (int32_t word : m_session->viewState)
        values << WordFloat(word);
    if (PoseWriter())
        PoseWriter()(values);
    else
        SetMeshModePose(values);
}

bool BehaviorScanDataProcessing::SaveSession(IVexaSessionFile* file)
{
    if (!m_session)
        return false;
    const QList<double> pose = ReadCameraPose();
    if (pose.size() == 6) {
        m_session->viewState.clear();
        for (double value : pose)
            m_session->viewState.push_back(FloatWord(float(value)));
    }
    return m_session->SaveSession(file);
}

void BehaviorScanDataProcessing::CloseSession()
{
    m_link.reset();
    RemoveListener();
    WaitForTask();
    SetTexturedMesh(nullptr);
    m_fusion.reset();
    m_settingsSnapshot.reset();
}

bool BehaviorScanDataProcessing::PrepareFor3DPrint()
{
    if (!m_fusion)
        return false;
    const PreparationPlate plate;
    LogHub::Progress(0.0f, "Calculating");
    const QString baseName = QStringLiteral("mesh_") + TimestampName(QStringLiteral("_"));
    const std::unique_ptr<WrlExportBuffers> wrl = m_fusion->BuildWrlModel(baseName + QStringLiteral(".wrl"), 2048, true);
    if (!wrl) {
        LogTranslatedError(QStringLiteral("Couldn't create wrl file."));
        return false;
    }
    ZipBuffer::FileWithCompanions files;
    files.mainBytes = wrl->wrl;
    files.mainName = wrl->wrlFileName;
    for (const QByteArray& image : wrl->images)
        files.companionBytes << image;
    files.companionNames = wrl->imageFileNames;
    const std::shared_ptr<QByteArray> zip = ZipBuffer::ZipFiles(files);
    if (!zip || zip->isEmpty()) {
        LogTranslatedError(QStringLiteral("Couldn't compress wrl file."));
        return false;
    }
    PrintJob& job = PrintJob::Instance();
    job.Reset();
    job.kind = PrintJob::kFusedScan;
    job.fusion = m_fusion;
    const std::shared_ptr<RecScene> linked = m_link.lock();
    job.source = linked.get();
    job.fileName = baseName + QStringLiteral(".zip");
    job.fileData = zip;
    auto view = std::make_shared<PrintView>();
    if (const Preset* preset = PresetOf(GetSessionSettings())) {
        job.preset = std::make_shared<Preset>(*preset);
        view->renderOption = preset->ResizeTextureFactorAtRender;
        view->firstAngle = preset->ViewControlsStartYaw;
        view->secondAngle = preset->ViewControlsStartPitch;
    }
    job.view = view;
    return true;
}

void BehaviorScanDataProcessing::RefreshSettingsSnapshot()
{
    if (m_session && m_session->saved)
        TakeSettingsSnapshot();
}

std::shared_ptr<ExportOptions> BehaviorScanDataProcessing::MakeOptions(const ScanSettings& settings)
{
    auto options = std::make_shared<ExportOptions>();
    if (const Preset* preset = settings.GetPreset()) {
        options->SetMeshDetail(preset->PoissonOctreeDepth);
        options->SetPedestal(preset->AddPedestal == 3);
        options->SetTextureQuality(preset->TextureQuality);
        options->SetTextureAlignment(preset->TextureMesh == 2);
        options->SetTextureDenoising(preset->SharpenAndDenoiseTextures);
        options->SetVertexBudget(preset->RemeshingVertexBudget);
        options->SetVertexBudgetMin(preset->RemeshingMinVertexBudget);
        options->SetVertexBudgetMax(preset->RemeshingMaxVertexBudget);
        options->SetVertexBudgetStep(preset->RemeshingVertexBudgetStep);
    }
    options->SetTextureSize(settings.GetMaxAtlasSize());
    options->SetFitInTextureSize(settings.GetFitInTextureSize());
    options->SetCutHeight(settings.CutHeight);
    return options;
}

void BehaviorScanDataProcessing::ApplyOptionsToSettings(const ExportOptions& options, ScanSettings& settings)
{
    if (Preset* preset = settings.GetPreset()) {
        preset->PoissonOctreeDepth = options.GetMeshDetail();
        preset->AddPedestal = options.GetPedestal() ? 3 : 2;
        preset->TextureQuality = options.GetTextureQuality();
        preset->TextureMesh = options.GetTextureAlignment() ? 2 : 1;
        preset->SharpenAndDenoiseTextures = options.GetTextureDenoising();
        preset->RemeshingVertexBudget = static_cast<int>(options.GetVertexBudget());
    }
    settings.SetMaxAtlasSize(options.GetTextureSize());
    settings.SetFitInTextureSize(options.GetFitInTextureSize());
    settings.CutHeight = options.GetCutHeight();
}

void BehaviorScanDataProcessing::ApplyPresetToFusion(const Preset& preset)
{
    if (m_fusion)
        m_fusion->SetPreset(std::make_shared<const Preset>(preset));
}

void BehaviorScanDataProcessing::RequestOptions()
{
    const ScanSettings* settings = GetSessionSettings();
    if (!settings)
        return;
    TakeSettingsSnapshot();
    emit OptionsAreReadySignal(MakeOptions(*settings));
}

void BehaviorScanDataProcessing::ApplyOptions(std::shared_ptr<ExportOptions> options)
{
    ScanSettings* settings = GetSessionSettings();
    if (!options || !settings)
        return;
    ApplyOptionsToSettings(*options, *settings);
    settings->RetexturePending = options->GetRetexture();
    StartRebuild(settings->RetexturePending);
}

void BehaviorScanDataProcessing::StartRebuild(bool retexture)
{
    ScanSettings* settings = GetSessionSettings();
    if (!settings)
        return;
    if (Owner())
        Owner()->HideMeasurements();
    m_session->saved = false;
    if (const Preset* preset = settings->GetPreset())
        ApplyPresetToFusion(*preset);
    settings->RetexturePending = retexture;
    emit OnSignalUpdateFusionStatus(retexture ? FusionEvent::MeshCreated : FusionEvent::ProcessingDone);
}

void BehaviorScanDataProcessing::ExportWithOptions(std::shared_ptr<ExportOptions> options)
{
    ScanSettings* settings = GetSessionSettings();
    if (!options || !settings)
        return;
    ApplyOptionsToSettings(*options, *settings);
    if (!m_rebuildPending) {
        ContinueExport();
        return;
    }
    // One wait at a time; a failed rebuild ends it without an export.
    EndExportWait();
    m_exportDone = connect(this, &BehaviorScanDataProcessing::RebuildMeshDone, this,
                           &BehaviorScanDataProcessing::ContinueExport);
    m_exportFailed = connect(this, &BehaviorScanDataProcessing::RebuildMeshFailed, this,
                             &BehaviorScanDataProcessing::EndExportWait);
    settings->RetexturePending = options->GetRetexture();
    StartRebuild(settings->RetexturePending);
}

void BehaviorScanDataProcessing::EndExportWait()
{
    disconnect(m_exportDone);
    disconnect(m_exportFailed);
}

void BehaviorScanDataProcessing::ContinueExport()
{
    EndExportWait();
    const ScanSettings* settings = GetSessionSettings();
    if (!settings)
        return;
    BehaviorShowMeshDataProcessingImpl::ExportWithOptions(MakeOptions(*settings));
}

void BehaviorScanDataProcessing::OnUpdateOrbFusionStatus(OrbFusionStatus status)
{
    BehaviorShowMeshImpl* owner = Owner();
    switch (status) {
    case FusionEvent::ProcessingDone:
        if (owner) {
            owner->ShowProgress(QString(), QString());
            owner->HideSharePanel();
        }
        if (m_fusion)
            m_fusion->RecreateMeshAsync(true);
        break;
    case FusionEvent::MeshFailed:
        if (owner)
            owner->ShowSharePanel();
        MeshCreated(false);
        break;
    case FusionEvent::MeshCreated:
        MeshCreated(true);
        break;
    case FusionEvent::TexturingFailed:
        if (owner) {
            owner->ShowSharePanel();
            owner->OnTexturingFinished();
        }
        LogHub::Log(QStringLiteral("Texturing Failed"), false);
        if (owner)
            owner->HideProgress();
        FinishRebuild(false);
        break;
    case FusionEvent::TexturingDone:
        if (owner) {
            owner->ShowSharePanel();
            owner->OnTexturingFinished();
        }
        LogHub::Log(QStringLiteral("Texturing Done"), false);
        m_rebuildPending = false;
        FinishRebuild(true);
        AutoSave();
        if (owner)
            owner->HideProgress();
        break;
    default:
        break;
    }
}

void BehaviorScanDataProcessing::MeshCreated(bool success)
{
    BehaviorShowMeshImpl* owner = Owner();
    ScanSettings* settings = GetSessionSettings();
    if (!success) {
        VexaMessageBox box(QStringLiteral("Export Model"), QStringLiteral("#OrbFusionMeshErrorNoData"));
        ExecMessageBox(&box);
        if (m_settingsSnapshot) {
            if (const Preset* preset = m_settingsSnapshot->GetPreset())
                ApplyPresetToFusion(*preset);
            if (settings)
                *settings = *m_settingsSnapshot;
        }
        if (owner)
            owner->HideProgress();
        FinishRebuild(false);
        return;
    }
    if (owner) {
        owner->OnMeshCreated();
        owner->HideProgress();
    }
    if (settings && settings->RetexturePending) {
        settings->RetexturePending = false;
        if (m_fusion && m_fusion->GetKeptBaseMesh())
            m_fusion->GetMesh()->CopyFrom(*m_fusion->GetKeptBaseMesh());
    }
    LogHub::Log(QStringLiteral("Mesh Creation Done"), false);
    const Preset* preset = PresetOf(settings);
    if (preset && preset->TextureMesh != 0 && m_fusion) {
        if (owner)
            owner->ShowProgress(QString(), QString());
        ReadTextureTuneFromPanel();
        m_fusion->StartTexturing(true, m_textureTune);
    } else {
        if (owner)
            owner->ApplyMeasurements();
        m_rebuildPending = false;
        FinishRebuild(true);
    }
    if (m_session)
        m_session->saved = false;
}

void BehaviorScanDataProcessing::ReadTextureTuneFromPanel()
{
    QWidget* form = Owner() ? Owner()->GetForm() : nullptr;
    if (!form)
        return;
    const auto spin = [form](const char* name) { return form->findChild<QSpinBox*>(QLatin1String(name)); };
    if (QSpinBox* box = spin("spinBox_DataCost"))
        m_textureTune->SetDataCost(static_cast<uint32_t>(box->value()));
    if (QSpinBox* box = spin("spinBox_SmoothCost"))
        m_textureTune->SetSmoothCost(static_cast<uint32_t>(box->value()));
    if (QSpinBox* box = spin("spinBox_SmoothSteps"))
        m_textureTune->SetSmoothSteps(static_cast<uint32_t>(box->value()));
    if (QSpinBox* box = spin("spinBox_OptimizationSteps"))
        m_textureTune->SetOptimizationSteps(static_cast<uint32_t>(box->value()));
    if (QSpinBox* box = spin("spinBox_iter"))
        m_textureTune->SetIterationCount(static_cast<uint32_t>(box->value()));
    for (uint32_t stage = 0; stage < uint32_t(TextureTune::kMaxStages); ++stage) {
        const QString number = QString::number(stage + 1);
        if (auto* box = form->findChild<QSpinBox*>(QStringLiteral("spinBox_res") + number))
            m_textureTune->SetResolution(stage, static_cast<uint32_t>(box->value()));
        if (auto* box = form->findChild<QDoubleSpinBox*>(QStringLiteral("spinBox_shift") + number))
            m_textureTune->SetShift(stage, box->value());
    }
}

void BehaviorScanDataProcessing::RebuildWithPedestalAndWatermark()
{
    ScanSettings* settings = GetSessionSettings();
    if (!settings || !settings->GetPreset())
        return;
    TakeSettingsSnapshot();
    settings->GetPreset()->AddPedestal = 3;
    settings->GetPreset()->AddWatermark = true;
    ApplyPresetToFusion(*settings->GetPreset());
    if (Owner())
        Owner()->HideMeasurements();
    emit OnSignalUpdateFusionStatus(FusionEvent::ProcessingDone);
}

void BehaviorScanDataProcessing::FinishRebuild(bool succeeded)
{
    // The one-shot waiter goes first: what it runs may start the next cycle.
    std::function<void(bool)> waiter;
    waiter.swap(m_whenRebuilt);
    if (waiter)
        waiter(succeeded);
    if (succeeded)
        emit RebuildMeshDone();
    else
        emit RebuildMeshFailed();
}

void BehaviorScanDataProcessing::WhenRebuilt(std::function<void(bool succeeded)> done)
{
    m_whenRebuilt = std::move(done);
}

void BehaviorScanDataProcessing::CancelRebuildWait()
{
    m_whenRebuilt = nullptr;
}

bool BehaviorScanDataProcessing::GetSessionWatermark(bool& on) const
{
    const ScanSettings* settings = GetSessionSettings();
    if (!settings || !settings->GetPreset())
        return false;
    on = settings->GetPreset()->AddWatermark;
    return true;
}

void BehaviorScanDataProcessing::SetSessionWatermark(bool on)
{
    if (Preset* preset = PresetOf(GetSessionSettings()))
        preset->AddWatermark = on;
}

bool BehaviorScanDataProcessing::SaveMeshFile(const QString& path)
{
    return m_fusion && m_fusion->SaveModel(path, 2048, false, true);
}

void BehaviorScanDataProcessing::ExportShots()
{
    if (!m_fusion)
        return;
    LogHub::Log(QStringLiteral("Exporting Shots..."), false);
    const QString folder = AskFolder(QStringLiteral("Export Shots to..."));
    if (!folder.isEmpty())
        m_fusion->SaveShotImages(folder);
    LogHub::Log(QStringLiteral("Done Exporting Shots..."), false);
}

void BehaviorScanDataProcessing::ImportShots()
{
    if (!m_fusion)
        return;
    LogHub::Log(QStringLiteral("Importing Shots..."), false);
    const QString folder = AskFolder(QStringLiteral("Import Shots from..."));
    if (!folder.isEmpty() && !m_fusion->LoadShotImages(folder)) {
        VexaMessageBox box(QStringLiteral("Importing Shots"), QStringLiteral("Some error occurred"));
        ExecMessageBox(&box);
    }
    LogHub::Log(QStringLiteral("Done Importing Shots..."), false);
}

QByteArray BehaviorScanDataProcessing::GetGeometryHash()
{
    const QByteArray hash = m_fusion ? m_fusion->GetVolumeDigest() : QByteArray();
    if (hash.size() < 1) {
        LogHub::Log(QStringLiteral("CheckExport | Warning | Volume hash can't be calculated"), false);
        return {};
    }
    return hash;
}

QString BehaviorScanDataProcessing::GetSessionPath()
{
    return m_session ? m_session->path : QString();
}

QString BehaviorScanDataProcessing::GetSessionSku()
{
    return m_session ? m_session->sku : QString();
}

std::unique_ptr<BinaryBuffer> BehaviorScanDataProcessing::CreateBinaryBuffer(const QString& name, uint64_t textureSize,
                                                                             bool fitInTextureSize, int quality)
{
    const std::shared_ptr<OrbFusion> fusion = m_fusion;
    if (static_cast<unsigned>(quality) > 100u || !fusion)
        return nullptr;
    const QByteArray hash = GetGeometryHash();
    std::unique_ptr<TexturedMeshJsonBin> package =
        ExportFusionTexturedMesh(*fusion, name, true, static_cast<int>(textureSize), fitInTextureSize, &hash, quality,
                                 false, TexturedMeshProgress());
    if (!package)
        return nullptr;
    return MakeBinaryBuffer(*package);
}

std::unique_ptr<IVexaSessionFile> BehaviorScanDataProcessing::CreateSessionFile()
{
    return std::make_unique<ScannedMeshSessionFile>();
}

int BehaviorScanDataProcessing::DeviceKindNumber(const QString& name)
{
    static const char* const kNames[] = {"Sensor", "Canon",  "NetSensor", "NetWeb", "NetCanon",
                                         "Web",    "Kinect", "NetKinect", "Intel",  "NetIntel"};
    for (int i = 0; i < int(sizeof(kNames) / sizeof(kNames[0])); ++i)
        if (name == QLatin1String(kNames[i]))
            return i + 1;
    return 0;
}

int BehaviorScanDataProcessing::GetUploadKind()
{
    if (!m_session)
        return 0;
    const int kind = DeviceKindNumber(QString::fromStdString(m_session->deviceInfo.colorDeviceName));
    return kind == 2 || kind == 5 ? 3 : 0;
}
