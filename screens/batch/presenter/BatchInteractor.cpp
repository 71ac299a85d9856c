/*
 * Owns the cloud manager and routes its signals to a weakly held delegate. The manager can be
 * destroyed and made again, and its connections end with it. The cancellation signal is connected
 * apart from the others, in SetUserInfo, and its handle is kept so that it can be cut while the
 * manager lives on.
 */
#include "screens/batch/presenter/BatchInteractor.h"

#include "screens/batch/presenter/IBatchInteractorDelegate.h"

BatchInteractor::BatchInteractor(std::weak_ptr<IBatchInteractorDelegate> delegate)
    : m_delegate(std::move(delegate))
{
    // Queued connections copy their arguments, so Qt must know the type before such a signal is
    // sent.
    qRegisterMetaType<SharedUserInfo>("SharedUserInfo");
    CreateCloudManager();
}

BatchInteractor::~BatchInteractor()
{
    // The delegate goes first, so a signal sent while the manager is torn down finds nobody.
    m_delegate.reset();
    m_cloudManager.reset();
}

template <class Call>
void BatchInteractor::Forward(Call call) const
{
    // The locked pointer keeps the delegate alive until the call returns.
    if (std::shared_ptr<IBatchInteractorDelegate> delegate = m_delegate.lock())
        call(*delegate);
}

void BatchInteractor::CreateCloudManager()
{
    // Keeps an existing manager, so its signals are not connected a second time.
    if (m_cloudManager)
        return;
    m_cloudManager = std::make_unique<CloudManager>();
    CloudManager* manager = m_cloudManager.get();
    qRegisterMetaType<QString>("QString");
    // Outcomes are queued and handled from this object's event loop, after the manager's emit has
    // returned. The progress signals below use the automatic connection, which calls directly when
    // emitted on this object's thread and queues otherwise.
    connect(manager, &CloudManager::uploadFinished, this,
            [this](SharedUserInfo info, QString id) { Forward([&](auto& d) { d.OnUploadFinished(info, id); }); },
            Qt::QueuedConnection);
    connect(manager, &CloudManager::error, this,
            [this](QString error) { Forward([&](auto& d) { d.OnUploadError(error); }); }, Qt::QueuedConnection);
    connect(manager, &CloudManager::uploadProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnUploadProgress(value); }); });
    connect(manager, &CloudManager::exportProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnExportProgress(value); }); });
    connect(manager, &CloudManager::postProcessProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnPostProcessProgress(value); }); });
    connect(manager, &CloudManager::binaryUploadProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnBinaryUploadProgress(value); }); });
    connect(manager, &CloudManager::previewUploadProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnPreviewUploadProgress(value); }); });
    connect(manager, &CloudManager::textureUploadProgress, this,
            [this](float value) { Forward([&](auto& d) { d.OnTextureUploadProgress(value); }); });
}

void BatchInteractor::DestroyCloudManager()
{
    // Destroying the manager ends the connection, so the handle is only cleared.
    m_uploadCanceled = {};
    m_cloudManager.reset();
}

void BatchInteractor::SetUserInfo(SharedUserInfo user)
{
    CreateCloudManager();
    m_cloudManager->SetUserInfo(std::move(user));
    // One connection at a time: a second run start must not make the
    // delegate hear one cancellation twice.
    disconnect(m_uploadCanceled);
    m_uploadCanceled = connect(m_cloudManager.get(), &CloudManager::uploadCanceled, this,
                               [this] { Forward([](auto& d) { d.OnUploadCanceled(); }); }, Qt::QueuedConnection);
}

void BatchInteractor::UpdateUserInfo(SharedUserInfo user)
{
    // Unlike SetUserInfo, this neither creates a manager nor touches the cancellation connection.
    if (m_cloudManager)
        m_cloudManager->SetUserInfo(std::move(user));
}

SharedUserInfo BatchInteractor::GetUserInfo() const
{
    return m_cloudManager ? m_cloudManager->GetUserInfo() : SharedUserInfo();
}

// Later cancellations stay unheard until the next SetUserInfo. One already queued can still arrive
// after the disconnect.
void BatchInteractor::DisconnectUploadCanceled()
{
    if (m_cloudManager)
        disconnect(m_uploadCanceled);
    m_uploadCanceled = {};
}

void BatchInteractor::CancelUpload()
{
    if (m_cloudManager)
        m_cloudManager->CancelUpload();
}

bool BatchInteractor::CheckSkuFormat(const QString& sku)
{
    return m_cloudManager && m_cloudManager->CheckSkuFormat(sku);
}

bool BatchInteractor::QuickUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                                  CloudModelParams params, int showProgress, const QString& replacedModelId)
{
    if (!m_cloudManager)
        return false; // the unique pointers free what they hold
    // Data and image move on to the manager, so the caller's pointers are empty on either path.
    return m_cloudManager->QuickUpload(std::move(buffers), std::move(preview), std::move(params), showProgress != 0,
                                       replacedModelId);
}
