/*
 * Plays the cloud side of a model upload in memory. A request enters through Answer on the
 * server's thread, where the test's hooks may stop it, and then goes to Act, which picks a handler
 * by method and path. The handlers and the test's own calls share the list of models under one
 * mutex, and a function whose name ends in Locked expects its caller to hold it. Storage and
 * multi-part traffic goes to two helper stores, whose state and answers decide when an uploaded
 * model counts as complete. Start must come before Install, which needs the server's address.
 */
#include "tests/support/ModelUploadPeer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QNetworkProxy>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace velmoratest {

namespace {

QByteArray PathOf(const QByteArray& target)
{
    // Routes are compared without the query: "/api/files?offset=0" gives "/api/files", and a
    // target without "?" comes back whole.
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// The attributes of an upload request's JSON:API body.
QJsonObject AttributesOf(const QByteArray& body)
{
    // A body that is not JSON, or lacks one of these levels, yields an empty object at that step,
    // so the helpers below return empty values instead of failing.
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

QByteArray NameOf(const QByteArray& body)
{
    return AttributesOf(body)
        .value(QStringLiteral("meta"))
        .toObject()
        .value(QStringLiteral("name"))
        .toString()
        .toUtf8();
}

QByteArray SkuOf(const QByteArray& body)
{
    // An upload names its SKU under postAction.update.alias, whereas an update request carries it
    // in meta.alias (see UpdateModel).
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
    // The status appears twice in the error object, as the string "status" and as the number
    // "code", besides being the HTTP status itself.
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

// The endpoints to restore are taken here, not in Install, so a change made between the two calls
// is undone as well when the peer ends.
ModelUploadPeer::ModelUploadPeer(QByteArray uploadId)
    : m_uploadId(std::move(uploadId))
    , m_server(std::make_unique<LoopbackWebServer>([this](const Request& request) { return Answer(request); }))
    , m_previous(CloudEndpoints::Current())
{
}

ModelUploadPeer::~ModelUploadPeer()
{
    // The server goes first: its thread calls Answer, which uses the other members, so it must be
    // over before they are destroyed.
    m_server.reset();
    if (m_installed)
        CloudEndpoints::Install(m_previous);
}

bool ModelUploadPeer::StartProxied()
{
    if (!m_server->UseProxiedCertificate() || !m_server->Start(QStringLiteral("127.0.0.1"), ProxiedApiHost()))
        return false;
    // The origin holds the port, so it is read only once Start has succeeded.
    m_multiPart.SetOrigin(m_server->Origin().toString());
    // Parts get the same scheme and port under another host name, so a client sees two hosts while
    // one server answers both.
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
    // The base is built from the server's port, so calling this before Start would point the
    // process at no usable address.
    const QString base = m_server->Url(QStringLiteral("/"));
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    endpoints.multipartHost = m_multiPart.Host();
    CloudEndpoints::Install(endpoints);
    m_installed = true;
}

QString ModelUploadPeer::JoinFromChildProcess(const char* variable)
{
    const QString origin = qEnvironmentVariable(variable);
    // An unset variable and an empty one look alike here: nothing is installed and the caller gets
    // the empty string.
    if (origin.isEmpty())
        return origin;
    TrustTestCertificate();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudEndpoints endpoints = CloudEndpoints::Current();
    const QString base = origin + QLatin1Char('/');
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    // The path must match the prefix the parent's multi-part store was made with, "/multipart".
    endpoints.multipartHost = origin + QStringLiteral("/multipart/");
    CloudEndpoints::Install(endpoints);
    return origin;
}

ModelUploadPeer::Response ModelUploadPeer::Answer(const Request& request)
{
    Watch watch;
    Refusal refusal;
    {
        // The hooks are copied under the lock and called without it. The mutex is not recursive,
        // so a hook that called back into the peer, for example Models(), would otherwise
        // deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        watch = m_watch;
        refusal = m_refusal;
    }
    Response refused;
    refused.body.clear();
    // The refusal is asked first, so the watch is never told of a request that was refused.
    if (refusal && refusal(request, refused))
        return refused;
    if (watch && watch(request, false)) {
        Response undone;
        undone.status = 503;
        return undone;
    }
    Response response = Act(request);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first entry with a count left takes the answer and ends the loop, so one answer uses
        // up one loss even when two entries name the same route. Spent entries stay in the list
        // and are skipped.
        for (Lost& lost : m_lost)
            if (lost.count > 0 && lost.method == request.method && lost.path == PathOf(request.target)) {
                --lost.count;
                // The length must be set before the body is halved. A 100-byte answer declares
                // 4196 bytes, sends 50 and closes, so the client can tell that it was cut short;
                // the extra 4096 keeps this true for an empty body too.
                response.declaredLength = response.body.size() + 4096;
                response.body = response.body.left(response.body.size() / 2);
                response.closeAfter = true;
                break;
            }
    }
    if (watch)
        watch(request, true);
    return response;
}

ModelUploadPeer::Response ModelUploadPeer::Act(const Request& request)
{
    // The order of these tests matters where routes overlap, since the first match handles the
    // request.
    if (StoragePeer::Serves(request))
        return m_storage.Handle(request);
    const QByteArray path = PathOf(request.target);
    // Caught ahead of the multi-part store, which is mounted on the same prefix: the body must be
    // translated for it and a model made.
    if (request.method == "POST" && path == "/multipart/api/files")
        return MultiPartInitial(request);
    if (m_multiPart.Serves(request)) {
        // The store handles the completion itself; the peer only looks at the answer to count the
        // finished file on its model.
        const Response answer = m_multiPart.Handle(request);
        if (request.method == "POST" && path.endsWith("/multipart-complete"))
            NoteCompletion(answer);
        return answer;
    }
    if (request.method == "GET" && path == "/api/files")
        return ModelList(request);
    if (request.method == "GET" && path.startsWith("/api/files/download/"))
        return ModelFiles(path);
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
        // A refused SKU returns before the request is counted or its body kept, so UploadBodies()
        // and the numbering skip it.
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
        // The lock covers only the bookkeeping. The test's fault function runs without it, and
        // CreateModel takes the same mutex itself, so holding it further down would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploadBodies.push_back(request.body);
        number = ++m_uploadRequests;
        faults = m_storageFaults;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The request number keeps object names distinct between uploads: the first file of the
        // second request becomes "upload-2/0-" followed by its type.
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
    // No part files are announced, so completeness depends on whether these storage objects are
    // stored.
    const QByteArray id = CreateModel(number, objects, sku, request.body, 0);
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
        // Here the check, the kept body and the number share one lock; it is released before
        // CreateModel, which locks again.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SkuTakenLocked(sku, QByteArray()))
            return SkuTaken();
        m_uploadBodies.push_back(request.body);
        number = ++m_uploadRequests;
    }
    // The store cuts each file by the sizes it is told.
    QJsonArray sizes;
    // Only the sizes are passed on, in file order; the store never sees the rest of the JSON:API
    // body.
    for (const QJsonValue& file : FilesOf(request.body))
        sizes.append(file.toObject().value(QStringLiteral("contentLength")).toInt());
    Request translated = request;
    translated.body = QJsonDocument(QJsonObject{{QStringLiteral("sizes"), sizes}}).toJson(QJsonDocument::Compact);
    Response answer = m_multiPart.Handle(translated);
    // A model is made only when the store accepted the upload. The store's own id is swapped for
    // the model's, quotes included so that only the whole string matches; the client then knows
    // the upload by the id that Models() lists.
    if (answer.status == 201)
        answer.body.replace("\"resource-1\"",
                            "\"" + CreateModel(number, QStringList(), sku, request.body, sizes.size()) + "\"");
    return answer;
}

QByteArray ModelUploadPeer::CreateModel(int number, const QStringList& objects, const QByteArray& sku,
                                        const QByteArray& body, int partFiles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the default id the second request makes "model-9-2" once numbering is on. Without
    // numbering all uploads share one id, and lookups by id find the oldest model that has it.
    const QByteArray id = m_numberModels ? m_uploadId + "-" + QByteArray::number(number) : m_uploadId;
    Model model;
    model.id = id;
    model.objects = objects;
    // An upload's SKU is dropped unless KeepSkus was called before, and a later call does not
    // bring it back.
    model.sku = m_keepSkus ? sku : QByteArray();
    model.name = NameOf(body);
    model.uploadedAt = double(QDateTime::currentMSecsSinceEpoch());
    model.partFiles = partFiles;
    m_models.push_back(model);
    return id;
}

void ModelUploadPeer::NoteCompletion(const Response& answer)
{
    if (answer.status != 200)
        return;
    // The multi-part store keeps no model of its own: its completions
    // belong to the latest multi-part upload.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list is in order of creation, so walking it backwards finds the newest multi-part model;
    // models from other kinds of upload have partFiles 0 and are passed over.
    for (auto model = m_models.rbegin(); model != m_models.rend(); ++model)
        if (model->partFiles > 0) {
            ++model->completedFiles;
            return;
        }
}

bool ModelUploadPeer::IsCompleteLocked(const Model& model) const
{
    // The order of the cases matters: a whole model has no objects and no part files, so the later
    // tests would call it incomplete.
    if (model.whole)
        return true;
    // The default is -1, so 0 or more marks a model added as another program's, which stays
    // pending however many files it holds.
    if (model.storedFiles >= 0)
        return false;
    if (model.partFiles > 0)
        return model.completedFiles >= model.partFiles;
    // std::all_of is true for an empty list, so without this a model with no files would count as
    // complete.
    if (model.objects.isEmpty())
        return false;
    return std::all_of(model.objects.begin(), model.objects.end(),
                       [this](const QString& object) { return m_storage.IsStored(object); });
}

QStringList ModelUploadPeer::StoredFilesLocked(const Model& model) const
{
    QStringList files;
    const auto link = [](const QString& name) { return QStringLiteral("https://storage.example/") + name; };
    // The cases come in the same order as in IsCompleteLocked, so both functions see a model as
    // the same kind. An incomplete model lists just what has arrived: three announced parts with
    // two completed give part-file-0 and part-file-1.
    if (model.whole) {
        files << link(QString::fromUtf8(model.id) + QStringLiteral("/model.bin"));
    } else if (model.storedFiles >= 0) {
        for (int k = 0; k < model.storedFiles; ++k)
            files << link(QString::fromUtf8(model.id) + QStringLiteral("/file-%1").arg(k));
    } else if (model.partFiles > 0) {
        for (int k = 0; k < model.completedFiles; ++k)
            files << link(QString::fromUtf8(model.id) + QStringLiteral("/part-file-%1").arg(k));
    } else {
        for (const QString& object : model.objects)
            if (m_storage.IsStored(object))
                files << link(object);
    }
    return files;
}

QJsonObject ModelUploadPeer::AttributesLocked(const Model& model, const QByteArray& owner) const
{
    // The status is worked out anew for each answer, so it turns to "processed" as soon as the
    // last file is stored. The owner is not kept with the model but repeated from the request.
    return QJsonObject{{QStringLiteral("status"), IsCompleteLocked(model) ? QStringLiteral("processed")
                                                                          : QStringLiteral("pending")},
                       {QStringLiteral("alias"), QString::fromUtf8(model.sku)},
                       {QStringLiteral("name"), QString::fromUtf8(model.name)},
                       {QStringLiteral("owner"), QString::fromUtf8(owner)},
                       {QStringLiteral("uploadedAt"), model.uploadedAt},
                       {QStringLiteral("public"), true},
                       {QStringLiteral("c_ver"), QStringLiteral("4")},
                       {QStringLiteral("uploadType"), QStringLiteral("3dview")}};
}

bool ModelUploadPeer::SkuTakenLocked(const QByteArray& sku, const QByteArray& modelId) const
{
    // An empty SKU is never taken, so many models may go without one.
    if (!m_keepSkus || sku.isEmpty())
        return false;
    // The model's own id is left out, so an update that repeats its present SKU passes. Uploads
    // give an empty id, since their model does not exist yet.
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
    // An absent alias leaves the SKU alone, while an empty one clears it. A refusal returns before
    // the assignment, so the model keeps its old SKU.
    if (meta.contains(QStringLiteral("alias"))) {
        const QByteArray sku = meta.value(QStringLiteral("alias")).toString().toUtf8();
        if (SkuTakenLocked(sku, id))
            return SkuTaken();
        found->sku = sku;
    }
    // The answer repeats the data as sent; it is not read back from the model.
    return JsonAnswer(200, QJsonObject{{QStringLiteral("data"), data}});
}

ModelUploadPeer::Response ModelUploadPeer::ModelInfo(const QByteArray& path)
{
    // The path is split before decoding, so an escaped slash stays inside its segment:
    // "/api/files/info/u1/A%2F7" gives owner "u1" and key "A/7".
    const QList<QByteArray> segments = path.split('/');
    const QByteArray key = QByteArray::fromPercentEncoding(segments.value(segments.size() - 1));
    const QByteArray owner = QByteArray::fromPercentEncoding(segments.value(segments.size() - 2));
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto answer = [&](const Model& model) {
        return JsonAnswer(200, QJsonObject{{QStringLiteral("data"),
                                            QJsonObject{{QStringLiteral("id"), QString::fromUtf8(model.id)},
                                                        {QStringLiteral("type"), QStringLiteral("file")},
                                                        {QStringLiteral("attributes"), AttributesLocked(model, owner)}}}});
    };
    // Ids are searched through all models before any SKU, so a key that is one model's id and
    // another's SKU finds the former.
    for (const Model& model : m_models)
        if (model.id == key)
            return answer(model);
    if (m_keepSkus)
        for (const Model& model : m_models)
            if (!model.sku.isEmpty() && model.sku == key)
                return answer(model);
    return ApiError(404, QStringLiteral("Not found"));
}

ModelUploadPeer::Response ModelUploadPeer::ModelList(const Request& request)
{
    // The target is only a path and query; the scheme and made-up host complete it to a full URL
    // for QUrl.
    const QUrlQuery query(QUrl(QString::fromUtf8("http://peer" + request.target)));
    const QByteArray owner = query.queryItemValue(QStringLiteral("owner"), QUrl::FullyDecoded).toUtf8();
    const int offset = query.queryItemValue(QStringLiteral("offset")).toInt();
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    const QString filter = query.queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded);
    const QString match = QJsonDocument::fromJson(filter.toUtf8())
                              .object()
                              .value(QStringLiteral("#multi"))
                              .toObject()
                              .value(QStringLiteral("match"))
                              .toString();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<const Model*> found;
    // An absent or unreadable filter leaves match empty, which lets all models through.
    for (const Model& model : m_models)
        if (match.isEmpty() || QString::fromUtf8(model.name).contains(match, Qt::CaseInsensitive)
            || QString::fromUtf8(model.sku).contains(match, Qt::CaseInsensitive))
            found.push_back(&model);
    // Models uploaded in the same millisecond keep their order of creation, so pages do not shift
    // between requests.
    std::stable_sort(found.begin(), found.end(),
                     [](const Model* a, const Model* b) { return a->uploadedAt > b->uploadedAt; });
    QJsonArray data;
    // With 12 matches, offset 10 and limit 5 give the entries 10 and 11. A missing limit reads as
    // 0 and gives an empty page, as does a negative offset.
    for (int k = offset; k >= 0 && k < int(found.size()) && k < offset + limit; ++k)
        data.append(QJsonObject{{QStringLiteral("id"), QString::fromUtf8(found[size_t(k)]->id)},
                                {QStringLiteral("type"), QStringLiteral("file")},
                                {QStringLiteral("attributes"), AttributesLocked(*found[size_t(k)], owner)}});
    // "pages" carries the number of matches before paging, not a count of pages: 12 in the example
    // above.
    return JsonAnswer(200, QJsonObject{{QStringLiteral("data"), data},
                                       {QStringLiteral("meta"), QJsonObject{{QStringLiteral("pages"), double(found.size())}}}});
}

ModelUploadPeer::Response ModelUploadPeer::ModelFiles(const QByteArray& path)
{
    const QByteArray id = QByteArray::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Model& model : m_models)
        if (model.id == id)
            return JsonAnswer(200, QJsonObject{{QStringLiteral("data"),
                                                QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                                                            {QStringLiteral("attributes"),
                                                             QJsonObject{{QStringLiteral("urls"),
                                                                          QJsonArray::fromStringList(
                                                                              StoredFilesLocked(model))}}}}}});
    return ApiError(404, QStringLiteral("Not found"));
}

