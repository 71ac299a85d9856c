#include "screens/batch/presenter/BatchPresenter.h"

#include "formats/session/convert/VXMConverter.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Module/Cloud/Common/Model3DView/Generator.h"
#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"
#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"
#include "screens/cloud/upload3dview/Upload3DViewBatchPollingPresenter.h"
#include "screens/cloud/upload3dview/Upload3DViewBatchProgressPresenter.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// A legacy session is unpacked into the cache folder before it uploads.
constexpr float kConversionSpaceMb = 10240.0f;

QString BatchViewText(const char* text)
{
    return QCoreApplication::translate("BatchView", text);
}

QString MessageText(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

void ShowMessage(const QString& text, QWidget* parent)
{
    VexaMessageBox box(QString(), text, parent);
    ExecMessageBox(&box);
}

std::function<void(double)> AsDouble(const std::function<void(float)>& progress)
{
    return [progress](double fraction) {
        if (progress)
            progress(static_cast<float>(fraction));
    };
}

cloud::model3dview::JpegOptions Jpeg(int quality, int optimize, int progressive)
{
    cloud::model3dview::JpegOptions options;
    options.quality = quality;
    options.optimize = optimize > 0;
    options.progressive = progressive > 0;
    return options;
}

} // namespace

int BatchPresenter::Visibility(const SpItemData& item)
{
    const auto cloudItem = std::dynamic_pointer_cast<CloudItemData>(item);
    if (!cloudItem)
        return 0;
    if (cloudItem->isPrivate)
        return 2;
    return cloudItem->isUnlisted ? 1 : 0;
}

void BatchPresenter::ConnectUploadSignals()
{
    cloud::model3dview::RegisterGeneratorResultMetaType();
    qRegisterMetaType<cloud::BatchModelCheckingResult>("cloud::BatchModelCheckingResult");
    qRegisterMetaType<SpItemData>("SpItemData");
    connect(this, &BatchPresenter::SignalUploadFailed, this,
            [this](int run, QString message) {
                if (IsRunCurrent(run))
                    OnUploadingFailed(message);
            },
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalUploadSkipped, this,
            [this](int run, QString sku) {
                if (IsRunCurrent(run))
                    OnUploadingSkipped(sku);
            },
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalUploadCanceled, this,
            [this](int run) {
                if (IsRunCurrent(run))
                    OnUploadingCanceled();
            },
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalPhotoSessionLoaded, this, &BatchPresenter::OnPhotoSessionLoaded,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportedSessionLoaded, this, &BatchPresenter::OnImportedSessionLoaded,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalNewUploadFinished, this, &BatchPresenter::OnNewUploadFinished,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalMeshDataPrepared, this, &BatchPresenter::OnMeshDataPrepared,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalModelCheckingComplete, this, &BatchPresenter::OnModelCheckingComplete,
            Qt::QueuedConnection);
}

SharedUserInfo BatchPresenter::CurrentTokenUser() const
{
    const QString token = m_userTokensPresenter ? m_userTokensPresenter->GetCurrentTokenName() : QString();
    if (token.isEmpty())
        return {};
    return UserForClientToken(token);
}

// --- the SKU check

