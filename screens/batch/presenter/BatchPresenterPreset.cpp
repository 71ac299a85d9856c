#include "screens/batch/presenter/BatchPresenter.h"

#include "formats/session/convert/VXMConverter.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A legacy photo session is unpacked into the cache folder to be converted.
constexpr float kConversionSpaceMb = 10240.0f;

QString BatchViewText(const char* text)
{
    return QCoreApplication::translate("BatchView", text);
}

QString MessageText(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

std::function<void(double)> AsDouble(const std::function<void(float)>& progress)
{
    return [progress](double fraction) {
        if (progress)
            progress(static_cast<float>(fraction));
    };
}

} // namespace

void BatchPresenter::ApplyPreset()
{
    if (RowCount() == 0) {
        VexaMessageBox box(QString(), QStringLiteral("#EmptyProcessingList"), m_view.get());
        ExecMessageBox(&box);
        return;
    }
    unsigned mask = 0;
    {
        ChoosePresetParams dialog(m_view.get());
        mask = dialog.RunApply(ProfileManager::Instance().GetCurrentProfileParams());
    }
    if (mask == 0)
        return;
    m_presetMask = mask;
    BeginRun();
    m_view->ShowUploadProgress();
    // The window paints before the first item's work starts.
    QApplication::processEvents();
    m_processedCount = 0;
    m_currentRow = m_processedCount.load();
    ApplyPresetToItem(m_currentRow);
}

bool BatchPresenter::LockItemSession(const SpItemData& item)
{
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    if (!record || record->sessionLock)
        return true;
    // A file that is not there has nothing to protect; the worker fails it
    // as a session that does not load.
    if (!QFileInfo::exists(record->path))
        return true;
    record->sessionLock = lockfile::LockOrAsk(lockfile::VexaFileLocker::Instance(), record->path);
    return record->sessionLock != nullptr;
}

void BatchPresenter::ApplyPresetToItem(int row)
{
    const int run = m_run;
    const SpItemData item = ItemAt(row);
    if (!item) {
        emit SignalApplyPresetFailed(run, QStringLiteral("Batch Processing: Incorrect item index %1").arg(row));
        return;
    }
    if (m_cancelRequested) {
        emit SignalApplyPresetCanceled(run);
        return;
    }
    const int rows = RowCount();
    m_view->SetUploadTitles(QStringLiteral("%1 %2").arg(BatchViewText("Current:"), item->name),
                            QStringLiteral("%1 %2 / %3").arg(BatchViewText("Total:")).arg(m_processedCount + 1).arg(rows));
    m_view->SetUploadProgress(10, static_cast<int>((m_processedCount * 100.0 + 10.0) / rows));
    // The session manager and other programs keep off the file while it is
    // rewritten; recording the item's status gives the lock back.
    if (!LockItemSession(item)) {
        emit SignalApplyPresetFailed(run, MessageText("#FileMightBeLocked").arg(item->path));
        return;
    }
    std::function<void(float)> loadProgress = MakeStageProgress(9);
    std::function<void(float)> saveProgress = MakeStageProgress(8);
    std::shared_ptr<vstreams::ITempFolder> tempFolder = ImportTempFolder();
    StartItemWorker([this, run, item, loadProgress, saveProgress, tempFolder] {
        ApplyPresetToSession(run, item, loadProgress, saveProgress, tempFolder);
    });
}

void BatchPresenter::ReportStageProgress(int run, float marker)
{
    const int rows = m_runRows;
    if (run != m_run || rows <= 0)
        return;
    emit SignalUpdateProgress(marker, static_cast<float>((m_processedCount * 100.0 + marker) / rows));
}

QByteArray BatchPresenter::GetItemSessionPath(const SpItemData& item)
{
    if (!item)
        return QByteArray();
    if (const auto record = std::dynamic_pointer_cast<StatusedItemData>(item))
        if (record->sessionLock)
            return record->sessionLock->Path().toUtf8();
    return item->path.toUtf8();
}

QByteArray BatchPresenter::CurrentProcessingProfileJson()
{
    const revidovuz::ParamsAggregator aggregator(VexaImgProc::GetImgProcLib());
    const std::string filter = aggregator.FilterStageJson();
    if (filter.empty())
        return QByteArray();
    return QByteArray::fromStdString(BuildProcessingProfileJson(std::string(), filter, std::string(),
                                                                aggregator.TransformStageJson(), std::string()));
}

