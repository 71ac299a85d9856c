#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>

namespace {

// The file name without its folder and without every suffix:
// "dir/chair.bin.gz" gives "chair".
QString BaseNameOf(const QString& fileName)
{
    return QFileInfo(fileName).baseName();
}

} // namespace

CloudManager::CloudManager()
    : QObject(nullptr)
    , m_exportWaiter(clouddialogs::MakeExportWait())
{
    qRegisterMetaType<SharedUserInfo>("SharedUserInfo");
    qRegisterMetaType<UploadService::ProgressStatus>("UploadService::ProgressStatus");
    m_exportPoll.setSingleShot(true);
    m_exportPoll.setInterval(UploadService::kPollPauseMs);
    connect(&m_exportPoll, &QTimer::timeout, this, &CloudManager::onProgressDlgShown);
}

CloudManager::~CloudManager()
{
    m_exportPoll.stop();
    m_user.reset();
}

void CloudManager::SetUserInfo(SharedUserInfo user)
{
    m_user = std::move(user);
}

SharedUserInfo CloudManager::GetUserInfo() const
{
    return m_user;
}

bool CloudManager::QuickUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                               CloudModelParams attributes, bool showProgress, const QString& replacedModelId)
{
    LogHub::Log(QStringLiteral("CloudManager | QuickUpload"), false);
    const cloud::ModelReplacement replacement{replacedModelId, attributes.alias};
    return RunModelUpload(std::move(buffers), std::move(preview), std::move(attributes), showProgress, false,
                          replacement);
}

bool CloudManager::Upload3DModel(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                                 CloudModelParams attributes, bool showProgress)
{
    LogHub::Log(QStringLiteral("CloudManager | Upload3DModel"), false);
    return RunModelUpload(std::move(buffers), std::move(preview), std::move(attributes), showProgress, true,
                          cloud::ModelReplacement());
}

bool CloudManager::RunModelUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                                  CloudModelParams attributes, bool showProgress, bool withDialog,
                                  cloud::ModelReplacement replacement)
{
    if (!m_user)
        return false;
    m_cancelled = false;
    if (!buffers) {
        emit error(QStringLiteral("Binary buffer is empty"));
        return false;
    }
    if (attributes.name.isEmpty())
        attributes.name = BaseNameOf(buffers->binName);
    if (withDialog && !RunUploadDialogStep(*buffers, preview, attributes, replacement))
        return false;
    // The cloud holds one model per SKU: a replacement goes up without it
    // and takes it once the model it replaces is gone.
    const int access = attributes.access;
    if (replacement.IsWanted())
        attributes.alias.clear();

    m_uploadService.SetUserInfo(m_user);
    if (showProgress)
        vprogress::ShowPlate(VexaPhrases::Uploading(), VexaPhrases::Completed().toLower());
    connect(&m_uploadService, &UploadService::UpServiceProgress, this, &CloudManager::OnUploadModelProgress);
    connect(&m_uploadService, &UploadService::UpServiceStatus, this, &CloudManager::OnSpecificProgress);

    const QImage noPreview;
    const UploadService::FileStatus status =
        m_uploadService.UploadModel(*buffers, preview ? *preview : noPreview, attributes);
    const QString modelId = m_uploadService.GetModelId();
    // Before the new model is processed the replaced one stays; the
    // operator is told so beside the reason.
    const auto failureText = [&] {
        QString text = m_uploadService.GetLastError().GetUserMessage();
        if (replacement.IsWanted())
            text += QLatin1Char('\n') + cloud::ReplacedModelKeptText(replacement.sku);
        return text;
    };
    if (status == UploadService::Processed) {
        const cloud::ReplacementResult replaced =
            cloud::CompleteModelReplacement(m_uploadService, modelId, replacement, access);
        // As the cloud browser does with a model it deletes.
        if (replaced.code == cloud::ReplacementCode::replaced || replaced.code == cloud::ReplacementCode::skuNotSet)
            CloudModelCache::Instance().Remove(replacement.oldModelId);
        CacheUploadedModel(modelId, preview.get());
        cloud::CloudUtils::CollectUploadStatistics(m_user, modelId);
        const QString stoppedShort = cloud::ReplacementFailureText(replaced, replacement.sku);
        if (!stoppedShort.isEmpty())
            emit error(stoppedShort);
        emit uploadFinished(m_user, modelId);
    } else if (status == UploadService::Pending) {
        cloud::CloudUtils::CollectUploadStatistics(m_user, modelId);
        emit error(failureText());
    } else if (!m_cancelled) {
        emit error(failureText());
    }
    DisconnectServiceSignals();
    vprogress::HidePlate();
    return status == UploadService::Processed;
}