void BatchPresenter::CheckSku()
{
    const int rows = RowCount();
    if (rows == 0) {
        ShowMessage(QStringLiteral("#EmptyProcessingList"), m_view.get());
        return;
    }
    if (SignInGate::Instance().EnsureSignedIn(m_view.get(), true, true) == 0)
        return;
    const SharedUserInfo user = CurrentTokenUser();
    if (!user || !user->IsValid()) {
        ShowMessage(QStringLiteral("#UserTokenProblem"), m_view.get());
        return;
    }
    m_interactor->SetUserInfo(user);
    m_cancelRequested = false;
    m_stopRequested = false;
    m_jobRunning = true;
    m_view->ShowUploadProgress();
    QApplication::processEvents();
    m_processedCount = 0;
    m_currentRow = m_processedCount.load();

    // Case-sensitive: the cloud tells "ABC" from "abc" itself.
    std::set<QString> seen;
    bool ok = true;
    const auto selectCurrent = [this] {
        if (auto* table = m_view->GetTableView())
            table->selectRow(m_processedCount);
    };
    for (int i = 0; i < rows; ++i) {
        if (m_cancelRequested)
            break;
        const SpItemData item = ItemAt(m_currentRow);
        const auto record = std::dynamic_pointer_cast<CloudItemData>(item);
        const QString sku = record ? record->sku : QString();
        if (!sku.isEmpty()) {
            if (seen.count(sku) != 0) {
                ShowMessage(MessageText("#SKUAlreadyInBatchList").arg(sku), m_view.get());
                selectCurrent();
                ok = false;
                break;
            }
            seen.insert(sku);
            const int current = (i % 2 == 0) ? 30 : 60;
            m_view->SetUploadProgress(current, (i * 100 + current) / rows);
            m_view->SetUploadTitles(QStringLiteral("%1 %2").arg(BatchViewText("Current:"), sku),
                                    QStringLiteral("%1 %2 / %3").arg(BatchViewText("Total:")).arg(i + 1).arg(rows));
            ok = m_interactor->CheckSkuFormat(sku);
            if (!ok) {
                selectCurrent();
                break;
            }
            QString modelId;
            ok = cloud::CloudUtils::CheckSku(sku, user, modelId);
            if (!ok) {
                ShowMessage(MessageText("#SKUAlreadyInUse").arg(sku), m_view.get());
                selectCurrent();
                break;
            }
        }
        ++m_processedCount;
        m_currentRow = m_processedCount.load();
    }
    m_jobRunning = false;
    m_view->HideUploadProgress();
    if (ok)
        ShowMessage(MessageText(m_cancelRequested ? "#SKUCheckCanceled" : "#SKUCheckFinished"), m_view.get());
}

// --- the upload run

void BatchPresenter::Upload()
{
    if (RowCount() == 0) {
        ShowMessage(QStringLiteral("#EmptyProcessingList"), m_view.get());
        return;
    }
    if (SignInGate::Instance().EnsureSignedIn(m_view.get(), true, true) == 0)
        return;
    const SharedUserInfo user = CurrentTokenUser();
    if (!user || !user->IsValid()) {
        ShowMessage(QStringLiteral("#UserTokenProblem"), m_view.get());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_uploadedModelsMutex);
        m_uploadedModels.clear();
    }
    BeginRun();
    m_uploadRun = true;
    m_interactor->SetUserInfo(user);
    m_view->ShowUploadProgress();
    QApplication::processEvents();
    m_processedCount = 0;
    m_currentRow = m_processedCount.load();
    UploadItem(m_currentRow);
}

void BatchPresenter::UploadItem(int row)
{
    // A cancel pressed while nothing cancellable ran ends the run here.
    if (m_stopRequested || m_cancelRequested) {
        emit SignalUploadCanceled(m_run);
        return;
    }
    if (!AdmitUploadItem(row))
        return;
    ShowUploadTitles(row);
    const SpItemData item = ItemAt(row);
    bool overwrite = false;
    QString modelId;
    if (!ResolveExistingSku(item, overwrite, modelId)) {
        const auto record = std::dynamic_pointer_cast<CloudItemData>(item);
        emit SignalUploadSkipped(m_run, record ? record->sku : QString());
        return;
    }
    StartUploadSessionLoader(item, overwrite, modelId);
}

bool BatchPresenter::AdmitUploadItem(int row)
{
    const SpItemData item = ItemAt(row);
    if (!item) {
        emit SignalUploadFailed(m_run, QStringLiteral("Batch Processing: Incorrect item index %1").arg(row));
        return false;
    }
    if (m_cancelRequested) {
        emit SignalUploadCanceled(m_run);
        return false;
    }
    if (!LockItemSession(item)) {
        emit SignalUploadFailed(m_run, MessageText("#FileMightBeLocked").arg(item->path));
        return false;
    }
    return true;
}

