/*
 * Keeps the working mesh, the session's vertex budget and its saved mark in step while an imported
 * model is opened, edited, saved and exported. A fresh result passes through RestoreMesh, which
 * rebuilds the working mesh from the imported one, while a reopened result keeps the working mesh
 * it came with. Both then reach InstallAdapter, which hands that mesh to the base class. Later
 * edits change the same mesh object in place, so the adapter goes on reading the right one.
 * SetSession has to come first, since both meshes live in the session.
 */
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/importprocessing/VertexBudget.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "Sources/Mesh/TexturedMeshExport/MeshGeometryHash.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/numeric/VexaNumericDlg.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>

using fuhrmann_remeshing_property::FuhrmannObserver;

// The progress report starts as an empty function rather than a null one, so ReportProgress can
// call it without a check.
BehaviorImportDataProcessing::BehaviorImportDataProcessing()
    : m_observer(std::make_unique<FuhrmannObserver>())
    , m_progressReport([](const char*, float) {})
{
}

BehaviorImportDataProcessing::~BehaviorImportDataProcessing()
{
    // A running remeshing is awaited, not cancelled; its callback is dropped
    // with the base's runner. The worker uses this kind's part of the object.
    WaitForTask();
    // The manager was given a raw pointer to the observer, so the observer goes only after the
    // worker has ended.
    m_observer.reset();
    m_session.reset();
}

bool BehaviorImportDataProcessing::SetSession(std::shared_ptr<ICurrentSession> session)
{
    // A session of another type gives null here. The former session is then dropped as well, and
    // the false result says that there is none.
    m_session = std::dynamic_pointer_cast<orbsession::OrbImportedModelSession>(session);
    return m_session != nullptr;
}

std::shared_ptr<OrbTexturedMesh> BehaviorImportDataProcessing::WorkingMesh() const
{
    return m_session ? m_session->WorkingMesh() : nullptr;
}

std::shared_ptr<OrbTexturedMesh> BehaviorImportDataProcessing::ImportedMesh() const
{
    return m_session ? m_session->ImportedMesh() : nullptr;
}

void BehaviorImportDataProcessing::InstallAdapter()
{
    if (!m_session)
        return;
    if (!m_session->WorkingMesh())
        m_session->SetWorkingMesh(std::make_shared<OrbTexturedMesh>());
    // The adapter is built on a plain reference, so this shared pointer keeps the mesh alive for
    // as long as the adapter reads it. Replacing the session's working mesh by another object
    // would need a new adapter.
    m_adaptedMesh = m_session->WorkingMesh();
    SetTexturedMesh(std::make_shared<OrbTexturedMeshAsTexturedMesh>(*m_adaptedMesh));
}

void BehaviorImportDataProcessing::OnNewResult()
{
    BehaviorShowMeshDataProcessingImpl::OnNewResult();
    // RestoreMesh runs first, so the adapter is made for a mesh that is already filled.
    RestoreMesh();
    InstallAdapter();
}

void BehaviorImportDataProcessing::OnLoadedResult()
{
    // The mesh isn't restored here, since that would overwrite the flips, turns and remeshing kept
    // in the reopened session.
    BehaviorShowMeshDataProcessingImpl::OnNewResult();
    InstallAdapter();
    // A budget of 0 counts as not set and is worked out from the loaded mesh; another value is
    // kept.
    if (m_session && m_session->vertexBudget == 0)
        ApplyBudgetRule();
}

void BehaviorImportDataProcessing::AfterOpen()
{
    BehaviorShowMeshDataProcessingImpl::AfterOpen();
    // The session keeps the camera as six float words: target, distance and
    // the two orbit angles; anything else (a fresh import) leaves it alone.
    if (!m_session || m_session->viewState.size() != 6)
        return;
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes)
        return;
    float values[6];
    for (size_t i = 0; i < 6; ++i) {
        // The bits are copied, not converted: the word 0x3F800000 becomes 1.0, where a cast would
        // give 1065353216.
        std::memcpy(&values[i], &m_session->viewState[i], sizeof(float));
        // The words come from a file: a camera that can't be is not set.
        if (!std::isfinite(values[i]))
            return;
    }
    // A distance of zero or less would leave no room between camera and target, so the whole pose
    // is dropped and the current camera stays.
    if (values[3] <= 0.0f)
        return;
    MeshCameraPose pose;
    pose.target = {values[0], values[1], values[2]};
    pose.distance = values[3];
    pose.yaw = values[4];
    pose.pitch = values[5];
    modes->GetMeshMode().SetCameraPose(pose);
}

