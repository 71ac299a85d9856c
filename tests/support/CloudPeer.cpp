/*
 * Answers cloud requests on one loopback server. What its scripts leave unanswered reaches the
 * handler built in the constructor, which tries the exact routes first and then the in-memory
 * peers. Start or StartProxied comes before Install, because Install takes its addresses from the
 * running server and from the origin they hand to m_multiPart. The static builders make the
 * responses that the Script methods queue under a method and path.
 */
#include "tests/support/CloudPeer.h"

#include <zlib.h>

namespace velmoratest {

// compressBound gives the worst-case length, so one compress2 call is enough. An empty input still
// yields a short, valid zlib stream, so an empty result means that compression failed.
QByteArray ZlibBytes(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<int>(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    // compress2 has replaced the capacity in size with the length written; without the cut the
    // body would end in zero bytes.
    out.resize(static_cast<int>(size));
    return out;
}

CloudPeer::CloudPeer()
    : m_server([this](const Request& request) {
        LoopbackWebServer::Responder route;
        {
            // The responder is copied under the lock and called after it is released, so a slow
            // one holds up no other request and one that calls Route itself does not deadlock.
            std::lock_guard<std::mutex> lock(m_routesMutex);
            // The lookup is exact once the query is cut: "/api/files?page=2" finds the route
            // "/api/files", but "/api/files/process" does not.
            const int query = request.target.indexOf('?');
            const QByteArray path = query < 0 ? request.target : request.target.left(query);
            const auto found = m_routes.find({request.method, path});
            if (found != m_routes.end())
                route = found->second;
        }
        if (route)
            return route(request);
        if (StoragePeer::Serves(request))
            return m_storage.Handle(request);
        if (UsersPeer::Serves(request))
            return m_users.Handle(request);
        if (m_models.Serves(request))
            return m_models.Handle(request);
        // A request that nobody serves gets a default-constructed Response.
        return m_multiPart.Serves(request) ? m_multiPart.Handle(request) : Response();
    })
    , m_previous(CloudEndpoints::Current())
{
}

QString CloudPeer::OpenStorageSession(const QString& objectName, const std::vector<StoragePeer::Step>& faults)
{
    return m_server.Url(m_storage.OpenSession(objectName, faults));
}

QString CloudPeer::SimpleStorageUri(const QString& objectName) const
{
    return m_server.Url(StoragePeer::SimplePath(objectName));
}

CloudPeer::~CloudPeer()
{
    // A peer that was never installed leaves the process's endpoints alone. m_previous dates from
    // construction, not from Install, so peers that overlap must end in reverse order, or the
    // later one brings back addresses of a peer already gone.
    if (m_installed)
        CloudEndpoints::Install(m_previous);
}

bool CloudPeer::StartProxied()
{
    if (!m_server.UseProxiedCertificate() || !m_server.Start(QStringLiteral("127.0.0.1"), ProxiedApiHost()))
        return false;
    m_multiPart.SetOrigin(m_server.Origin().toString());
    // Only the host differs from the API's origin; scheme and port stay, so both names lead to
    // this one server.
    QUrl storage = m_server.Origin();
    storage.setHost(ProxiedStorageHost());
    m_multiPart.SetPartOrigin(storage.toString());
    return true;
}

bool CloudPeer::Start()
{
    TrustTestCertificate();
    if (!m_server.UseTestCertificate() || !m_server.Start())
        return false;
    m_multiPart.SetOrigin(m_server.Origin().toString());
    return true;
}

void CloudPeer::Install()
{
    // Starting from the current endpoints keeps the fields that are not set here.
    CloudEndpoints endpoints = CloudEndpoints::Current();
    const QString base = m_server.Url(QStringLiteral("/"));
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    endpoints.multipartHost = m_multiPart.Host();
    CloudEndpoints::Install(endpoints);
    m_installed = true;
}

CloudPeer::Response CloudPeer::Json(int status, const QByteArray& body, Body encoding)
{
    Response response;
    response.status = status;
    response.contentType = "application/vnd.api+json";
    // Gzip leaves the body plain and only sets the flag, while Zlib compresses here and adds its
    // own header; HTTP's "deflate" means the zlib format, which ZlibBytes produces.
    switch (encoding) {
    case Body::Plain:
        response.body = body;
        break;
    case Body::Gzip:
        response.body = body;
        response.gzip = true;
        break;
    case Body::Zlib:
        response.body = ZlibBytes(body);
        response.headerLines.append("Content-Encoding: deflate");
        break;
    }
    return response;
}

CloudPeer::Response CloudPeer::ModelStatus(const QByteArray& status, const QByteArray& error, Body encoding)
{
    // Both texts go into the JSON unescaped, so a quote or backslash in them must already be
    // escaped. An empty error leaves the key out altogether.
    QByteArray attributes = "\"status\":\"" + status + "\"";
    if (!error.isEmpty())
        attributes += ",\"error\":\"" + error + "\"";
    return Json(200, "{\"data\":{\"type\":\"files\",\"id\":\"m\",\"attributes\":{" + attributes + "}}}", encoding);
}

void CloudPeer::Route(const QByteArray& method, const QByteArray& path, LoopbackWebServer::Responder responder)
{
    std::lock_guard<std::mutex> lock(m_routesMutex);
    m_routes[{method, path}] = std::move(responder);
}

CloudPeer::Response CloudPeer::ApiError(int status, const QByteArray& title, int code)
{
    // The status is sent twice, as the HTTP status and as a JSON string, while the code is a JSON
    // number: 404 and 12 give "status":"404","code":12.
    return Json(status, "{\"errors\":[{\"title\":\"" + title + "\",\"status\":\"" + QByteArray::number(status)
                            + "\",\"code\":" + QByteArray::number(code) + "}]}");
}

CloudPeer::Response CloudPeer::Slow(Response response, int delayMs)
{
    response.delayMs = delayMs;
    return response;
}

CloudPeer::Response CloudPeer::NoAnswer()
{
    Response response;
    response.never = true;
    return response;
}

CloudPeer::Response CloudPeer::Dropped(const QByteArray& partialBody)
{
    Response response = Json(200, partialBody);
    // A 10-byte body is declared as 4106 bytes, so the client is still waiting for the rest when
    // the connection closes.
    response.declaredLength = partialBody.size() + 4096;
    response.closeAfter = true;
    return response;
}

QByteArray CloudPeer::InfoPath(const QByteArray& userId, const QByteArray& modelId)
{
    // Encoding covers the slash too: the identifier "a/b" becomes "a%2Fb" and stays one path
    // segment.
    return "/api/files/info/" + userId.toPercentEncoding() + "/" + modelId.toPercentEncoding();
}

void CloudPeer::ScriptInfo(const QByteArray& userId, const QByteArray& modelId, const std::vector<Response>& answers)
{
    m_server.Script("GET", InfoPath(userId, modelId), answers);
}

void CloudPeer::ScriptFiles(const std::vector<Response>& answers)
{
    m_server.Script("POST", "/api/files", answers);
}

void CloudPeer::ScriptDownload(const QByteArray& modelId, const std::vector<Response>& answers)
{
    m_server.Script("GET", "/api/files/download/" + modelId.toPercentEncoding(), answers);
}

void CloudPeer::ScriptProcess(const std::vector<Response>& answers)
{
    m_server.Script("POST", "/api/files/process", answers);
}

void CloudPeer::ScriptUpdate(const std::vector<Response>& answers)
{
    m_server.Script("PATCH", "/api/files/update", answers);
}

void CloudPeer::ScriptAccess(const std::vector<Response>& answers)
{
    m_server.Script("PUT", "/api/files/access", answers);
}

void CloudPeer::ScriptDelete(const QByteArray& modelId, const std::vector<Response>& answers)
{
    m_server.Script("DELETE", "/api/files/" + modelId.toPercentEncoding(), answers);
}

void CloudPeer::ScriptMail(const std::vector<Response>& answers)
{
    m_server.Script("POST", "/api/mails/send", answers);
}

QString CloudPeer::ErrorReportDsn(const QString& project) const
{
    QUrl url = m_server.Origin();
    url.setUserName(QStringLiteral("public"));
    url.setPassword(QStringLiteral("secret"));
    // Project "7" gives the path "/7", while ScriptErrorReports answers on "/api/7/store/"; both
    // need the same project.
    url.setPath(QLatin1Char('/') + project);
    return url.toString();
}

void CloudPeer::ScriptErrorReports(const std::vector<Response>& answers, const QString& project)
{
    m_server.Script("POST", "/api/" + project.toUtf8() + "/store/", answers);
}

std::vector<CloudPeer::Request> CloudPeer::RequestsTo(const QByteArray& method, const QByteArray& pathPrefix) const
{
    std::vector<Request> found;
    // The prefix is compared with the whole target, query included, so "/api/files" also finds
    // "/api/files/process".
    for (const Request& request : m_server.Requests())
        if (request.method == method && request.target.startsWith(pathPrefix))
            found.push_back(request);
    return found;
}

} // namespace velmoratest