void BatchPresenter::ShowUploadTitles(int row)
{
    if (const SpItemData item = ItemAt(row))
        m_view->SetUploadTitles(QStringLiteral("%1 %2").arg(BatchViewText("Current:"), item->name),
                                QStringLiteral("%1 %2 / %3")
                                    .arg(BatchViewText("Total:"))
                                    .arg(m_processedCount + 1)
                                    .arg(RowCount()));
}

bool BatchPresenter::ResolveExistingSku(const SpItemData& item, bool& overwrite, QString& modelId)
{
    overwrite = false;
    modelId.clear();
    const auto record = std::dynamic_pointer_cast<CloudItemData>(item);
    if (!record)
        return false;
    if (record->sku.isEmpty())
        return true;
    if (!m_uploadService)
        m_uploadService = std::make_unique<UploadService>();
    const SharedUserInfo user = m_interactor->GetUserInfo();
    m_uploadService->SetUserInfo(user);
    for (;;) {
        QString found;
        if (!m_uploadService->GetModelIdByKey(record->sku, found) || found.isEmpty())
            return true;
        modelId = found;
        if (m_view->IsOverwriteChecked()) {
            overwrite = true;
            return true;
        }
        QString sku = record->sku;
        const int answer = AskSkuConflict(found, sku, user);
        if (answer == sku::ConflictOverwrite) {
            overwrite = true;
            return true;
        }
        if (answer != sku::ConflictRenamed)
            return false;
        // The new SKU is the item's from now on, and is looked up again.
        record->sku = sku;
        modelId.clear();
    }
}

void BatchPresenter::StartUploadSessionLoader(SpItemData item, bool overwrite, QString modelId)
{
    const int run = m_run;
    std::function<void(float)> loadProgress = MakeStageProgress(9);
    std::shared_ptr<vstreams::ITempFolder> tempFolder = ImportTempFolder();
    StartItemWorker([this, run, item, overwrite, modelId, tempFolder, loadProgress] {
        LoadUploadSession(run, item, overwrite, modelId, tempFolder, loadProgress);
    });
}

void BatchPresenter::LoadUploadSession(int run, SpItemData item, bool overwrite, QString modelId,
                                       std::shared_ptr<vstreams::ITempFolder> tempFolder,
                                       std::function<void(float)> loadProgress)
{
    int kind = 6;
    const int result = LoadItemPhotoSession(item, kind, tempFolder, loadProgress);
    if (result == 2) {
        emit SignalUploadFailed(run, MessageText("#OrbSessionLoadErrorNotEnoughSpace"));
        return;
    }
    if (result != 0) {
        emit SignalUploadFailed(run, MessageText("#LoadSessionDataError"));
        return;
    }
    if (kind == 4)
        emit SignalPhotoSessionLoaded(run, item, overwrite, modelId);
    else if (kind == 5)
        emit SignalImportedSessionLoaded(run, item, overwrite, modelId);
    else
        emit SignalUploadFailed(run, MessageText("#UploadingNotSupported"));
}

int BatchPresenter::LoadItemPhotoSession(const SpItemData& item, int& kind,
                                         std::shared_ptr<vstreams::ITempFolder> tempFolder,
                                         std::function<void(float)> loadProgress)
{
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    if (!record)
        return 1;
    // Held for the whole load: the status handler may let the item go.
    const std::shared_ptr<IVexaLockFile> lock = record->sessionLock;
    const std::string path = GetItemSessionPath(item).toStdString();
    if (path.empty())
        return 1;
    std::shared_ptr<vexaformat::IVXMContainer> container;
    if (vexaformat::legacy::IsLegacySessionFile(path)) {
        if (!FileUtils::HasFreeSpace(DataPaths::CacheDir(), kConversionSpaceMb))
            return 2;
        int category = -1;
        if (!vexaformat::legacy::GetLegacySessionInfo(path, category))
            return 3;
        // An imported model is read by its own loader once on the GUI side.
        if (category == vexaformat::legacy::kCategoryImportedModel) {
            kind = 5;
            return 0;
        }
        if (category == vexaformat::legacy::kCategory3DView)
            kind = 4;
        const VXMConverter::Result converted = VXMConverter::Convert(tempFolder, path, lock, AsDouble(loadProgress));
        if (converted.code == VXMConverter::kConverted)
            container = converted.container;
    } else {
        container = vexaformat::OpenVXMContainer(path);
    }
    if (!container)
        return 4;
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>(tempFolder ? tempFolder->CreateSubFolder()
                                                                                   : nullptr);
    session->CreateSession();
    if (!container->IsType("3DView"))
        return 0;
    kind = 4;
    if (session->LoadFromContainer(container, AsDouble(loadProgress)) != orbsession::kSessionLoaded)
        return 5;
    // Read on the GUI thread only after the loaded signal has arrived.
    m_uploadSession = session;
    return 0;
}