void ModelUploadPeer::KeepSkus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepSkus = true;
}

void ModelUploadPeer::AddModel(const QByteArray& id, const QByteArray& sku, const QByteArray& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Model model;
    model.id = id;
    model.sku = sku;
    // Marks the model complete without any stored object behind it.
    model.whole = true;
    model.name = name.isEmpty() ? "Model " + id : name;
    // Dated one day back (86400000 ms), so the newest-first list puts it after models the test
    // uploads now.
    model.uploadedAt = double(QDateTime::currentMSecsSinceEpoch()) - 86400000.0;
    m_models.push_back(model);
}

void ModelUploadPeer::AddPendingModel(const QByteArray& id, const QByteArray& name, double uploadedAtMs,
                                      int storedFiles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Model model;
    model.id = id;
    model.name = name;
    model.uploadedAt = uploadedAtMs;
    // A count of 0 or more keeps the model pending for good and sets how many file links its
    // download list shows.
    model.storedFiles = storedFiles;
    m_models.push_back(model);
}

bool ModelUploadPeer::EditModel(const QByteArray& id, const QByteArray& name, const QByteArray& sku)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Model& model : m_models)
        if (model.id == id) {
            // Both values are replaced, so a caller changing just one must pass the other as it
            // is; an empty SKU clears it.
            model.name = name;
            model.sku = sku;
            ++model.edits;
            return true;
        }
    return false;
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
    // An empty SKU is matched like any other and returns the models without one.
    for (const Model& model : m_models)
        if (model.sku == sku)
            ids.push_back(model.id);
    return ids;
}

