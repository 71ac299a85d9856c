#include "screens/batch/presenter/BatchPresenter.h"

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "screens/batch/presenter/BatchImportDelegates.h"
#include "screens/batch/presenter/BatchInteractorDelegate.h"
#include "screens/batch/presenter/BatchViewDelegate.h"
#include "screens/batchstageprogress/BatchStageProgress.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/loading/VideoLoader.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString BatchViewText(const char* text)
{
    return QCoreApplication::translate("BatchView", text);
}

} // namespace

BatchPresenter::BatchPresenter(ModeDialogInfo listeners)
    : m_interactorDelegate(std::make_shared<BatchInteractorDelegate>(this))
    , m_interactor(std::make_unique<BatchInteractor>(m_interactorDelegate))
    , m_viewDelegate(std::make_shared<BatchViewDelegate>(this))
    , m_view(std::make_unique<BatchView>(std::move(listeners), m_viewDelegate))
    , m_uploadProgress(std::make_shared<BatchUploadProgress>(m_view->ViewWidget()))
    , m_browsingManager(std::make_shared<FileBrowsingManager>())
{
    qRegisterMetaType<ImportFailType>("ImportFailType");
    ConnectPresenterSignals();
    ConnectImportSignals();
}

BatchPresenter::~BatchPresenter()
{
    // A worker still running must see the cancel before it is joined, and a
    // joinable thread left at destruction would end the process.
    CancelProcessing();
    m_cancelRequested = true;
    JoinItemWorker();
    StopImportWorkers();
    m_jobRunning = false;
}

void BatchPresenter::ConnectPresenterSignals()
{
    connect(m_browsingManager.get(), &FileBrowsingManager::SignalLoadingFinished, this,
            &BatchPresenter::OnBrowserLoadingFinished, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalApplyPresetSkipped, this, &BatchPresenter::OnApplyPresetSkipped,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalApplyPresetFailed, this, &BatchPresenter::OnApplyPresetFailed,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalApplyPresetCanceled, this, &BatchPresenter::OnApplyPresetCanceled,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalApplyPresetFinished, this, &BatchPresenter::OnApplyPresetFinished,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalUpdateProgress, this, &BatchPresenter::OnUpdateProgress,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalUpdateCurrentProgress, this, &BatchPresenter::OnUpdateCurrentProgress,
            Qt::QueuedConnection);
}

void BatchPresenter::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
    OpenOrReshowScreen();
}

void BatchPresenter::Close()
{
    OnClose();
}

void BatchPresenter::OnResize()
{
    m_view->OnResize();
}

QWidget* BatchPresenter::GetWidget() const
{
    return m_view->ViewWidget();
}

std::shared_ptr<IBrowsingManager> BatchPresenter::GetBrowsingManager() const
{
    return m_browsingManager;
}

int BatchPresenter::RowCount() const
{
    BatchModel* model = m_view->GetBatchModel();
    return model ? model->GetItemsCount() : 0;
}

SpItemData BatchPresenter::ItemAt(int row) const
{
    BatchModel* model = m_view->GetBatchModel();
    if (!model || row < 0 || row >= model->GetItemsCount())
        return {};
    return model->GetSpItem(row);
}

bool BatchPresenter::IsBrowserEmpty() const
{
    return !m_browsingManager || m_browsingManager->GetItemsCount() == 0;
}

void BatchPresenter::OnClose()
{
    m_data.reset();
    m_uploadProgress->Finish();
    m_view->CloseTable();
    m_interactor->DestroyCloudManager();
    m_view->SetViewMode(Sessions);
    m_view->SetProfilesEnabled(true);
    m_startupObject.reset();
}

void BatchPresenter::ReturnToSessions()
{
    if (BatchModel* model = m_view->GetBatchModel())
        model->ClearItems();
    m_view->SetViewMode(Sessions);
    SetCheckAllQuietly();
    m_view->UpdateSelectedItemsLabel();
    m_view->UpdateControls(IsBrowserEmpty());
    m_importState = 0;
}

void BatchPresenter::SetCheckAllQuietly()
{
    QCheckBox* box = m_view->GetCheckAllBox();
    if (!box)
        return;
    const std::vector<int> selected = m_view->GetSelectedRows();
    const bool all = !selected.empty() && int(selected.size()) >= RowCount();
    const bool blocked = box->blockSignals(true);
    box->setChecked(all);
    box->blockSignals(blocked);
}

bool BatchPresenter::KeepItemsForRetry()
{
    BatchModel* model = m_view->GetBatchModel();
    if (!model)
        return true;
    const BatchItems kept = batchitems::KeepItemsForRetry(model->GetItems());
    model->SetItems(kept);
    return model->GetItemsCount() == 0;
}

void BatchPresenter::ShowBatchLog()
{
    BatchModel* model = m_view->GetBatchModel();
    BatchLogModel::Entries entries;
    for (int row = 0; model && row < model->GetItemsCount(); ++row)
        entries.push_back(model->GetSpItem(row));
    VexaBatchLog log(m_view.get());
    log.ShowLog(entries);
}

void BatchPresenter::JoinItemWorker()
{
    if (m_itemWorker && m_itemWorker->joinable())
        m_itemWorker->join();
    m_itemWorker.reset();
}

