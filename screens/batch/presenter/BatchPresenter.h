#pragma once

#include "screens/account/tokens/IUserTokensView.h"
#include "screens/batch/list/BatchItems.h"
#include "screens/batch/presenter/BatchUploadProgress.h"
#include "screens/batch/presenter/BatchView.h"
#include "screens/batch/presenter/IBatchProgressDelegate.h"
#include "screens/batch/importphotos/PhotoImporterResult.h"
#include "Module/Cloud/Common/BatchChecking/BatchModelChecking.h"
#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "video/processing/results/VideoProcessingResults.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QByteArray>
#include <QObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

Q_DECLARE_METATYPE(revidovuz::PhotoImporterResult)

class AsyncJobRunner;
class TemporaryStorage;
class BatchInteractor;
class BatchPhotoImportDelegate;
class BatchVideoImportDelegate;
class BatchInteractorDelegate;
class BatchViewDelegate;
class FileBrowsingManager;
class IBrowsingManager;
class UserTokensPresenter;
class UploadService;
struct UploadDialogOptions;

namespace cloud {
namespace model3dview {
class Generator;
}
} // namespace cloud
namespace orbsession {
class OrbImportedModelSession;
class Photo3DSessionHandler;
}
struct TexturedMeshJsonBin;
class QImage;

namespace vstreams {
class ITempFolder;
}
namespace vimage {
class IAlphaImportWrapper;
}
namespace revidovuz {
class MultipleVideoProcessing;
class VideoLoader;
}