ModelUploadPeer::Response ModelUploadPeer::DeleteModel(const QByteArray& path)
{
    // sizeof counts the closing zero byte, so 12 - 1 = 11 characters of prefix are skipped.
    const QByteArray id = path.mid(int(sizeof("/api/files/")) - 1);
    Response response;
    response.body.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Refusals are used up first and leave the other counter alone. After RefuseDeletes(1) and
    // DeleteButAnswer(504, 1), the first deletion gets 503 and keeps the model, the second removes
    // it but gets 504, and a third gets 404.
    if (m_refusedDeletes > 0) {
        --m_refusedDeletes;
        response.status = 503;
        return response;
    }
    const auto found =
        std::find_if(m_models.begin(), m_models.end(), [&id](const Model& model) { return model.id == id; });
    const bool unanswered = m_unansweredDeletes > 0;
    // The count drops even when the model is not there, since the client gets the substitute
    // status in that case too.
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
    // Applies to uploads from now on; models already made keep their ids.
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
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Model& model : m_models)
        if (model.id == modelId)
            return IsCompleteLocked(model);
    return false;
}

void ModelUploadPeer::RefuseDeletes(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces what was left of an earlier call, and 0 ends the refusals.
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
    // A request already under way keeps the copy it took, so the old watch may still be called
    // once after this returns.
    m_watch = std::move(watch);
}

