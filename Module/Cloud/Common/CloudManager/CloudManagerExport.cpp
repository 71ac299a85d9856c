#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

bool CloudManager::ExportTo3D(const QString& modelId, int format)
{
    if (!m_user)
        return false;
    LogHub::Log(QStringLiteral("CloudManager | ExportTo3D (cloud mode)"), false);
    return RunExport([this, modelId, format](QString& awaited) {
        awaited = modelId;
        return m_exportService.Export(modelId, format) && WaitForExport(modelId, format);
    });
}

bool CloudManager::ExportTo3D(const ExportedMeshBuffers* buffers, const QImage* preview, int format)
{
    if (!m_user || !buffers)
        return false;
    LogHub::Log(QStringLiteral("CloudManager | ExportTo3D (binary buffer mode)"), false);
    return RunExport([this, buffers, preview, format](QString& awaited) {
        const QImage noPreview;
        if (!m_exportService.UploadModelForExport(*buffers, preview ? *preview : noPreview, format))
            return false;
        awaited = m_exportService.GetModelId();
        return WaitForExport(awaited, format);
    });
}

bool CloudManager::RunExport(const std::function<bool(QString& modelId)>& request)
{
    m_cancelled = false;
    m_exportCancelled = false;
    vprogress::ShowPlate(VexaPhrases::Exporting(), VexaPhrases::Completed().toLower());
    m_exportService.SetUserInfo(m_user);
    const QMetaObject::Connection progress =
        connect(&m_exportService, &UploadService::UpServiceProgress, this, &CloudManager::OnUploadModelProgress);
    QString modelId;
    const bool ok = request(modelId);
    if (ok)
        emit exportFinished(modelId, m_exportUrl);
    else if (m_exportCancelled)
        emit error(TranslatorMessage::Tr(QStringLiteral("#CantWaitForExport")));
    else
        emit error(m_exportService.GetLastError().GetUserMessage());
    disconnect(progress);
    vprogress::HidePlate();
    return ok;
}

// The status requests run inside the waiting dialog's modal loop, one at a
// time, with a timer's pause between them: the GUI thread keeps serving its
// events, and a cancel is seen before the next request.
bool CloudManager::WaitForExport(const QString& modelId, int format)
{
    m_exportModelId = modelId;
    m_exportFormat = format;
    m_exportCancelled = false;
    m_exportUrl.clear();
    m_exportWaiter->Run([this] { onProgressDlgShown(); }, [this] { onExportCancelled(); });
    m_exportPoll.stop();
    return !m_exportUrl.isEmpty();
}

bool CloudManager::onProgressDlgShown()
{
    if (m_exportCancelled) {
        EndExportWait();
        return false;
    }
    QString url;
    const bool final = m_exportService.GetExportResult(m_exportModelId, m_exportFormat, url);
    if (final)
        m_exportUrl = url;
    if (final || m_exportCancelled)
        EndExportWait();
    else
        m_exportPoll.start();
    return final;
}

void CloudManager::onExportCancelled()
{
    m_exportCancelled = true;
    // A request in flight ends the wait itself when it returns; during the
    // pause nothing else would.
    if (m_exportPoll.isActive())
        EndExportWait();
}

void CloudManager::EndExportWait()
{
    m_exportPoll.stop();
    m_exportWaiter->Finish();
}

bool CloudManager::CanExport(const QString& modelId)
{
    if (!m_user)
        return false;
    // The model's information carries its source hash; a model whose
    // information the account cannot read cannot be exported either.
    UploadService service;
    service.SetUserInfo(m_user);
    QString information;
    if (service.GetModelInfo(modelId, information))
        return true;
    LogHub::Log(QStringLiteral("CloudManager | CanExport: ") + service.GetLastError().ToString(), false);
    QString text = TranslatorMessage::Tr(QStringLiteral("#CantUpdateAccountInformation"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    operatorprompt::ShowMessage(text);
    return false;
}