// The batch screen's presenter: it owns the view, the cloud door and the
// browser engine of the saved-session pane, and drives every batch run.
// A run walks the list's rows one at a time; an item's heavy work runs on
// the one item worker, and its outcome comes back as a queued signal
// stamped with the run's number, so an outcome of an earlier run, or one
// that arrives after its run has ended, is dropped. GUI thread, except the
// worker bodies. Made shared by the batch mode.
class BatchPresenter : public QObject,
                       public IBatchProgressDelegate,
                       public IUserTokensPresenterDelegate,
                       public std::enable_shared_from_this<BatchPresenter>
{
    Q_OBJECT
public:
    explicit BatchPresenter(ModeDialogInfo listeners);
    ~BatchPresenter() override;

    // --- the mode's hooks
    // Opening or reshowing the screen; what the switch handed over is kept
    // only for the mode's own queries.
    void Open(SharedTransmittedContainer data);
    void Close();
    void OnResize();
    QWidget* GetWidget() const;
    BatchView* GetView() const { return m_view.get(); }
    SharedTransmittedContainer GetOpenedData() const { return m_data; }

    // --- the screen's own life
    void OpenOrReshowScreen();
    void PrepareCloudManager();
    void OnAfterOpen();
    void OnWindowLoaded();
    // False when no loading was started.
    bool ReloadBrowser();
    void OnBrowserLoadingFinished();
    void OnClose();
    void ReturnToSessions();
    int GetImportState() const { return m_importState; }
    std::shared_ptr<IBrowsingManager> GetBrowsingManager() const;

    // --- list actions
    void RemoveSelected();
    void RemoveAll(bool quiet);
    void OnHDZoomClicked();
    void OnSelectionChanged();
    void CancelProcessing();

    // --- upload options
    void SetMotion(bool motion);
    void SetPrivate(bool isPrivate);
    void SetPublic();
    void UpdateZoomOptions();
    bool ValidateToken(const QString& token) override;
    void OnCurrentTokenChanged(const QString& token) override;

    // --- adding items
    void AddAll();
    void AddSelected();
    // The file dialog, then AddVideoFiles with what was chosen.
    void AddVideos();
    void AddVideoFiles(const QStringList& files);
    // The folder dialog, then AddPhotoFolders with what was chosen.
    void Add360PhotosForImport();
    void AddPhotoFolders(const QStringList& folders);
    QString GetLastPhotoFolder() const { return m_lastPhotoFolder; }
    QString GetPhotoFilter() const { return m_photoFilter; }

    // --- the import runs
    void StartPhotoImport();
    void StartVideoImport();
    void ImportImages(int row);
    void ImportVideo(int row);
    void FinishImagesImport();
    void FinishVideosImport();
    bool NumberDuplicateTitles();
    std::uint64_t RequiredCacheSpaceMb(const SpItemData& item) const;
    bool ReverseFrameOrder();
    void MarkRemainingCanceled(const QString& text);
    void MarkRemainingImportsCanceled(const QString& text, ImportFailType type);
    // The containers of the run's items; true when the file was written.
    bool SaveImportedImagesAsVXM(std::uint32_t background, std::shared_ptr<vimage::IAlphaImportWrapper> images);
    bool SaveImportedVideoAsVXM(const revidovuz::VideoProcessingResult& selection, std::uint32_t background,
                                std::shared_ptr<vimage::IAlphaImportWrapper> images);
    // 1 for "Retry", 0 otherwise.
    int AskRetryOrAbort(const QString& text);
    int GetFailedImportCount() const { return m_failedImportCount; }

    // --- the import workers' reports, on their threads
    void OnImportImagesFinished(revidovuz::PhotoImporterResult result);
    void OnImportImagesProgress(float fraction);
    void OnVideoLoadingProgress(double fraction);
    void OnVideoLoaded(const revidovuz::VideoLoadingResult& result);
    void OnCacheGenerationFailed();
    void OnVideoProcessingError();
    void OnVideoProcessingProgress(double fraction);
    void OnVideoProcessingComplete();

    // --- the apply-preset run
    void ApplyPreset();
    void ApplyPresetToItem(int row);
    void FinishApplyPreset();
    // The file the item's session lives in: the one its lock holds, else
    // its path; empty for no record. UTF-8.
    static QByteArray GetItemSessionPath(const SpItemData& item);
    // The engine's adjustments and transform as the processing profile a
    // container stores; empty when the adjustments cannot be read.
    static QByteArray CurrentProcessingProfileJson();

    // --- the run spine
    // The batch log over the screen with every entry of the list in row
    // order, as each run ends; returns once the operator closes it.
    void ShowBatchLog();
    // The import runs' end filter; true when nothing remains.
    bool KeepItemsForRetry();
    void JoinItemWorker();
    // Every run's start: a new number, the flags and counters reset; the
    // end lowers jobRunning, after which the run's reports are dropped.
    void BeginRun();
    void EndRun();
    void StartItemWorker(std::function<void()> work);
    bool IsJobRunning() const { return m_jobRunning; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    bool IsStopRequested() const { return m_stopRequested; }
    int CurrentRun() const { return m_run; }
    // A run's report is taken only while that run is still going.
    bool IsRunCurrent(int run) const { return m_jobRunning && run == m_run; }
    // The callable a stage of the current item reports its fraction 0..1
    // through; any thread. Kinds as BatchStageProgress counts them.
    std::function<void(float)> MakeStageProgress(int stageKind);
    // The part of the run's total a stage report stands for.
    static float StageTotal(float current, int processed, int rows, int stageKind);

    // --- the SKU check and the upload run
    void CheckSku();
    void Upload();
    void UploadItem(int row);
    // Emits the outcome itself when the row may not be uploaded.
    bool AdmitUploadItem(int row);
    // False to skip the item; overwrite and the existing model's id out.
    bool ResolveExistingSku(const SpItemData& item, bool& overwrite, QString& modelId);
    void ShowUploadTitles(int row);
    void StartUploadSessionLoader(SpItemData item, bool overwrite, QString modelId);
    // 0 loaded (kind 4 a 3D View, 5 an imported model), 2 short of cache
    // space, other codes a load error. Item worker.
    int LoadItemPhotoSession(const SpItemData& item, int& kind, std::shared_ptr<vstreams::ITempFolder> tempFolder,
                             std::function<void(float)> loadProgress);
    void StartPhotoUpload(SpItemData item);
    // 2 private, 1 unlisted, 0 public.
    static int Visibility(const SpItemData& item);
    // The imported-model upload: the session is read, its mesh exported
    // with a preview on the item worker, and the cloud door uploads it.
    void StartModelUpload(SpItemData item);
    // Item worker; ends with the prepared signal or a failed outcome.
    void LoadImportedModelSession(int run, SpItemData item, std::function<void(float)> loadProgress,
                                  std::function<void(float)> writeProgress);
    bool PrepareMeshData(int run, const std::shared_ptr<orbsession::OrbImportedModelSession>& session,
                         const SpItemData& item, std::function<void(float)> writeProgress);
    // The working mesh packed for upload; empty for a quality above 100 or
    // a mesh that cannot be packed. The session's meshes are let go.
    static std::unique_ptr<TexturedMeshJsonBin> ExportMeshToBuffer(
        const std::shared_ptr<orbsession::OrbImportedModelSession>& session, const QString& name, int quality,
        int textureSize, int flag, std::function<void(float)> progress);
    void MakeUploadParams(UploadDialogOptions& params, const SpItemData& item) const;
    // Six CRLF-ended lines, one per stage code.
    static QByteArray GeneratorResultToText(const cloud::model3dview::GeneratorResult& result);
    void SetModelCheckingStatus(const cloud::ModelCheckingResult& result);
    static void LogModelCheckingResult(const cloud::ModelCheckingResult& result);
    void StartModelChecking();
    void FinishUpload();
    // The user of the client token in use; empty when it cannot be had.
    SharedUserInfo CurrentTokenUser() const;
    bool IsUploadRun() const { return m_uploadRun; }
    // True once for the model upload the run waits for; a cancel stops
    // the wait, so the cancelled upload's late outcome is not the row's.
    bool TakeModelUploadOutcome() { return m_modelUploadAwaited.exchange(false); }

    // --- the upload outcomes (also the cloud door's delegate)
    void OnModelUploaded(SharedUserInfo info, QString id);
    void OnUploadingFailed(QString message);
    void OnUploadingSkipped(QString sku);
    void OnUploadingCanceled();

    // --- the upload progress of the cloud work
    void OnUploadProgress(float fraction) override;
    void OnPostProcessProgress(float fraction) override;
    void OnCheckingProgress(float fraction) override;
    void OnBinaryUploadProgress(float fraction) override;
    void OnPreviewUploadProgress(float fraction) override;
    void OnTextureUploadProgress(float fraction) override;
    // Where the batch's uploads report their progress; the uploads hold it
    // weakly, so a report after the screen is gone is dropped.
    std::weak_ptr<BatchUploadProgress> GetUploadProgress() const { return m_uploadProgress; }

    BatchInteractor* GetInteractor() const { return m_interactor.get(); }
    UserTokensPresenter* GetUserTokensPresenter() const { return m_userTokensPresenter.get(); }
    unsigned GetPresetMask() const { return m_presetMask; }
    const std::shared_ptr<vstreams::ITempFolder>& GetStartupObject() const { return m_startupObject; }

signals:
    void SignalShowTableView();
    void SignalUploadingFailed(QString message);
    // The upload run's own outcomes, stamped with their run.
    void SignalUploadFailed(int run, QString message);
    void SignalUploadSkipped(int run, QString sku);
    void SignalUploadCanceled(int run);
    void SignalPhotoSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId);
    void SignalImportedSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId);
    void SignalNewUploadFinished(int run, cloud::model3dview::GeneratorResult result);
    void SignalMeshDataPrepared(int run);
    void SignalModelCheckingComplete(int run, cloud::BatchModelCheckingResult result);
    void SignalApplyPresetSkipped(int run, QString message);
    void SignalApplyPresetFailed(int run, QString message);
    void SignalApplyPresetFinished(int run, QString message);
    void SignalApplyPresetCanceled(int run);
    void SignalUpdateProgress(float current, float total);
    void SignalUpdateCurrentProgress(float current);
    // The import runs' outcomes, stamped with their run.
    void SignalImportImagesFinished(int run, revidovuz::PhotoImporterResult result);
    void SignalImportImagesFailed(int run, QString message, ImportFailType type);
    void SignalImportImagesCanceled(int run);
    void SignalImportImagesCanceledDiscSpace(int run);
    void SignalSaveImportedImagesAsVXMFinished(int run, QString path);
    void SignalImportVideoFinished(int run, QString path);
    void SignalImportVideoFailed(int run, QString message, ImportFailType type);
    void SignalImportVideoCanceled(int run);
    void SignalImportVideoCanceledDiscSpace(int run);
    void SignalVideoProcessingProgress(int run, double value);
    void SignalVideoProcessingComplete(int run);
    void SignalCacheGenerationFailed(int run);

