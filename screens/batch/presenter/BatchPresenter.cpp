/*
 * Ties the batch screen together: it owns the view, the cloud door and the browsing manager, keeps
 * the counters of the current run and turns stage fractions into the shown percentages. BeginRun
 * resets the counters and raises the run number, by which stage callbacks of an earlier run are
 * recognised and ignored. The presenter's own signals are queued, so their slots run on its
 * thread. One item worker exists at a time, and it is joined before another starts and before the
 * presenter is destroyed.
 */
#include "screens/batch/presenter/BatchPresenter.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Module/Cloud/Common/Model3DView/Generator.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "screens/batch/presenter/BatchImportDelegates.h"
#include "screens/batch/presenter/BatchInteractorDelegate.h"
#include "screens/batch/presenter/BatchViewDelegate.h"
#include "screens/batchstageprogress/BatchStageProgress.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/loading/VideoLoader.h"

#include <QCheckBox>
#include <QImage>
#include <QCoreApplication>

// The interactor holds its delegate weakly, so m_interactorDelegate must stay a member or the
// cloud reports would reach nobody. The view must exist before the upload progress, which takes
// the view's widget.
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
    ConnectUploadSignals();
}

BatchPresenter::~BatchPresenter()
{
    // A worker still running must see the cancel before it is joined, and a
    // joinable thread left at destruction would end the process.
    CancelProcessing();
    // Set directly before the joins, so that the flag is up by then whichever way CancelProcessing
    // went.
    m_cancelRequested = true;
    JoinItemWorker();
    StopImportWorkers();
    // Their threads report through this object; they end while it is whole.
    m_generator.reset();
    m_modelChecking.reset();
    m_jobRunning = false;
}

// Queued connections run these slots from this object's event loop, even when a signal is emitted
// on another thread.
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

// A missing model counts as zero rows.
int BatchPresenter::RowCount() const
{
    BatchModel* model = m_view->GetBatchModel();
    return model ? model->GetItemsCount() : 0;
}

SpItemData BatchPresenter::ItemAt(int row) const
{
    BatchModel* model = m_view->GetBatchModel();
    // A row outside the list gives a null pointer, which the caller must test for.
    if (!model || row < 0 || row >= model->GetItemsCount())
        return {};
    return model->GetSpItem(row);
}

bool BatchPresenter::IsBrowserEmpty() const
{
    return !m_browsingManager || m_browsingManager->GetItemsCount() == 0;
}

// The presenter and its interactor stay usable: only the cloud manager is destroyed, and the
// interactor's next SetUserInfo makes a new one.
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
    // The items go first, so the check-all box and the controls set below already find the emptied
    // list.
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
    // An empty table would pass the count test as 0 >= 0, so an empty selection is excluded first.
    // With three rows, three selected tick the box and two clear it.
    const bool all = !selected.empty() && int(selected.size()) >= RowCount();
    // Blocking keeps the box's change from reaching its listeners as if the operator had clicked.
    // The earlier blocking state is put back afterwards.
    const bool blocked = box->blockSignals(true);
    box->setChecked(all);
    box->blockSignals(blocked);
}

// Replaces the list with the items kept for a retry and answers true when none remain or there is
// no model.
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
    // The entries share the model's items instead of copying them. Without a model the loop never
    // runs and the log opens empty.
    for (int row = 0; model && row < model->GetItemsCount(); ++row)
        entries.push_back(model->GetSpItem(row));
    VexaBatchLog log(m_view.get());
    log.ShowLog(entries);
}

void BatchPresenter::JoinItemWorker()
{
    // Blocks until the worker ends, so the worker itself must not call this: a thread cannot join
    // itself.
    if (m_itemWorker && m_itemWorker->joinable())
        m_itemWorker->join();
    m_itemWorker.reset();
}

void BatchPresenter::StartItemWorker(std::function<void()> work)
{
    // Replacing a thread that is still joinable would terminate the process, so the earlier worker
    // is waited for first.
    JoinItemWorker();
    m_itemWorker = std::make_unique<std::thread>(std::move(work));
}

void BatchPresenter::BeginRun()
{
    // Raising the number silences callbacks made by MakeStageProgress for earlier runs.
    ++m_run;
    m_cancelRequested = false;
    m_stopRequested = false;
    m_jobRunning = true;
    m_processedCount = 0;
    m_currentRow = 0;
    m_failedImportCount = 0;
    m_shownTotal = 0.0f;
    // The row count is taken once, so the totals of a run keep the same divisor input even if the
    // list changes.
    m_runRows = RowCount();
}

void BatchPresenter::EndRun()
{
    // The counters and the run number stay until the next BeginRun.
    m_jobRunning = false;
}

float BatchPresenter::StageTotal(float current, int processed, int rows, int stageKind)
{
    return BatchStageProgress(current, processed, rows, stageKind);
}

std::function<void(float)> BatchPresenter::MakeStageProgress(int stageKind)
{
    // The number is captured by value and compared with the live m_run at each call. The callback
    // also captures this, so it must not be called after the presenter is gone.
    const int run = m_run;
    return [this, stageKind, run](float fraction) {
        if (run != m_run)
            return;
        const float current = fraction * 100.0f;
        // The first two stages of a model upload report their start noise.
        if ((stageKind == 0 || stageKind == 1) && current < 2.0f)
            return;
        const float total = StageTotal(current, m_processedCount, m_runRows, stageKind);
        // Compares with the total last shown, not last emitted: m_shownTotal changes only once the
        // queued slot has run.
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
    // Moves the current bar only and leaves the total alone. The cast truncates, so 99.9 shows as
    // 99, and without a window the report is dropped.
    if (VexaUploadProgress* window = m_view->UploadProgress())
        emit window->SignalSetCurrentProgress(static_cast<int>(current));
}

// --- the imported-model upload's outcomes

// --- progress of the cloud work

void BatchPresenter::ReportStage(int stageKind, float fraction, bool dropStart, bool neverBack)
{
    // Shows the progress directly, without the run number test of MakeStageProgress. With
    // dropStart, anything under 2 percent is ignored.
    const float current = fraction * 100.0f;
    if (dropStart && current < 2.0f)
        return;
    const float total = StageTotal(current, m_processedCount, m_runRows, stageKind);
    // An equal total still passes, so the current value can move while the total stands still.
    if (neverBack && total < m_shownTotal)
        return;
    // Stored for stages without neverBack too, so such a stage can lower the mark that later
    // reports are compared with.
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
    // The total is fixed at 100 and m_shownTotal is left alone, so checking does not affect later
    // comparisons.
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
    // Unlike the binary and preview reports, this one may not pull the total back.
    ReportStage(3, fraction, true, true);
}
