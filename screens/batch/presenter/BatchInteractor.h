#pragma once

#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include <QObject>
#include <QString>

#include <memory>

class IBatchInteractorDelegate;

// The batch's door to the cloud manager: it owns one manager, hands it the
// signed-in user, starts and cancels model uploads, and turns the manager's
// signals into calls of the delegate, which it holds weakly so that a late
// signal after the presenter is gone reaches nobody. Without a manager
// every operation does nothing or answers false or empty. GUI thread, except
// QuickUpload (the presenter's worker).
class BatchInteractor : public QObject
{
public:
    explicit BatchInteractor(std::weak_ptr<IBatchInteractorDelegate> delegate);
    ~BatchInteractor() override;

    void CreateCloudManager();
    void DestroyCloudManager();
    bool HasCloudManager() const { return static_cast<bool>(m_cloudManager); }

    // Creates the manager when missing, gives it the user and follows its
    // cancellation until DisconnectUploadCanceled.
    void SetUserInfo(SharedUserInfo user);
    void UpdateUserInfo(SharedUserInfo user);
    SharedUserInfo GetUserInfo() const;
    void DisconnectUploadCanceled();
    void CancelUpload();

    // The SKU rule with its message box; false without a manager.
    bool CheckSkuFormat(const QString& sku);
    // Frees data and image and answers false without a manager. With a
    // replaced model id, the upload replaces that model, which holds the
    // params' SKU (CloudManager::QuickUpload).
    bool QuickUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                     CloudModelParams params, int showProgress, const QString& replacedModelId = QString());

    CloudManager* GetCloudManager() const { return m_cloudManager.get(); }

private:
    // Runs the call while the delegate is alive.
    template <class Call>
    void Forward(Call call) const;

    std::unique_ptr<CloudManager> m_cloudManager;
    std::weak_ptr<IBatchInteractorDelegate> m_delegate;
    QMetaObject::Connection m_uploadCanceled;
};
