#include "tests/support/ModelUploadPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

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
    {
        QMutexLocker lock(&m_mutex);
        m_uploadBodies.push_back(request.body);
        number = ++m_uploadRequests;
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QStringLiteral("upload-%1/%2-%3")
                                 .arg(number)
                                 .arg(i)
                                 .arg(files[i].toObject().value(QStringLiteral("type")).toString());
        objects << name;
        links.append(m_server->Url(m_storage.OpenSession(name)));
    }
    {
        QMutexLocker lock(&m_mutex);
        m_latestObjects = objects;
    }
    const QJsonObject data{{QStringLiteral("id"), QString::fromUtf8(m_uploadId)}, {QStringLiteral("links"), links}};
    Response response;
    response.status = 201;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
    return response;
}

ModelUploadPeer::Response ModelUploadPeer::MultiPartInitial(const Request& request)
{
    {
        QMutexLocker lock(&m_mutex);
        m_uploadBodies.push_back(request.body);
    }
    // The store cuts each file by the sizes it is told.
    QJsonArray sizes;
    for (const QJsonValue& file : FilesOf(request.body))
        sizes.append(file.toObject().value(QStringLiteral("contentLength")).toInt());
    Request translated = request;
    translated.body = QJsonDocument(QJsonObject{{QStringLiteral("sizes"), sizes}}).toJson(QJsonDocument::Compact);
    Response answer = m_multiPart.Handle(translated);
    if (answer.status == 201)
        answer.body.replace("\"resource-1\"", "\"" + m_uploadId + "\"");
    return answer;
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