bool CloudManager::RunUploadDialogStep(const ExportedMeshBuffers& buffers, std::unique_ptr<QImage>& preview,
                                       CloudModelParams& attributes, cloud::ModelReplacement& replacement)
{
    const QString colourBefore = attributes.backgroundColor;
    SharedUserInfo account;
    if (!cloud::CloudUtils::ShowUploadDialog(attributes, account, 0, replacement))
        return false;
    if (attributes.backgroundColor.compare(colourBefore, Qt::CaseInsensitive) != 0) {
        const bool noTextures = buffers.textureNames.isEmpty() || buffers.textureData.isEmpty();
        auto rendered = std::make_unique<QImage>(clouddialogs::RenderMeshPreview(noTextures, QColor(attributes.backgroundColor)));
        attributes.previewSize = rendered->isNull() ? QSize() : rendered->size();
        preview = std::move(rendered);
    }
    if (!account || !account->IsValid()) {
        operatorprompt::ShowMessage(QStringLiteral("#UserTokenProblem"));
        return false;
    }
    m_user = account;
    return true;
}

void CloudManager::CacheUploadedModel(const QString& modelId, const QImage* preview)
{
    const SharedUserInfo signedIn = RegService::Instance().GetCurrentUser();
    if (!signedIn || signedIn->id != m_user->id)
        return;
    QString savedPath;
    if (preview && !preview->isNull()) {
        const QString name = QStringLiteral("model_preview_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch());
        const QString path = DataPaths::ScreenShots(name);
        if (FileUtils::EnsureDir(QFileInfo(path).absolutePath()) && preview->save(path))
            savedPath = path;
    }
    const QString owner = signedIn->alias.isEmpty() ? signedIn->id : signedIn->alias;
    CloudModelCache& cache = CloudModelCache::Instance();
    cache.Add(std::make_shared<CloudModelData>(modelId, savedPath, owner));
    cache.SaveForCurrentUser();
}

void CloudManager::CancelUpload()
{
    m_cancelled = true;
    m_uploadService.CancelUpload();
    DisconnectServiceSignals();
    vprogress::HidePlate();
    emit uploadCanceled();
}

void CloudManager::DisconnectServiceSignals()
{
    disconnect(&m_uploadService, &UploadService::UpServiceProgress, this, &CloudManager::OnUploadModelProgress);
    disconnect(&m_uploadService, &UploadService::UpServiceStatus, this, &CloudManager::OnSpecificProgress);
}

void CloudManager::OnUploadModelProgress(float progress, QString text)
{
    if (progress >= 0.0f && progress <= 1.0f)
        LogHub::Progress(progress, text.toUtf8().constData());
}

void CloudManager::OnSpecificProgress(float progress, UploadService::ProgressStatus status)
{
    switch (status) {
    case UploadService::Uploading:
        emit uploadProgress(progress);
        break;
    case UploadService::Exporting:
        emit exportProgress(progress);
        break;
    case UploadService::PostProcessing:
        emit postProcessProgress(progress);
        break;
    case UploadService::BinaryUploading:
        emit binaryUploadProgress(progress);
        break;
    case UploadService::PreviewUploading:
        emit previewUploadProgress(progress);
        break;
    case UploadService::TextureUploading:
        emit textureUploadProgress(progress);
        break;
    default:
        break;
    }
}
