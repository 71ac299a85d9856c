/*
 * Uploads an imported 3D model in two background steps with a stop on the presenter in between.
 * The first worker reads the session, takes its preview, packs the mesh into a buffer and leaves
 * both in members with the upload options. OnMeshDataPrepared joins that worker, checks for a stop
 * and moves the members into a payload for a second worker, which passes it to the interactor.
 * Failures along the way are signalled with the run number.
 */
#include "screens/batch/presenter/BatchPresenter.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "Module/Cloud/Common/UploadService/UploadContent.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QImage>

#include <utility>

namespace {

// What the batch uploads an imported model with; the operator picks
// neither here.
constexpr int kTextureQuality = 70;
constexpr int kTextureSize = 2048;

QString MessageText(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// What the uploader hands over to the cloud door; std::function wants a
// copyable callable, the door wants to own what it uploads.
struct ModelUploadPayload
{
    // Both pointers are moved out when the upload starts, so one payload serves one upload.
    std::unique_ptr<TexturedMeshJsonBin> buffer;
    std::unique_ptr<QImage> preview;
    CloudModelParams params;
};

} // namespace

void BatchPresenter::StartModelUpload(SpItemData item)
{
    // The previous worker has to be finished before a new one is started, here and again in
    // OnMeshDataPrepared.
    JoinItemWorker();
    const int rows = RowCount();
    m_view->SetUploadProgress(2.0f, StageTotal(2.0f, m_processedCount, rows, 0));
    const int run = m_run;
    std::function<void(float)> loadProgress = MakeStageProgress(0);
    std::function<void(float)> writeProgress = MakeStageProgress(1);
    // The item is captured by value, which keeps it alive for the worker even if the list drops
    // it.
    StartItemWorker([this, run, item, loadProgress, writeProgress] {
        LoadImportedModelSession(run, item, loadProgress, writeProgress);
    });
}

void BatchPresenter::LoadImportedModelSession(int run, SpItemData item, std::function<void(float)> loadProgress,
                                              std::function<void(float)> writeProgress)
{
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    // Held for the whole read: the status handler may let the item go.
    const std::shared_ptr<IVexaLockFile> lock = record ? record->sessionLock : nullptr;
    const QString path = QString::fromUtf8(GetItemSessionPath(item));
    ImportedMeshSessionFile file;
    file.SetProgressCallback(loadProgress);
    // An empty path counts as a file that cannot be opened and gives the same message.
    if (path.isEmpty() || !file.Open(path, true)) {
        const QString text = TranslatorError::Tr(QStringLiteral("Couldn't open file %s"));
        // The translated text uses %s, which QString::arg does not fill, so it is turned into %1
        // first: "Couldn't open file %s" becomes "Couldn't open file %1" and then takes the path.
        emit SignalUploadFailed(run, QString(text).replace(QStringLiteral("%s"), QStringLiteral("%1")).arg(path));
        return;
    }
    auto session = std::make_shared<orbsession::OrbImportedModelSession>();
    const int loaded = session->LoadSession(&file);
    // Closed before the result is checked, so a failed load does not leave the file open either.
    file.Close();
    if (loaded != orbsession::kSessionLoaded) {
        emit SignalUploadFailed(run, MessageText("#LoadSessionDataError"));
        return;
    }
    PrepareMeshData(run, session, item, writeProgress);
}

bool BatchPresenter::PrepareMeshData(int run, const std::shared_ptr<orbsession::OrbImportedModelSession>& session,
                                     const SpItemData& item, std::function<void(float)> writeProgress)
{
    emit SignalUpdateProgress(2.0f, StageTotal(2.0f, m_processedCount, m_runRows, 1));
    // The results of the row before are dropped first, so a failure below cannot leave an old
    // buffer or preview to be uploaded under this item.
    m_modelUploadParams = std::make_unique<UploadDialogOptions>();
    m_modelPreview.reset();
    m_modelBuffer.reset();
    if (!session) {
        emit SignalUploadFailed(run, QStringLiteral("Wrong session type"));
        return false;
    }
    // The preview has to be taken before the export, because ExportMeshToBuffer resets the
    // session.
    auto preview = std::make_unique<QImage>(session->Preview());
    if (preview->isNull()) {
        emit SignalUploadFailed(run, MessageText("#CantCreatePreview"));
        return false;
    }
    std::unique_ptr<TexturedMeshJsonBin> buffer =
        ExportMeshToBuffer(session, item ? item->path : QString(), kTextureQuality, kTextureSize, 0, writeProgress);
    if (!buffer) {
        emit SignalUploadFailed(run, MessageText("#CantCreateBinBuf"));
        return false;
    }
    UploadDialogOptions& params = *m_modelUploadParams;
    params.type = 4;
    if (item) {
        params.title = item->name;
        // Only cloud items have a sku; for others the field keeps its default.
        if (const auto record = std::dynamic_pointer_cast<CloudItemData>(item))
            params.sku = record->sku;
    }
    params.access = Visibility(item);
    params.previewSize = preview->size();
    // The members are filled only once preview and buffer both exist, and before the signal that
    // tells the presenter to read them.
    m_modelPreview = std::move(preview);
    m_modelBuffer = std::move(buffer);
    emit SignalMeshDataPrepared(run);
    return true;
}

std::unique_ptr<TexturedMeshJsonBin> BatchPresenter::ExportMeshToBuffer(
    const std::shared_ptr<orbsession::OrbImportedModelSession>& session, const QString& name, int quality,
    int textureSize, int flag, std::function<void(float)> progress)
{
    // Returns null for a quality above 100, a missing session or a session without a mesh; the
    // caller reports all three as a missing buffer. Once the export has been tried the session is
    // emptied, so it serves one export.
    if (quality > 100 || !session)
        return nullptr;
    const std::shared_ptr<OrbTexturedMesh> mesh = session->WorkingMesh();
    if (!mesh)
        return nullptr;
    std::unique_ptr<TexturedMeshJsonBin> buffer =
        ExportTexturedMesh(*mesh, name, true, textureSize, flag != 0, nullptr, quality, false, std::move(progress));
    // The meshes are big and the upload needs only the buffer.
    session->Reset();
    return buffer;
}

void BatchPresenter::OnMeshDataPrepared(int run)
{
    if (!IsRunCurrent(run))
        return;
    // After the join the worker no longer touches the buffer, preview or options, so they can be
    // moved without a lock.
    JoinItemWorker();
    if (m_stopRequested || m_cancelRequested) {
        emit SignalUploadCanceled(run);
        return;
    }
    // The replaced model goes only once the new one is processed, which
    // the cloud door sees to.
    const QString replaced = std::exchange(m_replacedModelId, QString());
    auto payload = std::make_shared<ModelUploadPayload>();
    payload->buffer = std::move(m_modelBuffer);
    payload->preview = std::move(m_modelPreview);
    if (m_modelUploadParams) {
        payload->params = ToCloudModelParams(*m_modelUploadParams, CloudModelParams());
        // The preview size is copied separately after the conversion, from the options
        // PrepareMeshData filled.
        payload->params.previewSize = m_modelUploadParams->previewSize;
    }
    BatchInteractor* interactor = m_interactor.get();
    // Set before the worker starts, so that even a very quick answer finds the upload marked as
    // awaited.
    m_modelUploadAwaited = true;
    // The cloud door answers through its own signals: finished, error or
    // canceled, each of which ends the row.
    StartItemWorker([interactor, payload, replaced] {
        // Runs on the worker and uses the interactor through a plain pointer, so the interactor
        // must outlive this job.
        interactor->QuickUpload(std::move(payload->buffer), std::move(payload->preview), payload->params, 0,
                                replaced);
    });
}
