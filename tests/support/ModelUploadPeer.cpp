#include "tests/support/ModelUploadPeer.h"

#include <QJsonArray>
#include <QNetworkProxy>
#include <QJsonObject>

#include <algorithm>

namespace velmoratest {

namespace {

QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// The attributes of an upload request's JSON:API body.
QJsonObject AttributesOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body)
        .object()
        .value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("attributes"))
        .toObject();
}

QJsonArray FilesOf(const QByteArray& body)
{
    return AttributesOf(body).value(QStringLiteral("files")).toArray();
}

QByteArray SkuOf(const QByteArray& body)
{
    return AttributesOf(body)
        .value(QStringLiteral("postAction"))
        .toObject()
        .value(QStringLiteral("update"))
        .toObject()
        .value(QStringLiteral("alias"))
        .toString()
        .toUtf8();
}

LoopbackWebServer::Response JsonAnswer(int status, const QJsonObject& object)
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

LoopbackWebServer::Response ApiError(int status, const QString& title)
{
    return JsonAnswer(status, QJsonObject{{QStringLiteral("errors"),
                                           QJsonArray{QJsonObject{{QStringLiteral("title"), title},
                                                                  {QStringLiteral("status"), QString::number(status)},
                                                                  {QStringLiteral("code"), status}}}}});
}

// What the cloud answers an upload or an update onto a SKU another model holds.
LoopbackWebServer::Response SkuTaken()
{
    return ApiError(409, QStringLiteral("Alias already taken by another model"));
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

bool ModelUploadPeer::StartProxied()
{
    if (!m_server->UseProxiedCertificate() || !m_server->Start(QStringLiteral("127.0.0.1"), ProxiedApiHost()))
        return false;
    m_multiPart.SetOrigin(m_server->Origin().toString());
    QUrl storage = m_server->Origin();
    storage.setHost(ProxiedStorageHost());
    m_multiPart.SetPartOrigin(storage.toString());
    return true;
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

QString ModelUploadPeer::JoinFromChildProcess(const char* variable)
{
    const QString origin = qEnvironmentVariable(variable);
    if (origin.isEmpty())
        return origin;
    TrustTestCertificate();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudEndpoints endpoints = CloudEndpoints::Current();
    const QString base = origin + QLatin1Char('/');
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    CloudEndpoints::Install(endpoints);
    return origin;
}

ModelUploadPeer::Response ModelUploadPeer::Answer(const Request& request)
{
    Watch watch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        watch = m_watch;
    }
    if (watch && watch(request, false)) {
        Response undone;
        undone.status = 503;
        return undone;
    }
    Response response = Act(request);
    if (watch)
        watch(request, true);
    return response;
}

ModelUploadPeer::Response ModelUploadPeer::Act(const Request& request)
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
    if (request.method == "PATCH" && path == "/api/files/update")
        return UpdateModel(request);
    if (request.method == "GET" && path.startsWith("/api/files/info/"))
        return ModelInfo(path);
    Response missing;
    missing.status = 404;
    return missing;
}

ModelUploadPeer::Response ModelUploadPeer::UploadLinks(const Request& request)
{
    const QByteArray sku = SkuOf(request.body);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SkuTakenLocked(sku, QByteArray()))
            return SkuTaken();
    }
    const QJsonArray files = FilesOf(request.body);
    QJsonArray links;
    QStringList objects;
    int number = 0;
    StorageFaults faults;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latestObjects = objects;
    }
    const QByteArray id = CreateModel(number, objects, sku);
    const QJsonObject data{{QStringLiteral("id"), QString::fromUtf8(id)}, {QStringLiteral("links"), links}};
    Response response;
    response.status = 201;
    response.contentType = "application/vnd.api+json";
    response.body = QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact);
    return response;
}

ModelUploadPeer::Response ModelUploadPeer::MultiPartInitial(const Request& request)
{
    const QByteArray sku = SkuOf(request.body);
    int number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SkuTakenLocked(sku, QByteArray()))
            return SkuTaken();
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
        answer.body.replace("\"resource-1\"", "\"" + CreateModel(number, QStringList(), sku) + "\"");
    return answer;
}

QByteArray ModelUploadPeer::CreateModel(int number, const QStringList& objects, const QByteArray& sku)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray id = m_numberModels ? m_uploadId + "-" + QByteArray::number(number) : m_uploadId;
    m_models.push_back({id, objects, m_keepSkus ? sku : QByteArray(), false});
    return id;
}