void BatchPresenter::OnPhotoSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId)
{
    if (!IsRunCurrent(run))
        return;
    JoinItemWorker();
    // The old model stays until the new one is stored whole: a 3D View
    // whose upload fails must not cost it.
    m_replacedModelId = overwrite ? modelId : QString();
    StartPhotoUpload(item);
}

void BatchPresenter::OnImportedSessionLoaded(int run, SpItemData item, bool overwrite, QString modelId)
{
    if (!IsRunCurrent(run))
        return;
    JoinItemWorker();
    // The old model stays until the new one is stored whole: a session
    // that fails to load or to upload must not cost it.
    m_replacedModelId = overwrite ? modelId : QString();
    StartModelUpload(item);
}

void BatchPresenter::MakeUploadParams(UploadDialogOptions& params, const SpItemData& item) const
{
    params = UploadDialogOptions();
    params.type = 0;
    params.access = 0;
    if (item) {
        params.title = item->name;
        if (const auto record = std::dynamic_pointer_cast<CloudItemData>(item))
            params.sku = record->sku;
        params.access = Visibility(item);
    }
    if (QCheckBox* zoom = m_view->GetZoomBox())
        params.zoom = zoom->isChecked();
    if (QCheckBox* hdZoom = m_view->GetHDZoomBox())
        params.hdZoom = hdZoom->isChecked();
    params.backgroundColor = params.backgroundColor.toUpper();
    params.arContentAvailable = m_uploadSession && m_uploadSession->HasARSessionData();
}

void BatchPresenter::StartPhotoUpload(SpItemData item)
{
    const int run = m_run;
    const Image3DViewParams& view = Settings::Image3DView();
    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    cloud::model3dview::GeneratorInput input;
    input.sessionHandler = m_uploadSession;
    input.engine = engine;
    input.tempFolder = m_uploadSession ? m_uploadSession->GetTempFolder() : nullptr;
    input.previewSize = view.ImagePreviewSize;
    input.previewJpeg = Jpeg(view.UploadPreviewQuality, view.UploadPreviewOptimize, view.UploadPreviewProgressive);
    input.uploadJpeg = Jpeg(view.UploadQuality, view.UploadOptimize, view.UploadProgressive);
    input.levelBounds = {view.AdvancedBaseQualityMax, view.AdvancedSDQualityMin, view.AdvancedSDQualityMax,
                         view.AdvancedHDQualityMin};
    input.subPackMaxSizeMB = view.AdvancedSubPackMaxSizeMB;
    input.packMaxSizesMB = {view.AdvancedBasePackMaxSizeMB, view.AdvancedSDPackMaxSizeMB,
                            view.AdvancedHDPackMaxSizeMB};
    if (engine) {
        input.startFrame = GetStartFrameIndex(*engine);
        input.colorFilterAction = CreateColorFilterAction(*engine);
    }
    input.firstSubPackImageCount = view.AdvancedFirstSubpackImagesCount;
    UploadDialogOptions params;
    MakeUploadParams(params, item);
    const QString replaced = std::exchange(m_replacedModelId, QString());
    m_photoReplacement = cloud::ModelReplacement{replaced, params.sku};
    // The pipeline replaces the model that holds the SKU once the new one
    // is stored whole and, as the player's upload does, processed: the old
    // model must not go for one the cloud then fails. Only a view that
    // replaces nothing leaves its checking to the run's end.
    input.skipChecking = !m_photoReplacement.IsWanted();
    input.pollingDelegate = std::make_shared<Upload3DViewBatchPollingPresenter>(params, CurrentTokenUser(), replaced);
    input.progressDelegate = Upload3DViewBatchProgressPresenter::Make(
        std::weak_ptr<IBatchProgressDelegate>(std::static_pointer_cast<IBatchProgressDelegate>(shared_from_this())));
    // On the pipeline's thread: the queued connection brings it here.
    input.resultCallback = [this, run](const cloud::model3dview::GeneratorResult& result) {
        emit SignalNewUploadFinished(run, result);
    };
    m_generator.reset();
    m_generator = std::make_unique<cloud::model3dview::Generator>();
    if (m_stopRequested || m_cancelRequested) {
        emit SignalUploadCanceled(run);
        return;
    }
    m_generator->Start(input);
}

