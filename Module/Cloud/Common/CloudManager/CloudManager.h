#pragma once

#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(SharedUserInfo)

// Puts finished models into the user's cloud account and asks the cloud for
// exports of models into downloadable formats. A screen makes its own
// manager, gives it the user, connects to its signals and calls one operation
// at a time: each runs on the caller's (GUI) thread and blocks it until it
// ends with a signal and a result. Every operation answers false and does
// nothing without a user. Model uploads run on one upload service and
// exports on another, so cancelling an upload leaves an export alone.
// CancelUpload may come from any thread.
class CloudManager : public QObject
{
    Q_OBJECT
public:
    CloudManager();
    ~CloudManager() override;

    void SetUserInfo(SharedUserInfo user);
    SharedUserInfo GetUserInfo() const;

    // Uploads the model under the attributes (an empty name becomes the
    // binary file's base name) and frees buffers and preview. A processed
    // upload for the signed-in user is cached with a saved preview. With a
    // replaced model (the one that holds the attributes' SKU), the model
    // goes up without the SKU; once it is processed the replaced model is
    // deleted and the new one takes the SKU. A replacement that stops short
    // emits error with what happened before uploadFinished; an upload that
    // fails leaves the replaced model as it was and says so in its error.
    bool QuickUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                     CloudModelParams attributes, bool showProgress, const QString& replacedModelId = QString());
    // The same after the upload dialog, which may change the account and,
    // with a new background colour, the preview, and may choose to replace
    // the model that holds the SKU.
    bool Upload3DModel(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                       CloudModelParams attributes, bool showProgress);
    void CancelUpload();

    // Export into format 0 STL, 1 WRL, 2 OBJ of a model in the cloud, or of
    // the buffers uploaded for export (the caller keeps and frees both);
    // exportFinished with the model id and the download address.
    bool ExportTo3D(const QString& modelId, int format);
    bool ExportTo3D(const ExportedMeshBuffers* buffers, const QImage* preview, int format);
    // Whether the account may export the cloud model; a failed check is
    // explained in a message box.
    bool CanExport(const QString& modelId);

    // A background image's public address, on a service of the call's own.
    bool UploadBackground(const QString& path, QString& url);
    // Runs the upload dialog until the attributes may be uploaded: true
    // with the edits, and with overrideId when the user chose to override
    // the model that has the new SKU; false when the dialog was left.
    bool EditUploadAttributes(CloudModelParams& attributes, QString& overrideId, bool zoomAllowed,
                              bool backgroundImageEditable);
    // The "Change Listing Type" dialog on the attributes' access.
    bool ChangeListingType(CloudModelParams& attributes);
    // The SKU rule; a wrong SKU is explained in a message box.
    bool CheckSkuFormat(const QString& sku);
    // Removes the upload service's progress and status connections.
    void DisconnectServiceSignals();

    // The export wait, made when the manager is, for scripted runs.
    clouddialogs::IExportWait& ExportWaiter() { return *m_exportWaiter; }

signals:
    void uploadFinished(SharedUserInfo info, QString id);
    void uploadProgress(float progress);
    void postProcessProgress(float progress);
    void exportProgress(float progress);
    void binaryUploadProgress(float progress);
    void textureUploadProgress(float progress);
    void previewUploadProgress(float progress);
    void exportFinished(QString id, QString url);
    void error(QString err);
    void uploadCanceled();

public slots:
    // One status request of the export wait; the next follows 300 ms later
    // from a single-shot timer until the answer is final or the wait is
    // cancelled. Returns whether the answer was final.
    bool onProgressDlgShown();
    void onExportCancelled();
    void OnUploadModelProgress(float progress, QString text);
    void OnSpecificProgress(float progress, UploadService::ProgressStatus status);

private:
    bool RunModelUpload(std::unique_ptr<ExportedMeshBuffers> buffers, std::unique_ptr<QImage> preview,
                        CloudModelParams attributes, bool showProgress, bool withDialog,
                        cloud::ModelReplacement replacement);
    // The dialog step of Upload3DModel; false when the upload must not go on.
    bool RunUploadDialogStep(const ExportedMeshBuffers& buffers, std::unique_ptr<QImage>& preview,
                             CloudModelParams& attributes, cloud::ModelReplacement& replacement);
    void CacheUploadedModel(const QString& modelId, const QImage* preview);
    bool RunExport(const std::function<bool(QString& modelId)>& request);
    bool WaitForExport(const QString& modelId, int format);
    void EndExportWait();

    bool m_exportCancelled = false;
    vprogress::PlateScope m_progressPlate;
    std::unique_ptr<clouddialogs::IExportWait> m_exportWaiter;
    UploadService m_exportService;
    UploadService m_uploadService;
    QString m_exportModelId;
    int m_exportFormat = 0;
    QString m_exportUrl;
    std::atomic<bool> m_cancelled{false};
    SharedUserInfo m_user;
    QTimer m_exportPoll; // the pause between two status requests of the wait
};