bool ModelUploadPeer::SkuTakenLocked(const QByteArray& sku, const QByteArray& modelId) const
{
    if (!m_keepSkus || sku.isEmpty())
        return false;
    return std::any_of(m_models.begin(), m_models.end(),
                       [&](const Model& model) { return model.sku == sku && model.id != modelId; });
}

ModelUploadPeer::Response ModelUploadPeer::UpdateModel(const Request& request)
{
    const QJsonObject data = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("data")).toObject();
    const QByteArray id = data.value(QStringLiteral("id")).toString().toUtf8();
    const QJsonObject meta =
        data.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("meta")).toObject();
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found =
        std::find_if(m_models.begin(), m_models.end(), [&id](const Model& model) { return model.id == id; });
    if (found == m_models.end())
        return ApiError(404, QStringLiteral("Not found"));
    if (meta.contains(QStringLiteral("alias"))) {
        const QByteArray sku = meta.value(QStringLiteral("alias")).toString().toUtf8();
        if (SkuTakenLocked(sku, id))
            return SkuTaken();
        found->sku = sku;
    }
    return JsonAnswer(200, QJsonObject{{QStringLiteral("data"), data}});
}

ModelUploadPeer::Response ModelUploadPeer::ModelInfo(const QByteArray& path)
{
    const QByteArray key = QByteArray::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keepSkus)
        return ApiError(404, QStringLiteral("Not found"));
    for (const Model& model : m_models)
        if (model.id == key || (!model.sku.isEmpty() && model.sku == key)) {
            const QJsonObject attributes{{QStringLiteral("status"), QStringLiteral("processed")},
                                         {QStringLiteral("alias"), QString::fromUtf8(model.sku)}};
            return JsonAnswer(200, QJsonObject{{QStringLiteral("data"),
                                                QJsonObject{{QStringLiteral("id"), QString::fromUtf8(model.id)},
                                                            {QStringLiteral("type"), QStringLiteral("file")},
                                                            {QStringLiteral("attributes"), attributes}}}});
        }
    return ApiError(404, QStringLiteral("Not found"));
}

void ModelUploadPeer::KeepSkus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepSkus = true;
}

void ModelUploadPeer::AddModel(const QByteArray& id, const QByteArray& sku)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_models.push_back({id, QStringList(), sku, true});
}

QByteArray ModelUploadPeer::Sku(const QByteArray& modelId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Model& model : m_models)
        if (model.id == modelId)
            return model.sku;
    return QByteArray();
}

std::vector<QByteArray> ModelUploadPeer::ModelsWithSku(const QByteArray& sku) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QByteArray> ids;
    for (const Model& model : m_models)
        if (model.sku == sku)
            ids.push_back(model.id);
    return ids;
}

ModelUploadPeer::Response ModelUploadPeer::DeleteModel(const QByteArray& path)
{
    const QByteArray id = path.mid(int(sizeof("/api/files/")) - 1);
    Response response;
    response.body.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_refusedDeletes > 0) {
        --m_refusedDeletes;
        response.status = 503;
        return response;
    }
    const auto found =
        std::find_if(m_models.begin(), m_models.end(), [&id](const Model& model) { return model.id == id; });
    const bool unanswered = m_unansweredDeletes > 0;
    if (unanswered)
        --m_unansweredDeletes;
    if (found == m_models.end()) {
        response.status = unanswered ? m_unansweredDeleteStatus : 404;
        return response;
    }
    m_models.erase(found);
    response.status = unanswered ? m_unansweredDeleteStatus : 204;
    return response;
}

void ModelUploadPeer::NumberModels()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_numberModels = true;
}

std::vector<QByteArray> ModelUploadPeer::Models() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QByteArray> ids;
    for (const Model& model : m_models)
        ids.push_back(model.id);
    return ids;
}

bool ModelUploadPeer::IsModelComplete(const QByteArray& modelId) const
{
    QStringList objects;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Model& model : m_models)
            if (model.id == modelId) {
                if (model.whole)
                    return true;
                objects = model.objects;
            }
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusedDeletes = count;
}

void ModelUploadPeer::DeleteButAnswer(int status, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unansweredDeleteStatus = status;
    m_unansweredDeletes = count;
}

void ModelUploadPeer::SetWatch(Watch watch)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watch = std::move(watch);
}

void ModelUploadPeer::SetStorageFaults(StorageFaults faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_storageFaults = std::move(faults);
}

std::vector<QJsonDocument> ModelUploadPeer::UploadBodies() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QJsonDocument> documents;
    for (const QByteArray& body : m_uploadBodies)
        documents.push_back(QJsonDocument::fromJson(body));
    return documents;
}

QStringList ModelUploadPeer::LatestObjects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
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