void ModelUploadPeer::SetRefusal(Refusal refusal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusal = std::move(refusal);
}

void ModelUploadPeer::LoseAnswers(const QByteArray& method, const QByteArray& path, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adds to earlier calls instead of replacing them, unlike the deletion counters. The path is
    // compared whole and without a query.
    m_lost.push_back({method, path, count});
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
    // Holds the bodies of both plain and multi-part uploads, parsed anew at each call; one that is
    // not valid JSON gives a null document but keeps its place.
    for (const QByteArray& body : m_uploadBodies)
        documents.push_back(QJsonDocument::fromJson(body));
    return documents;
}

QStringList ModelUploadPeer::LatestObjects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Multi-part uploads open no storage sessions, so they leave this list as the last plain
    // upload set it.
    return m_latestObjects;
}

std::vector<ModelUploadPeer::Request> ModelUploadPeer::RequestsTo(const QByteArray& method,
                                                                  const QByteArray& pathPrefix) const
{
    std::vector<Request> found;
    // Requests() is meant for one thread, so this must run on the test's thread and not inside a
    // hook. The prefix "/api/files" also matches "/api/files/info/..." and targets with a query.
    for (const Request& request : m_server->Requests())
        if (request.method == method && request.target.startsWith(pathPrefix))
            found.push_back(request);
    return found;
}

} // namespace velmoratest
