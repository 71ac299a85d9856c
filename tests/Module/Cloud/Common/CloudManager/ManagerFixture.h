/*
 * Gives the CloudManager tests a manager with a signed-in user, a record of the signals it emits
 * and small inputs for uploads. SetUp empties the model cache, creates the manager, signs the user
 * in and connects the recorder. A test then queues the peer's answers, calls the manager and reads
 * the record. TearDown destroys the manager before the base fixture is taken down.
 */
#pragma once

#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace velmoratest {

// What a manager said, signal by signal.
struct ManagerSignals
{
    std::vector<std::pair<SharedUserInfo, QString>> finished;
    std::vector<std::pair<QString, QString>> exported;
    QStringList errors;
    int canceled = 0;
    std::vector<std::pair<QString, float>> progress; // signal name, value

    // The slots keep a pointer to this object, so it must stay at the same address for as long as
    // the manager can emit. Direct connections run them inside the emit, so the record is complete
    // when the manager's call returns, with no event loop needed.
    void Watch(CloudManager& manager)
    {
        QObject::connect(&manager, &CloudManager::uploadFinished, &manager,
                         [this](SharedUserInfo user, QString id) { finished.emplace_back(user, id); },
                         Qt::DirectConnection);
        QObject::connect(&manager, &CloudManager::exportFinished, &manager,
                         [this](QString id, QString url) { exported.emplace_back(id, url); }, Qt::DirectConnection);
        QObject::connect(&manager, &CloudManager::error, &manager, [this](QString text) { errors << text; },
                         Qt::DirectConnection);
        QObject::connect(&manager, &CloudManager::uploadCanceled, &manager, [this] { ++canceled; },
                         Qt::DirectConnection);
        // These six signals share one signature, so a table and a single lambda serve them all.
        // The name is captured by value because it ends with the loop pass.
        const std::pair<const char*, void (CloudManager::*)(float)> named[] = {
            {"upload", &CloudManager::uploadProgress},
            {"export", &CloudManager::exportProgress},
            {"postProcess", &CloudManager::postProcessProgress},
            {"binary", &CloudManager::binaryUploadProgress},
            {"preview", &CloudManager::previewUploadProgress},
            {"texture", &CloudManager::textureUploadProgress}};
        for (const auto& entry : named) {
            const QString name = QString::fromLatin1(entry.first);
            QObject::connect(&manager, entry.second, &manager,
                             [this, name](float value) { progress.emplace_back(name, value); },
                             Qt::DirectConnection);
        }
    }
};

// The binary holds 5000 bytes while binSize says 12000, so a test can tell the two numbers apart.
inline std::unique_ptr<ExportedMeshBuffers> ChairBuffers(bool withTexture = false)
{
    auto buffers = std::make_unique<ExportedMeshBuffers>();
    buffers->binName = QStringLiteral("chair.bin.gz");
    buffers->binData = QByteArray(5000, 'c');
    buffers->binSize = 12000;
    if (withTexture) {
        buffers->textureNames = {QStringLiteral("chair_tex_0.jpg")};
        buffers->textureData = {QByteArray(2000, 't')};
    }
    return buffers;
}

inline std::unique_ptr<QImage> Preview()
{
    auto image = std::make_unique<QImage>(32, 24, QImage::Format_RGB32);
    image->fill(Qt::darkCyan);
    return image;
}

// A manager for the signed-in user "user-7" against the peer; the cache
// starts empty for every test.
class ManagerFixture : public CloudDialogFixture
{
protected:
    void SetUp() override
    {
        CloudDialogFixture::SetUp();
        // The cache is a singleton that outlives a test, so models left by an earlier one are
        // removed by id.
        for (const CloudModelData& model : CloudModelCache::Instance().Models())
            CloudModelCache::Instance().Remove(model.Id);
        m_manager = std::make_unique<CloudManager>();
        m_manager->SetUserInfo(m_user);
        m_signals.Watch(*m_manager);
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order, which would end m_signals before m_manager. The
        // reset here ends the manager while its recorder still exists.
        m_manager.reset();
        CloudDialogFixture::TearDown();
    }

    // Uploads of a model: the upload request's reply with a storage session
    // per item, and the status polls' answers.
    void ScriptUpload(const QByteArray& userId, const QByteArray& id, const QStringList& items,
                      const std::vector<CloudPeer::Response>& statuses)
    {
        QStringList links;
        // Sessions are named after model and item, such as "m-q-bin", and the links keep the order
        // of `items`.
        for (const QString& item : items)
            links << m_peer.OpenStorageSession(QString::fromUtf8(id) + QLatin1Char('-') + item);
        m_peer.ScriptFiles({UploadReply(id, links)});
        m_peer.ScriptInfo(userId, id, statuses);
    }

    // Reads the latest upload, so a test with several uploads sees the last one. Keys absent from
    // the body come out as empty objects, and the caller's toString() then gives an empty string.
    QJsonObject LastUploadMeta() const
    {
        const auto posts = m_peer.RequestsTo("POST", "/api/files");
        if (posts.empty())
            return QJsonObject();
        return QJsonDocument::fromJson(posts.back().body)
            .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    }

    std::unique_ptr<CloudManager> m_manager;
    ManagerSignals m_signals;
};

} // namespace velmoratest