QByteArray BatchPresenter::GeneratorResultToText(const cloud::model3dview::GeneratorResult& result)
{
    using namespace cloud::model3dview;
    const QString text = QStringLiteral("overall: %1\r\npolling: %2\r\npreparing: %3\r\npacking: %4\r\n"
                                        "uploading: %5\r\nchecking: %6\r\n")
                             .arg(GeneratorCodeName(result.code), PollingCodeName(result.pollingCode),
                                  PreparingCodeName(result.preparingCode), PackingCodeName(result.packingCode),
                                  UploadingCodeName(result.uploadingCode), ModelStatusName(result.checkingCode));
    return text.toUtf8();
}

void BatchPresenter::OnNewUploadFinished(int run, cloud::model3dview::GeneratorResult result)
{
    if (!IsRunCurrent(run))
        return;
    const cloud::ModelReplacement replacement = std::exchange(m_photoReplacement, cloud::ModelReplacement());
    const int canceled = static_cast<int>(cloud::model3dview::GeneratorCode::canceled);
    if (result.code == 0) {
        // Stored, but the model it replaces or its SKU stayed where it was:
        // the row says which.
        const QString stoppedShort =
            cloud::ReplacementFailureText(result.replacementResult, result.replacement.sku);
        if (!stoppedShort.isEmpty()) {
            OnUploadingFailed(stoppedShort);
            return;
        }
        OnModelUploaded(result.user, QString::fromUtf8(result.modelId));
        return;
    }
    if (result.code == canceled) {
        m_cancelRequested = true;
        QApplication::restoreOverrideCursor();
        OnUploadingCanceled();
        return;
    }
    QString message;
    if (result.pollingCode == 7) {
        message = QStringLiteral("#ARInvalidBoundary");
    } else if (result.uploadingCode == 3) {
        message = QStringLiteral("#InvalidLinksData");
    } else if (result.pollingCode != 4 && result.pollingCode != 5) {
        LogHub::Log(QStringLiteral("BatchPresenter: result.state.polling = %1").arg(result.pollingCode), false);
        message = result.error.GetUserMessage();
    }
    if (result.pollingCode != 4)
        UploadErrorSender::Send(result);
    LogHub::LogCString(">>> Error details:", false);
    LogHub::Log(QStringLiteral("\tGenerator State: ") + QString::fromUtf8(GeneratorResultToText(result)), false);
    LogHub::Log(QStringLiteral("Upload id: ") + QString::fromUtf8(result.modelId), false);
    LogHub::Log(QStringLiteral("Model link: ") + QString::fromUtf8(result.modelLink), false);
    LogHub::Log(QStringLiteral("Error code %1").arg(result.error.Code()), false);
    LogHub::LogCString("<<< Error details", false);
    // The replacement never began: the model the row would replace stays,
    // and the row says so whether or not the failure has words of its own.
    if (replacement.IsWanted()) {
        const QString kept = cloud::ReplacedModelKeptText(replacement.sku);
        message = message.isEmpty() ? kept : TranslatorMessage::Tr(message) + QLatin1Char('\n') + kept;
    }
    OnUploadingFailed(message);
}

