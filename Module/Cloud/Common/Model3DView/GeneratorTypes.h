#pragma once

#include "Module/Cloud/Common/Model3DView/Preparing.h"
#include "Module/Cloud/Common/Model3DView/UploadRequestBody.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadFileProvider.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "imageprocessing/vimage/IImageAction.h"

#include <QByteArray>
#include <QMetaType>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace VexaImgProc {
class ImgProcLib;
}
namespace orbsession {
class Photo3DSessionHandler;
}

namespace cloud {

// What a 3D View upload tells the screen or batch runner that started it.
// Called from the pipeline thread, the caller's thread (OnStarted, and an
// end inside Start) and the uploaders' workers (progress while uploading,
// OnFileUploaded): implementations hop to the GUI thread themselves.
class IUploadProgressDelegate
{
public:
    virtual ~IUploadProgressDelegate() = default;
    virtual void OnStarted(int stage) = 0;
    // Overall progress 0..1.
    virtual void OnProgress(double fraction) = 0;
    // 1 preparation, 2 packing, 3 uploading, 4 checking.
    virtual void OnStage(int stage) = 0;
    // The run ended, whatever the outcome; before the result callback.
    virtual void OnFinished() = 0;
    // One file's outcome on the storage-links path.
    virtual void OnFileUploaded(std::shared_ptr<UploadFileProviderBase> provider, uint64_t index, uint64_t count,
                                const orbqApi::OrbError& error) = 0;
};

namespace model3dview {

class IPollingDelegate;

// The stage at which a 3D View upload ended.
enum class GeneratorCode : int
{
    ok = 0,
    invalidInputs = 1,
    pollingFailed = 2,
    preparingFailed = 3,
    packingFailed = 4,
    uploadingFailed = 5,
    checkingFailed = 6,
    canceled = 7,
};

enum UploadingCode : int
{
    UploadingOk = 0,
    UploadingInvalidInputs = 1,
    UploadingCantGetCDNLinks = 2,
    UploadingInvalidLinksData = 3,
    UploadingFailed = 4,
    UploadingUserCanceled = 5,
};

enum ProgressStage : int
{
    StagePreparation = 1,
    StagePacking = 2,
    StageUploading = 3,
    StageChecking = 4,
};

// The outcome of one run: a value, copied freely (also through queued Qt
// signals). Fields a run did not reach stay zero or empty.
struct GeneratorResult
{
    int code = 0;          // GeneratorCode
    int pollingCode = 0;   // PollingCode, 7 and 8 from the AR boundary
    int preparingCode = 0; // PreparingCode
    int packingCode = 0;   // PackingCode
    int uploadingCode = 0; // UploadingCode
    int checkingCode = 0;  // ModelStatus
    orbqApi::OrbError error;
    SharedUserInfo user;   // on success
    QByteArray modelLink;  // on success, and on a check that could not learn how the stored model fares
    QByteArray modelId;    // on success, and on a cancel after the model exists
    // The model the upload was to replace (empty when none), and on success
    // how the replacement went; a failed run left the old model as it was.
    ModelReplacement replacement;
    ReplacementResult replacementResult;
};

// Registers GeneratorResult under "cloud::model3dview::GeneratorResult";
// safe to call more than once.
void RegisterGeneratorResultMetaType();

struct GeneratorInput
{
    std::shared_ptr<orbsession::Photo3DSessionHandler> sessionHandler;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    bool skipChecking = false;
    int previewSize = -1;
    JpegOptions previewJpeg;
    JpegOptions uploadJpeg;
    LevelBoundsSettings levelBounds;
    int subPackMaxSizeMB = 5;
    std::vector<int> packMaxSizesMB{7, 10, 20}; // base, SD, HD
    int startFrame = -1;
    int firstSubPackImageCount = 40;
    // The colour filter of the edit the operator sees; the uploaded photos
    // and the preview go through it after the resize. Empty: the photos'
    // own colours.
    std::shared_ptr<vimage::IImageAction> colorFilterAction;
    std::shared_ptr<IPollingDelegate> pollingDelegate;
    std::shared_ptr<IUploadProgressDelegate> progressDelegate;
    std::function<void(const GeneratorResult&)> resultCallback;
};

// What travels between the stages of one run.
struct GeneratorCargo
{
    int code = 0;
    int pollingCode = 0;
    int preparingCode = 0;
    int packingCode = 0;
    int uploadingCode = 0;
    int checkingCode = 0;
    ViewDescription viewDescription;
    ARSessionData arSessionData;
    std::array<double, 2> planeSize{{0.0, 0.0}};
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    SharedUserInfo user;
    orbqApi::OrbError error;
    QByteArray modelLink;
    QByteArray modelId;
    bool skipChecking = false;
    int previewSize = -1;
    JpegOptions previewJpeg;
    std::shared_ptr<PreviewFileProvider> previewProvider;
    int previewWidth = 0;
    int previewHeight = 0;
    JpegOptions uploadJpeg;
    LevelBoundsSettings levelBounds;
    int subPackMaxSizeMB = 5;
    std::vector<int> packMaxSizesMB;
    int startFrame = -1;
    int firstSubPackImageCount = 40;
    std::shared_ptr<vimage::IImageAction> colorFilterAction;
    std::shared_ptr<IUploadProgressDelegate> progressDelegate;
    std::function<void(const GeneratorResult&)> resultCallback;
    ModelReplacement replacement;
    ReplacementResult replacementResult;

    // The six codes and the replacement asked for; no error, user, link or id.
    GeneratorResult CodesResult() const;
};

} // namespace model3dview
} // namespace cloud

Q_DECLARE_METATYPE(cloud::model3dview::GeneratorResult)
