#include "tests/support/ModelUploadPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>

namespace velmoratest {

namespace {

QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QJsonArray FilesOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body)
        .object()
        .value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("attributes"))
        .toObject()
        .value(QStringLiteral("files"))
        .toArray();
}

} // namespace

ModelUploadPeer::ModelUploadPeer(QByteArray uploadId)
    : m_uploadId(std::move(uploadId))
    , m_server(std::make_unique<LoopbackWebServer>([this](const Request& request) { return Answer(request); }))
    , m_previous(CloudEndpoints::Current())
{
}

ModelUploadPeer::~ModelUploadPeer()
{
    m_server.reset();
    if (m_installed)
        CloudEndpoints::Install(m_previous);
}

bool ModelUploadPeer::Start()
{
    TrustTestCertificate();
    if (!m_server->UseTestCertificate() || !m_server->Start())
        return false;
    m_multiPart.SetOrigin(m_server->Origin().toString());
    return true;
}

void ModelUploadPeer::Install()
{
    CloudEndpoints endpoints = CloudEndpoints::Current();
    const QString base = m_server->Url(QStringLiteral("/"));
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    endpoints.multipartHost = m_multiPart.Host();
    CloudEndpoints::Install(endpoints);
    m_installed = true;
}

ModelUploadPeer::Response ModelUploadPeer::Answer(const Request& request)
{
    if (StoragePeer::Serves(request))
        return m_storage.Handle(request);
    const QByteArray path = PathOf(request.target);
    if (request.method == "POST" && path == "/multipart/api/files")
        return MultiPartInitial(request);
    if (m_multiPart.Serves(request))
        return m_multiPart.Handle(request);
    if (request.method == "POST" && path == "/api/files")
        return UploadLinks(request);
    if (request.method == "DELETE" && path.startsWith("/api/files/"))
        return DeleteModel(path);
    Response missing;
    missing.status = 404;
    return missing;
}

ModelUploadPeer::Response ModelUploadPeer::UploadLinks(const Request& request)
{
    const QJsonArray files = FilesOf(request.body);
    QJsonArray links;
    QStringList objects;
    int number = 0;
    StorageFaults faults;
    {
        QMutexLocker lock(&m_mutex);
        m_uploadBodies.push_back(request.body);
        number = ++m_uploadRequests;
        faults = m_storageFaults;
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QStringLiteral("upload-%1/%2-%3")
                                 .arg(number)
                                 .arg(i)
                                 .arg(files[i].toObject().value(QStringLiteral("type")).toString());
        objects << name;
        links.append(m_server->Url(m_storage.OpenSession(name, faults ? faults(number, i) : std::vector<StoragePeer::Step>())));
    }
    {
        QMutexLocker lock(&m_mutex);
        m_latestObjects = objects;
    }
    const QByteArray id = CreateModel(number, objects);
    const QJsonObject data{{QStringLiteral("id"), QString::fromUtf8(id)}, {QStringLiteral("links"), links}};
    Response response;
    response.status = 201;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
    return response;
}

ModelUploadPeer::Response ModelUploadPeer::MultiPartInitial(const Request& request)
{
    int number = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_uploadBodies.push_back(request.body);
        number = ++m_uploadRequests;
    }
    // The store cuts each file by the sizes it is told.
    QJsonArray sizes;
    for (const QJsonValue& file : FilesOf(request.body))
        sizes.append(file.toObject().value(QStringLiteral("contentLength")).toInt());
    Request translated = request;
    translated.body = QJsonDocument(QJsonObject{{QStringLiteral("sizes"), sizes}}).toJson(QJsonDocument::Compact);
    Response answer = m_multiPart.Handle(translated);
    if (answer.status == 201)
        answer.body.replace("\"resource-1\"", "\"" + CreateModel(number, QStringList()) + "\"");
    return answer;
}

QByteArray ModelUploadPeer::CreateModel(int number, const QStringList& objects)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray id = m_numberModels ? m_uploadId + "-" + QByteArray::number(number) : m_uploadId;
    m_models.push_back({id, objects});
    return id;
}

ModelUploadPeer::Response ModelUploadPeer::DeleteModel(const QByteArray& path)
{
    const QByteArray id = path.mid(int(sizeof("/api/files/")) - 1);
    Response response;
    response.body.clear();
    QMutexLocker lock(&m_mutex);
    if (m_refusedDeletes > 0) {
        --m_refusedDeletes;
        response.status = 503;
        return response;
    }
    const auto found =
        std::find_if(m_models.begin(), m_models.end(), [&id](const Model& model) { return model.id == id; });
    if (found == m_models.end()) {
        response.status = 404;
        return response;
    }
    m_models.erase(found);
    response.status = 204;
    return response;
}

void ModelUploadPeer::NumberModels()
{
    QMutexLocker lock(&m_mutex);
    m_numberModels = true;
}

std::vector<QByteArray> ModelUploadPeer::Models() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<QByteArray> ids;
    for (const Model& model : m_models)
        ids.push_back(model.id);
    return ids;
}

bool ModelUploadPeer::IsModelComplete(const QByteArray& modelId) const
{
    QStringList objects;
    {
        QMutexLocker lock(&m_mutex);
        for (const Model& model : m_models)
            if (model.id == modelId)
                objects = model.objects;
    }
    if (objects.isEmpty())
        return false;
    for (const QString& object : objects)
        if (!m_storage.IsStored(object))
            return false;
    return true;
}

void ModelUploadPeer::RefuseDeletes(int count)
{
    QMutexLocker lock(&m_mutex);
    m_refusedDeletes = count;
}

void ModelUploadPeer::SetStorageFaults(StorageFaults faults)
{
    QMutexLocker lock(&m_mutex);
    m_storageFaults = std::move(faults);
}

std::vector<QJsonDocument> ModelUploadPeer::UploadBodies() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<QJsonDocument> documents;
    for (const QByteArray& body : m_uploadBodies)
        documents.push_back(QJsonDocument::fromJson(body));
    return documents;
}

QStringList ModelUploadPeer::LatestObjects() const
{
    QMutexLocker lock(&m_mutex);
    return m_latestObjects;
}

std::vector<ModelUploadPeer::Request> ModelUploadPeer::RequestsTo(const QByteArray& method,
                                                                  const QByteArray& pathPrefix) const
{
    std::vector<Request> found;
    for (const Request& request : m_server->Requests())
        if (request.method == method && request.target.startsWith(pathPrefix))
            found.push_back(request);
    return found;
}

} // namespace velmoratest