// --- the outcomes

void BatchPresenter::RecordUploadOutcome(BatchItemStatus status, const QString& text)
{
    batchitems::SetItemStatus(ItemAt(m_currentRow), status, text);
    if (BatchModel* model = m_view->GetBatchModel())
        if (m_currentRow < model->GetItemsCount())
            model->UpdateRow(m_currentRow);
    ++m_processedCount;
    m_currentRow = m_processedCount.load();
    NextUploadOrChecking();
}

void BatchPresenter::NextUploadOrChecking()
{
    if (m_processedCount < RowCount())
        UploadItem(m_currentRow);
    else
        StartModelChecking();
}

void BatchPresenter::OnModelUploaded(SharedUserInfo info, QString id)
{
    if (!m_uploadRun)
        return;
    if (info)
        LogHub::Log(QStringLiteral("Model data uploaded ( %1 )").arg(info->MakeModelLink(id)), false);
    {
        std::lock_guard<std::mutex> lock(m_uploadedModelsMutex);
        m_uploadedModels[m_currentRow] = id.toUtf8();
    }
    RecordUploadOutcome(BatchItemStatus::Warning, MessageText("#PendingStatusString"));
}

void BatchPresenter::OnUploadingFailed(QString message)
{
    if (!m_uploadRun)
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Uploading failed ( %1 )\n%2").arg(m_processedCount.load()).arg(message),
                false);
    ++m_failedImportCount;
    RecordUploadOutcome(BatchItemStatus::Failed, message);
}

void BatchPresenter::OnUploadingSkipped(QString sku)
{
    if (!m_uploadRun)
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Uploading skipped ( %1 )\nSku: %2").arg(m_processedCount.load()).arg(sku),
                false);
    RecordUploadOutcome(BatchItemStatus::Skipped, TranslatorStatus::Tr(QStringLiteral("The SKU \"%1\" already exists")).arg(sku));
}

void BatchPresenter::OnUploadingCanceled()
{
    if (!m_uploadRun)
        return;
    LogHub::LogCString("Batch Processing: Upload canceled", false);
    MarkRemainingCanceled(TranslatorStatus::Tr(QStringLiteral("Upload canceled by user")));
    FinishUpload();
}

// --- model checking

void BatchPresenter::StartModelChecking()
{
    JoinItemWorker();
    m_generator.reset();
    m_view->SetUploadTitles(QString(), VexaPhrases::Checking());
    m_view->SetUploadProgress(0, 100);
    const int run = m_run;
    cloud::BatchModelCheckingInput input;
    input.progress = [this](double fraction) {
        emit SignalUpdateProgress(static_cast<float>(fraction * 100.0), 100.0f);
    };
    input.result = [this, run](const cloud::BatchModelCheckingResult& result) {
        emit SignalModelCheckingComplete(run, result);
    };
    input.user = CurrentTokenUser();
    {
        std::lock_guard<std::mutex> lock(m_uploadedModelsMutex);
        for (const auto& entry : m_uploadedModels)
            input.tasks.insert(entry.first, entry.second);
        m_uploadedModels = std::unordered_map<int, QByteArray>(8);
    }
    m_modelChecking.reset();
    m_modelChecking = std::make_unique<cloud::BatchModelChecking>(std::move(input));
    m_modelChecking->Start();
}

void BatchPresenter::OnModelCheckingComplete(int run, cloud::BatchModelCheckingResult result)
{
    if (!IsRunCurrent(run))
        return;
    m_modelChecking.reset();
    if (result.canceled)
        LogHub::LogCString("Checking canceled by user", false);
    QList<int> rows = result.results.keys();
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        SetModelCheckingStatus(result.results.value(row));
    FinishUpload();
}