void BatchPresenter::ApplyPresetToSession(int run, SpItemData item, std::function<void(float)> loadProgress,
                                          std::function<void(float)> saveProgress,
                                          std::shared_ptr<vstreams::ITempFolder> tempFolder)
{
    const auto fail = [&](const char* key) { emit SignalApplyPresetFailed(run, MessageText(key)); };
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    if (!record) {
        fail("#LoadSessionDataError");
        return;
    }
    // Held for the whole call: the status handler may release the item's
    // reference while this still writes.
    const std::shared_ptr<IVexaLockFile> lock = record->sessionLock;
    const std::string path = GetItemSessionPath(item).toStdString();
    if (path.empty()) {
        fail("#LoadSessionDataError");
        return;
    }
    const auto skip = [&] { emit SignalApplyPresetSkipped(run, MessageText("#PresetAppliedFor3DView")); };

    std::shared_ptr<vexaformat::IVXMContainer> container;
    if (vexaformat::legacy::IsLegacySessionFile(path)) {
        if (!vexaformat::legacy::IsLegacyPhotoSession(path)) {
            skip();
            return;
        }
        if (!FileUtils::HasFreeSpace(DataPaths::CacheDir(), kConversionSpaceMb)) {
            fail("#OrbSessionLoadErrorNotEnoughSpace");
            return;
        }
        const VXMConverter::Result converted = VXMConverter::Convert(tempFolder, path, lock, AsDouble(loadProgress));
        if (converted.code != VXMConverter::kConverted || !converted.container) {
            fail("#LoadSessionDataError");
            return;
        }
        container = converted.container;
    } else {
        container = vexaformat::OpenVXMContainer(path);
        if (!container) {
            fail("#LoadSessionDataError");
            return;
        }
    }
    if (!container->IsType("3DView")) {
        skip();
        return;
    }
    ReportStageProgress(run, 40.0f);

    orbsession::Photo3DSessionHandler handler(tempFolder ? tempFolder->CreateSubFolder() : nullptr);
    handler.CreateSession();
    if (handler.LoadFromContainer(container, AsDouble(loadProgress)) != orbsession::kSessionLoaded) {
        fail("#LoadSessionDataError");
        return;
    }
    if (container->GetImageContainerNames().empty()) {
        fail("#LoadSessionDataError");
        return;
    }
    if (m_cancelRequested) {
        emit SignalApplyPresetCanceled(run);
        return;
    }

    ReportStageProgress(run, 70.0f);
    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    // The preset store clears the strokes whenever the brush group is not
    // applied; the operator left them out of the preset, not off the
    // session.
    const bool keepStrokes = (m_presetMask & VexaImgProc::ProcessingPaintBrush) == 0;
    const VexaImgProc::BrushStrokes sessionStrokes = engine->GetMaskPainter().GetStrokes();
    ProfileManager::Instance().ApplyCurrentProfile(m_presetMask);
    if (keepStrokes)
        engine->GetMaskPainter().Load(sessionStrokes);
    engine->SetFullfilled(true);
    ReportStageProgress(run, 90.0f);
    if (m_cancelRequested) {
        emit SignalApplyPresetCanceled(run);
        return;
    }

    // A SKU the rule refuses is left as the container has it.
    if (ValidateSku(record->sku, true)
        && !container->UpdateSku(record->sku.toUtf8().toStdString(), AsDouble(saveProgress))) {
        fail("#SaveSessionDataError");
        return;
    }
    // The photos stay as stored: only the parameters, the strokes and the
    // thumbnail drawn from the session are rewritten.
    const QByteArray profile = CurrentProcessingProfileJson();
    if (!container->UpdateThumbnailAndSettings(handler.GetThumbnail(), profile.toStdString(),
                                               engine->GetBrushStrokesJson(), AsDouble(saveProgress))) {
        fail("#SaveSessionDataError");
        return;
    }
    emit SignalApplyPresetFinished(run, item->path);
}

void BatchPresenter::RecordPresetOutcome(BatchItemStatus status, const QString& text)
{
    batchitems::SetItemStatus(ItemAt(m_currentRow), status, text);
    if (BatchModel* model = m_view->GetBatchModel())
        if (m_currentRow < model->GetItemsCount())
            model->UpdateRow(m_currentRow);
    ++m_processedCount;
    m_currentRow = m_processedCount.load();
    if (m_processedCount < RowCount())
        ApplyPresetToItem(m_currentRow);
    else
        FinishApplyPreset();
}

void BatchPresenter::OnApplyPresetFinished(int run, QString path)
{
    if (IsRunCurrent(run))
        RecordPresetOutcome(BatchItemStatus::PresetApplied, path);
}

void BatchPresenter::OnApplyPresetSkipped(int run, QString message)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Applying preset skipped ( %1 )\n%2").arg(m_processedCount.load()).arg(message),
                false);
    RecordPresetOutcome(BatchItemStatus::Skipped, message);
}

void BatchPresenter::OnApplyPresetFailed(int run, QString message)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Applying preset failed ( %1 )\n%2").arg(m_processedCount.load()).arg(message),
                false);
    ++m_failedImportCount;
    RecordPresetOutcome(BatchItemStatus::Failed, message);
}

void BatchPresenter::OnApplyPresetCanceled(int run)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::LogCString("Batch Processing: Applying preset canceled", false);
    MarkRemainingCanceled(TranslatorStatus::Tr(QStringLiteral("Canceled by user")));
    FinishApplyPreset();
}

void BatchPresenter::FinishApplyPreset()
{
    JoinItemWorker();
    EndRun();
    m_view->HideUploadProgress();
    ShowBatchLog();
    if (m_browsingManager)
        m_browsingManager->Clear();
    m_view->ResetFilter();
    if (m_failedImportCount == 0 && RowCount() > 0)
        ReturnToSessions();
    m_processedCount = 0;
    m_currentRow = 0;
    m_failedImportCount = 0;
    if (!ReloadBrowser())
        OnBrowserLoadingFinished();
}
