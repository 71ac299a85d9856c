#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "Module/Cloud/Common/ModelStatus/CheckModel.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace GoogleCloudAPI {
class ResumableUploader;
}
namespace multipart {
class MultiPartUploader;
}

namespace cloud {
namespace model3dview {

// How the files of a 3D View reach the cloud: one multi-part upload, or the
// storage links the upload request answers, each sent resumably.
enum class UploadPath
{
    multiPart,
    storageLinks,
};

// The build's path: multi-part in the regional edition.
UploadPath EditionUploadPath();

// The upload id and storage links of an upload request's reply (inflated
// first); valid with a non-empty id and exactly one usable link per file
// (https, or http to this machine).
struct StorageLinks
{
    bool valid = false;
    QString id;
    std::vector<QString> links;
};
StorageLinks ReadStorageLinks(const QByteArray& body, size_t fileCount);

// The multi-part upload's part size, announced in the request body.
constexpr int kMultiPartSize = 5242880;

// The uploading stage of one run, on the pipeline thread: sends the
// preview and the packed files and gives the new model's id. While it
// lives, a cancel of the waiting-for-connection dialog cancels its upload
// on either path: the storage links' retries show that dialog too, and a
// cancel that left them running had them show it again.
class Uploading
{
public:
    explicit Uploading(UploadPath path = EditionUploadPath());
    ~Uploading();
    Uploading(const Uploading&) = delete;
    Uploading& operator=(const Uploading&) = delete;

    // Fills the result: code (UploadingCode), error, and the model id as
    // value; a failed or cancelled upload keeps the id of the model the
    // cloud had created for it (empty when it created none). Blocks until
    // every file has ended.
    void Upload(StepResult& result, const UploadingInput& input, bool resumable);

    // Any thread: ends the running upload of either path with code 5.
    void Cancel();

    // The multi-part uploader's retry delay unit (1000 ms); tests shorten it.
    void SetRetryDelayUnit(int milliseconds) { m_retryDelayUnitMs = milliseconds; }
    // The unit every stage made from now on starts with, for the tests
    // that reach the stage only through the whole program. Any thread.
    static void SetDefaultRetryDelayUnit(int milliseconds);

    class UploadCancelObserver;

private:
    void UploadMultiPart(StepResult& result, const UploadingInput& input, bool resumable);
    void UploadToStorageLinks(StepResult& result, const UploadingInput& input, bool resumable);
    // Cancels the running multi-part upload, if any.
    void CancelMultiPart();
    // The retries' waiting dialog, never once the stage is cancelled.
    void ShowWaitingUnlessCancelled();

    const UploadPath m_path;
    int m_retryDelayUnitMs;
    std::unique_ptr<GoogleCloudAPI::ResumableUploader> m_resumable;
    // Guards m_multiPart and m_cancelled; a dialog that tells its cancel
    // while it is being shown reaches Cancel on the same thread.
    std::recursive_mutex m_mutex;
    std::unique_ptr<multipart::MultiPartUploader> m_multiPart;
    bool m_cancelled = false;
    std::shared_ptr<UploadCancelObserver> m_observer;
};

} // namespace model3dview
} // namespace cloud