void BatchPresenter::LogModelCheckingResult(const cloud::ModelCheckingResult& result)
{
    LogHub::Log(QStringLiteral("Batch Model Result (%1)").arg(QString::fromUtf8(result.modelId)), false);
    LogHub::Log(QStringLiteral("Checking has finished: %1").arg(result.checkingFinished ? 1 : 0), false);
    LogHub::Log(QStringLiteral("Out of Attempts: %1").arg(result.outOfAttempts ? 1 : 0), false);
    LogHub::Log(QStringLiteral("Checking Status: %1").arg(static_cast<int>(result.status)), false);
    LogHub::Log(QStringLiteral("Error Code: %1").arg(result.error.Code()), false);
    LogHub::Log(QStringLiteral("Error Message: %1").arg(result.error.GetUserMessage()), false);
}

void BatchPresenter::SetModelCheckingStatus(const cloud::ModelCheckingResult& result)
{
    const QString pending = VexaPhrases::Error();
    if (result.outOfAttempts) {
        LogModelCheckingResult(result);
        // The row keeps its pending text while the cloud only kept the model
        // waiting; a checker that names what stopped its last request (the
        // user's proxy) puts that on the row, or the operator would never
        // learn why the model was not confirmed.
        if (result.error.IsEmpty())
            return;
        const QString reason = result.error.GetUserMessage();
        if (reason == pending)
            return;
        if (const SpItemData item = ItemAt(result.itemIndex))
            batchitems::SetItemStatus(item, BatchItemStatus::Warning, reason);
        return;
    }
    LogHub::Log(QStringLiteral("Set status for model id: %1").arg(QString::fromUtf8(result.modelId)), false);
    const SpItemData item = ItemAt(result.itemIndex);
    if (!item)
        return;
    if (!result.checkingFinished) {
        LogModelCheckingResult(result);
        // A proxy that refused the check is named on the row at once.
        batchitems::SetItemStatus(item, BatchItemStatus::Warning,
                                  result.stoppedByProxy ? result.error.GetUserMessage() : pending);
        return;
    }
    if (!result.error.IsEmpty()) {
        LogModelCheckingResult(result);
        batchitems::SetItemStatus(item, BatchItemStatus::Failed, result.error.GetUserMessage());
        return;
    }
    const SharedUserInfo user = CurrentTokenUser();
    if (user) {
        const QString link = user->MakeModelLink(result.modelId);
        LogHub::Log(QStringLiteral("Model checking passed ( %1 )").arg(link), false);
        // Stored all the same when the cloud named no owner: the row says
        // so instead of offering an empty link.
        batchitems::SetItemStatus(item, BatchItemStatus::Uploaded,
                                  link.isEmpty() ? MessageText("#YourModelNoLink") : link);
        return;
    }
    LogHub::Log(QStringLiteral("User info is null"), false);
    LogModelCheckingResult(result);
    batchitems::SetItemStatus(item, BatchItemStatus::Warning, pending);
}

void BatchPresenter::FinishUpload()
{
    JoinItemWorker();
    m_generator.reset();
    m_modelUploadAwaited = false;
    m_replacedModelId.clear();
    m_photoReplacement = cloud::ModelReplacement();
    EndRun();
    m_uploadRun = false;
    m_view->HideUploadProgress();
    ShowBatchLog();
    if (BatchModel* model = m_view->GetBatchModel()) {
        BatchItems kept;
        for (const SpItemData& item : model->GetItems()) {
            const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
            if (record
                && (record->status == static_cast<int32_t>(BatchItemStatus::Uploaded)
                    || record->status == static_cast<int32_t>(BatchItemStatus::Warning)))
                continue;
            kept.push_back(item);
        }
        if (kept.empty())
            ReturnToSessions();
        else
            model->SetItems(kept);
    }
    m_processedCount = 0;
    m_currentRow = 0;
    m_failedImportCount = 0;
    m_uploadSession.reset();
}
