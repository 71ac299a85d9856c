#pragma once

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/ModelsPeer.h"
#include "tests/support/MultiPartStore.h"
#include "tests/support/StoragePeer.h"
#include "tests/support/UsersPeer.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace velmoratest {

// The cloud API, the mail endpoint, the error-report store, the storage's
// uploads, the multi-part file store and the users API on one loopback
// HTTPS server. Each route answers from a script of responses (the
// last repeats): a status with a plain, gzip or zlib body, a slow answer,
// no answer, or a connection dropped in the middle of the body. Every
// request is kept byte for byte. Install points the whole process's cloud
// API at the peer until the peer ends.
class CloudPeer
{
public:
    using Response = LoopbackWebServer::Response;
    using Request = LoopbackWebServer::Request;
    enum class Body { Plain, Gzip, Zlib };

    CloudPeer();
    ~CloudPeer();
    CloudPeer(const CloudPeer&) = delete;
    CloudPeer& operator=(const CloudPeer&) = delete;

    // Starts serving HTTPS with the suites' trusted loopback certificate.
    bool Start();
    // The same under names a proxy must carry (Qt sends nothing for
    // loopback through a proxy): the API on ProxiedApiHost, the multi-part
    // parts on ProxiedStorageHost, both this server, which only a loopback
    // proxy reaches.
    bool StartProxied();
    // Every edition's API base address (staging too) points here, and the
    // multi-part host at MultiPart's paths.
    void Install();

    // --- answers
    static Response Json(int status, const QByteArray& body, Body encoding = Body::Plain);
    // 200 with {"data":{"attributes":{"status": ..., "error": ...}}}.
    static Response ModelStatus(const QByteArray& status, const QByteArray& error = QByteArray(),
                                Body encoding = Body::Plain);
    // A JSON:API error document with one error.
    static Response ApiError(int status, const QByteArray& title, int code);
    static Response Slow(Response response, int delayMs);
    static Response NoAnswer();
    // Promises more body than it sends, then closes the connection.
    static Response Dropped(const QByteArray& partialBody);

    // --- routes, under the API base ("/api/...")
    void ScriptInfo(const QByteArray& userId, const QByteArray& modelId, const std::vector<Response>& answers);
    void ScriptFiles(const std::vector<Response>& answers);    // POST api/files
    void ScriptDownload(const QByteArray& modelId, const std::vector<Response>& answers);
    void ScriptProcess(const std::vector<Response>& answers);  // POST api/files/process
    void ScriptUpdate(const std::vector<Response>& answers);   // PATCH api/files/update
    void ScriptAccess(const std::vector<Response>& answers);   // PUT api/files/access
    void ScriptDelete(const QByteArray& modelId, const std::vector<Response>& answers);
    void ScriptMail(const std::vector<Response>& answers);     // POST api/mails/send
    // The error-report service: a DSN whose store is this peer, and its answers.
    QString ErrorReportDsn(const QString& project = QStringLiteral("7")) const;
    void ScriptErrorReports(const std::vector<Response>& answers, const QString& project = QStringLiteral("7"));

    // The path of a model's status request (each identifier percent-encoded).
    static QByteArray InfoPath(const QByteArray& userId, const QByteArray& modelId);
    // Answers requests of this method and path (the target without its
    // query) through the responder, when no script answers them: routes
    // whose answer depends on what was asked. Any thread.
    void Route(const QByteArray& method, const QByteArray& path, LoopbackWebServer::Responder responder);

    // Requests so far whose method matches and whose path starts with the prefix.
    std::vector<Request> RequestsTo(const QByteArray& method, const QByteArray& pathPrefix) const;
    LoopbackWebServer& Server() { return m_server; }

    // The storage's upload protocols on "/upload/..." (sessions it hands out
    // with OpenStorageSession, objects it stores).
    StoragePeer& Storage() { return m_storage; }
    // The full URI of a new resumable session, query included.
    QString OpenStorageSession(const QString& objectName, const std::vector<StoragePeer::Step>& faults = {});
    // The full URI of a simple upload of the object, query included.
    QString SimpleStorageUri(const QString& objectName) const;

    // The multi-part file store on "/multipart/..." (5 MiB parts).
    MultiPartStore& MultiPart() { return m_multiPart; }

    // The users API over in-memory accounts ("/api/users...", the regional
    // check); scripted routes still answer first.
    UsersPeer& Users() { return m_users; }

    // The account's model list, information, deletion and previews
    // ("/api/files..."), once it holds models; scripted routes answer first.
    ModelsPeer& Models() { return m_models; }

private:
    StoragePeer m_storage; // before the server, which answers through them
    MultiPartStore m_multiPart{"/multipart"};
    UsersPeer m_users;
    ModelsPeer m_models;
    std::mutex m_routesMutex;
    std::map<std::pair<QByteArray, QByteArray>, LoopbackWebServer::Responder> m_routes;
    LoopbackWebServer m_server;
    CloudEndpoints m_previous;
    bool m_installed = false;
};

// The zlib form of the bytes (a "deflate" body).
QByteArray ZlibBytes(const QByteArray& bytes);

} // namespace velmoratest
