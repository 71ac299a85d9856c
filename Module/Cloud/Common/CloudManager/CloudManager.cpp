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
                               CloudModelParams attributes, bool showProgress)
{
    LogHub::Log(QStringLiteral("CloudManager | QuickUpload"), false);
    return RunModelUpload(std::move(buffers), std::move(preview), std::move(attributes), showProgress, false);
}

bool CloudManager::Upload3DModel(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                                 CloudModelParams attributes, bool showProgress)
{
    LogHub::Log(QStringLiteral("CloudManager | Upload3DModel"), false);
    return RunModelUpload(std::move(buffers), std::move(preview), std::move(attributes), showProgress, true);
}

bool CloudManager::RunModelUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                                  CloudModelParams attributes, bool showProgress, bool withDialog)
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
    if (withDialog && !RunUploadDialogStep(*buffers, preview, attributes))
        return false;

    m_uploadService.SetUserInfo(m_user);
    if (showProgress)
        vprogress::ShowPlate(VexaPhrases::Uploading(), VexaPhrases::Completed().toLower());
    connect(&m_uploadService, &UploadService::UpServiceProgress, this, &CloudManager::OnUploadModelProgress);
    connect(&m_uploadService, &UploadService::UpServiceStatus, this, &CloudManager::OnSpecificProgress);

    const QImage noPreview;
    const UploadService::FileStatus status =
        m_uploadService.UploadModel(*buffers, preview ? *preview : noPreview, attributes);
    const QString modelId = m_uploadService.GetModelId();
    if (status == UploadService::Processed) {
        CacheUploadedModel(modelId, preview.get());
        cloud::CloudUtils::CollectUploadStatistics(m_user, modelId);
        emit uploadFinished(m_user, modelId);
    } else if (status == UploadService::Pending) {
        cloud::CloudUtils::CollectUploadStatistics(m_user, modelId);
        emit error(m_uploadService.GetLastError().GetUserMessage());
    } else if (!m_cancelled) {
        emit error(m_uploadService.GetLastError().GetUserMessage());
    }
    DisconnectServiceSignals();
    vprogress::HidePlate();
    return status == UploadService::Processed;
}

bool CloudManager::RunUploadDialogStep(const ExportedMeshBuffers& buffers, std::unique_ptr<QImage>& preview,
                                       CloudModelParams& attributes)
{
    const QString colourBefore = attributes.backgroundColor;
    SharedUserInfo account;
    if (!cloud::CloudUtils::ShowUploadDialog(attributes, account, 0))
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