private:
    void ConnectPresenterSignals();
    void ConnectUploadSignals();
    void LoadUploadSession(int run, SpItemData item, bool overwrite, QString modelId,
                           std::shared_ptr<vstreams::ITempFolder> tempFolder, std::function<void(float)> loadProgress);
    void OnPhotoSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId);
    void OnImportedSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId);
    void OnNewUploadFinished(int run, cloud::model3dview::GeneratorResult result);
    void OnMeshDataPrepared(int run);
    void OnModelCheckingComplete(int run, cloud::BatchModelCheckingResult result);
    // One upload outcome recorded on the current row; then the next row,
    // or the checking after the last.
    void RecordUploadOutcome(BatchItemStatus status, const QString& text);
    void NextUploadOrChecking();
    void ConnectImportSignals();
    void CreatePhotoImporter();
    void InitVideoWorkers();
    // Stops the import workers; none reports afterwards.
    void StopImportWorkers();
    // Start of both import runs; false when nothing starts.
    bool BeginImportRun(bool photos);
    void SetItemTitles(const SpItemData& item);
    void OnImportImagesFinishedImpl(int run, revidovuz::PhotoImporterResult result);
    void HandleImportImagesFinished(revidovuz::PhotoImporterResult result);
    void OnVideoProcessingCompleteImpl(int run);
    void OnVideoProcessingProgressImpl(int run, double value);
    void OnCacheGenerationFailedImpl(int run);
    // One item's outcome recorded; then the next row or the run's end.
    void RecordImportOutcome(bool photos, BatchItemStatus status, const QString& text, ImportFailType type);
    void OnSaveImportedImagesAsVXMFinished(int run, QString path);
    void OnImportVideoFinished(int run, QString path);
    void OnImportImagesFailed(int run, QString message, ImportFailType type);
    void OnImportVideoFailed(int run, QString message, ImportFailType type);
    void OnImportCanceled(int run, bool photos, bool discSpace);
    void FinishImport(bool photos);
    // The shared body of both saves; the session is ready but for writing.
    bool WriteContainer(bool photos, const std::function<bool(const QString&)>& save, std::uint64_t sourceBytes,
                        const QString& path);
    void ReportVideoAnalytics(bool success, int eventKind);
    // The screen's temporary storage, or one of the presenter's own where
    // the screen was given none. GUI thread.
    std::shared_ptr<TemporaryStorage> ImportStorage();
    std::shared_ptr<vstreams::ITempFolder> ImportTempFolder();
    QString VideoProcessingErrorText() const;
    bool IsBrowserEmpty() const;
    int RowCount() const;
    SpItemData ItemAt(int row) const;
    // The apply-preset worker: runs on the item worker and ends with
    // exactly one of the preset result signals.
    void ApplyPresetToSession(int run, SpItemData item, std::function<void(float)> loadProgress,
                              std::function<void(float)> saveProgress,
                              std::shared_ptr<vstreams::ITempFolder> tempFolder);
    // A fixed point of the current item's work, as a share of the run's
    // total; any thread.
    void ReportStageProgress(int run, float marker);
    // Takes the item's session lock before its worker starts; false when
    // the file is held elsewhere. GUI thread.
    bool LockItemSession(const SpItemData& item);
    void OnApplyPresetFinished(int run, QString message);
    void OnApplyPresetSkipped(int run, QString message);
    void OnApplyPresetFailed(int run, QString message);
    void OnApplyPresetCanceled(int run);
    // Records the outcome on the current row and goes on with the next row.
    void RecordPresetOutcome(BatchItemStatus status, const QString& text);
    void OnUpdateProgress(float current, float total);
    // A cloud stage's report on the GUI thread, with its dropping rules.
    void ReportStage(int stageKind, float fraction, bool dropStart, bool neverBack);
    void OnUpdateCurrentProgress(float current);
    // Sets the rows' records with the change, then rebuilds the rows.
    void ChangeSelectedRecords(const std::function<void(CloudItemData&)>& change);
    void SetCheckAllQuietly();

    std::shared_ptr<BatchInteractorDelegate> m_interactorDelegate;
    std::unique_ptr<BatchInteractor> m_interactor;
    std::shared_ptr<BatchViewDelegate> m_viewDelegate;
    std::unique_ptr<BatchView> m_view;
    std::shared_ptr<BatchUploadProgress> m_uploadProgress;
    std::shared_ptr<FileBrowsingManager> m_browsingManager;
    std::shared_ptr<UserTokensPresenter> m_userTokensPresenter;
    std::unique_ptr<std::thread> m_itemWorker;
    unsigned m_presetMask = 0;
    std::shared_ptr<vstreams::ITempFolder> m_startupObject;
    SharedTransmittedContainer m_data;

    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_jobRunning{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_processedCount{0};
    std::atomic<int> m_currentRow{0};
    std::atomic<int> m_failedImportCount{0};
    // Rows of the running run, for progress reports made on workers.
    std::atomic<int> m_runRows{0};
    // What the total bar shows now, so a report that must not go back can
    // be dropped on the worker.
    std::atomic<float> m_shownTotal{0.0f};
    std::atomic<int> m_run{0};
    QString m_photoFilter = QStringLiteral("*.png *.jpg *.jpeg");
    QString m_lastPhotoFolder;
    int m_importState = 0;
    std::mutex m_uploadedModelsMutex;
    std::unordered_map<int, QByteArray> m_uploadedModels;
    bool m_uploadRun = false;
    std::unique_ptr<UploadService> m_uploadService;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_uploadSession;
    std::unique_ptr<cloud::model3dview::Generator> m_generator;
    // The imported model in work: written on the item worker, read on the
    // GUI thread only after the prepared signal.
    std::unique_ptr<UploadDialogOptions> m_modelUploadParams;
    // The cloud model the row in work replaces; it goes only once the new
    // model is stored whole. GUI thread: the upload is handed a copy.
    QString m_replacedModelId;
    // The replacement the 3D View in upload was given, for its failure line:
    // a pipeline that stops before it reads its settings reports none.
    cloud::ModelReplacement m_photoReplacement;
    std::unique_ptr<QImage> m_modelPreview;
    std::unique_ptr<TexturedMeshJsonBin> m_modelBuffer;
    std::atomic<bool> m_modelUploadAwaited{false};
    std::unique_ptr<cloud::BatchModelChecking> m_modelChecking;

    // The import runs' workers and the state of the item in work.
    std::shared_ptr<BatchPhotoImportDelegate> m_photoImportDelegate;
    std::unique_ptr<AsyncJobRunner> m_photoImporter;
    std::unique_ptr<BatchVideoImportDelegate> m_videoImportDelegate;
    std::unique_ptr<revidovuz::VideoLoader> m_videoLoader;
    std::unique_ptr<revidovuz::MultipleVideoProcessing> m_videoProcessing;
    std::mutex m_videoMutex;
    revidovuz::VideoLoadingResult m_loadedVideo;
    std::shared_ptr<vimage::IAlphaImportWrapper> m_imageSource;
    std::uint32_t m_backgroundColour = 0xFF000000u;
    std::uint64_t m_videoFileSize = 0;
    QString m_registeredFolder;
    std::shared_ptr<TemporaryStorage> m_ownStorage;
    // Taken on the GUI thread for the video loader's thread.
    std::shared_ptr<TemporaryStorage> m_videoStorage;
    std::shared_ptr<vstreams::ITempFolder> m_videoTempFolder;
};