void BatchPresenter::StartItemWorker(std::function<void()> work)
{
    JoinItemWorker();
    m_itemWorker = std::make_unique<std::thread>(std::move(work));
}

void BatchPresenter::BeginRun()
{
    ++m_run;
    m_cancelRequested = false;
    m_stopRequested = false;
    m_jobRunning = true;
    m_processedCount = 0;
    m_currentRow = 0;
    m_failedImportCount = 0;
    m_shownTotal = 0.0f;
    m_runRows = RowCount();
}

void BatchPresenter::EndRun()
{
    m_jobRunning = false;
}

float BatchPresenter::StageTotal(float current, int processed, int rows, int stageKind)
{
    return BatchStageProgress(current, processed, rows, stageKind);
}

std::function<void(float)> BatchPresenter::MakeStageProgress(int stageKind)
{
    const int run = m_run;
    return [this, stageKind, run](float fraction) {
        if (run != m_run)
            return;
        const float current = fraction * 100.0f;
        // The first two stages of a model upload report their start noise.
        if ((stageKind == 0 || stageKind == 1) && current < 2.0f)
            return;
        const float total = StageTotal(current, m_processedCount, m_runRows, stageKind);
        if (stageKind == 1 && total < m_shownTotal)
            return;
        emit SignalUpdateProgress(current, total);
    };
}

void BatchPresenter::OnUpdateProgress(float current, float total)
{
    m_shownTotal = total;
    m_view->SetUploadProgress(current, total);
}

void BatchPresenter::OnUpdateCurrentProgress(float current)
{
    if (VexaUploadProgress* window = m_view->UploadProgress())
        emit window->SignalSetCurrentProgress(static_cast<int>(current));
}

// --- the apply-preset run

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
    StartItemWorker([this, run, item] { ApplyPresetToSession(run, item); });
}

void BatchPresenter::ApplyPresetToSession(int run, SpItemData item)
{
    const std::function<void(float)> loading = MakeStageProgress(9);
    loading(0.0f);
    if (m_cancelRequested) {
        emit SignalApplyPresetCanceled(run);
        return;
    }
    const QFileInfo file(item->path);
    if (!file.isFile() || !file.isReadable()) {
        emit SignalApplyPresetFailed(run, QStringLiteral("Batch Processing: Can't open file %1").arg(item->path));
        return;
    }
    loading(1.0f);
    // The session's images are not rewritten here: the item keeps its
    // content and says so in the log.
    emit SignalApplyPresetSkipped(run, QStringLiteral("Batch Processing: The preset was not applied to %1").arg(item->path));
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

void BatchPresenter::OnApplyPresetFinished(int run, QString message)
{
    if (IsRunCurrent(run))
        RecordPresetOutcome(BatchItemStatus::PresetApplied, message);
}

void BatchPresenter::OnApplyPresetSkipped(int run, QString message)
{
    if (IsRunCurrent(run))
        RecordPresetOutcome(BatchItemStatus::Skipped, message);
}

void BatchPresenter::OnApplyPresetFailed(int run, QString message)
{
    if (IsRunCurrent(run))
        RecordPresetOutcome(BatchItemStatus::Failed, message);
}

void BatchPresenter::OnApplyPresetCanceled(int run)
{
    if (!IsRunCurrent(run))
        return;
    for (int row = m_currentRow; row < RowCount(); ++row)
        batchitems::SetItemStatus(ItemAt(row), BatchItemStatus::Canceled, QString());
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

// --- the imported-model upload's outcomes

void BatchPresenter::OnModelUploaded(SharedUserInfo, QString id)
{
    std::lock_guard<std::mutex> lock(m_uploadedModelsMutex);
    m_uploadedModels[m_currentRow] = id.toUtf8();
    batchitems::SetItemStatus(ItemAt(m_currentRow), BatchItemStatus::Uploaded, QString());
}

void BatchPresenter::OnUploadingFailed(QString message)
{
    batchitems::SetItemStatus(ItemAt(m_currentRow), BatchItemStatus::Failed, message);
}

void BatchPresenter::OnUploadingCanceled()
{
    batchitems::SetItemStatus(ItemAt(m_currentRow), BatchItemStatus::Canceled, QString());
}

// --- progress of the cloud work

void BatchPresenter::ReportStage(int stageKind, float fraction, bool dropStart, bool neverBack)
{
    const float current = fraction * 100.0f;
    if (dropStart && current < 2.0f)
        return;
    const float total = StageTotal(current, m_processedCount, m_runRows, stageKind);
    if (neverBack && total < m_shownTotal)
        return;
    m_shownTotal = total;
    m_view->SetUploadProgress(current, total);
}

void BatchPresenter::OnUploadProgress(float fraction)
{
    ReportStage(11, fraction, false, false);
}

void BatchPresenter::OnPostProcessProgress(float fraction)
{
    ReportStage(5, fraction, true, false);
}

void BatchPresenter::OnCheckingProgress(float fraction)
{
    m_view->SetUploadProgress(fraction * 100.0f, 100.0f);
}

void BatchPresenter::OnBinaryUploadProgress(float fraction)
{
    ReportStage(2, fraction, true, false);
}

void BatchPresenter::OnPreviewUploadProgress(float fraction)
{
    ReportStage(4, fraction, true, false);
}

void BatchPresenter::OnTextureUploadProgress(float fraction)
{
    ReportStage(3, fraction, true, true);
}
