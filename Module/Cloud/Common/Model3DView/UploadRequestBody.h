#pragma once

#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/UploadFileProvider.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cloud {
namespace model3dview {

// What the upload request and the uploading stage need of one run.
struct UploadingInput
{
    ViewDescription viewDescription;
    ARSessionData arSessionData;
    std::array<double, 2> planeSize{{0.0, 0.0}};
    int previewWidth = 0;
    int previewHeight = 0;
    // The preview first, then every packed part in packing order.
    std::vector<std::shared_ptr<UploadFileProviderBase>> fileProviders;
    // The uploading stage's own: progress 0..1, each file's outcome on the
    // storage-links path, and the user whose token the requests carry.
    std::function<void(double)> progress;
    std::function<void(std::shared_ptr<UploadFileProviderBase>, uint64_t index, uint64_t count,
                       const orbqApi::OrbError&)>
        fileCallback;
    // Told the new model's id as soon as the cloud names it, before any
    // file is sent, so a process that ends meanwhile leaves it recorded.
    std::function<void(const QString& modelId)> modelCreated;
    SharedUserInfo user;

    // AR data and view both say AR.
    bool IsAROn() const;
    void WriteMeta(QJsonObject& document) const;
    void WriteCapabilities(QJsonObject& meta) const;
    void WriteARViewProps(QJsonObject& meta) const;
    void WriteTags(QJsonObject& meta) const;
    void WriteCreationInfo(QJsonObject& meta) const;
};

// The player settings as the web player reads them.
QJsonObject WritePlayerSettings(const PlayerSettings& settings);
// Below 2 (or not a number) becomes 2, above 60 becomes 60.
double ClampRotateTime(double seconds);

QJsonObject MakeUploadRequestSkeleton(bool resumable, int multiPartSize);
// {} for an empty pointer; reads the provider's bytes twice.
QJsonObject MakeUploadFileJson(const std::shared_ptr<UploadFileProviderBase>& provider);
QJsonDocument MakeUploadRequestJson(const UploadingInput& input, bool resumable, int multiPartSize);
// The compact UTF-8 text of the request; keys sorted.
QByteArray MakeUploadRequestBody(const UploadingInput& input, bool resumable, int multiPartSize);

} // namespace model3dview
} // namespace cloud