void BehaviorImportDataProcessing::RestoreMesh()
{
    if (!m_session)
        return;
    std::shared_ptr<OrbTexturedMesh> working = WorkingMesh();
    if (!working) {
        working = std::make_shared<OrbTexturedMesh>();
        m_session->SetWorkingMesh(working);
    }
    // Copying into the existing object, instead of putting a new one into the session, keeps the
    // installed adapter valid when Restore calls this later. With no imported mesh the working
    // mesh is emptied in the same way.
    if (const std::shared_ptr<OrbTexturedMesh> imported = ImportedMesh())
        working->CopyFrom(*imported);
    else
        *working = OrbTexturedMesh();
    working->Cleanup(OrbMesh::ProgressCallback());
    if (!working->Faces().empty())
        working->ComputeVertexNormals();
    // Comes after the clean-up, because the budget follows the number of positions that are left.
    ApplyBudgetRule();
}

void BehaviorImportDataProcessing::ApplyBudgetRule()
{
    const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh();
    if (!m_session)
        return;
    // Without a working mesh the count passed on is 0.
    m_session->vertexBudget = vertexbudget::FromPositionCount(working ? working->Positions().size() : 0,
                                                              kMinVertexBudget, kMaxVertexBudget, kVertexBudgetStep);
}

bool BehaviorImportDataProcessing::SaveSession(IVexaSessionFile* file)
{
    if (!m_session)
        return false;
    // No save reads the working mesh while a worker writes it.
    WaitForTask();
    return m_session->SaveSession(file);
}

bool BehaviorImportDataProcessing::HasTexture()
{
    const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh();
    return working && working->TextureCount() > 0;
}

// Taken from the imported mesh, not the working one. An empty array means that there is no
// imported mesh or that no hash could be made, and the log tells of it.
QByteArray BehaviorImportDataProcessing::GetGeometryHash()
{
    const std::shared_ptr<OrbTexturedMesh> imported = ImportedMesh();
    const QByteArray hash = imported ? MeshGeometryHash::Of(*imported) : QByteArray();
    if (hash.isEmpty()) {
        LogHub::LogCString("CheckExport | Warning | Mesh geometry hash can't be calculated", false);
        return {};
    }
    return hash;
}

void BehaviorImportDataProcessing::Flip(int axis)
{
    if (const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh()) {
        working->MirrorAxis(axis);
        // A working mesh can only come from a session, so m_session needs no check of its own
        // here.
        m_session->saved = false;
    }
}

void BehaviorImportDataProcessing::SetVertical(int axis)
{
    if (const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh()) {
        working->RotateAxes(axis, 1);
        m_session->saved = false;
    }
}

void BehaviorImportDataProcessing::Restore()
{
    if (!m_session)
        return;
    VexaMessageBoxYesNo box(QStringLiteral("Do you want to restore the mesh? All modifications will be lost."));
    if (!ExecMessageBoxAccepted(&box))
        return;
    // Reached only after a yes; a refusal leaves both the mesh and the saved mark as they were.
    m_session->saved = false;
    RestoreMesh();
    if (BehaviorShowMeshImpl* owner = Owner())
        owner->RefreshView();
}

QString BehaviorImportDataProcessing::GetSessionPath()
{
    return m_session ? m_session->path : QString();
}

QString BehaviorImportDataProcessing::GetSessionSku()
{
    return m_session ? m_session->sku : QString();
}

// Builds the package from the working mesh. Null means that nothing was built: the quality was
// above 100, there was no working mesh, or the export failed.
std::unique_ptr<BinaryBuffer> BehaviorImportDataProcessing::CreateBinaryBuffer(const QString& name,
                                                                               uint64_t textureSize,
                                                                               bool fitInTextureSize, int quality)
{
    const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh();
    if (quality > 100 || !working)
        return nullptr;
    // The buffer carries the imported mesh's hash: remeshing, mirroring or
    // restoring never changes it.
    const QByteArray hash = GetGeometryHash();
    std::unique_ptr<TexturedMeshJsonBin> package =
        ExportTexturedMesh(*working, name, true, static_cast<int>(textureSize), fitInTextureSize, &hash, quality,
                           false, TexturedMeshProgress());
    if (!package)
        return nullptr;
    return MakeBinaryBuffer(*package);
}

int BehaviorImportDataProcessing::GetTextureQuality()
{
    // The question is asked only when the mesh has both a texture and texture coordinates;
    // otherwise the answer is 70 without a dialog. A dialog that isn't accepted gives -1, which
    // callers have to tell apart from a quality of 0.
    const std::shared_ptr<OrbTexturedMesh> working = WorkingMesh();
    if (!working || working->TextureCount() == 0 || working->TexCoords().empty())
        return 70;
    VexaNumericDlg dialog;
    dialog.setWindowTitle(QCoreApplication::translate("VexaNumericDlg", "Texture quality"));
    dialog.SetTitle(QCoreApplication::translate("VexaNumericDlg", "Please choose texture quality( % )"));
    dialog.SetRange(0, 100);
    dialog.SetValue(70);
    if (!dialog.Exec())
        return -1;
    return dialog.GetValue() <= 100 ? dialog.GetValue() : -1;
}

std::unique_ptr<IVexaSessionFile> BehaviorImportDataProcessing::CreateSessionFile()
{
    return std::make_unique<ImportedMeshSessionFile>();
}
