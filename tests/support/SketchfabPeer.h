#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace velmoratest {

// Sketchfab on two loopback servers: the API (profile, models, status,
// options) over HTTPS with the suites' certificate, and the web host (the
// authorize page, the token endpoint, model pages) and the application's
// redirect address on plain http, since the web engine trusts no test
// certificate. The authorize page sends the user to the redirect address
// with a code and the state it was given; routes answer from scripts.
// Install points the Sketchfab client at the peer until it ends.
class SketchfabPeer
{
public:
    using Response = LoopbackWebServer::Response;
    using Request = LoopbackWebServer::Request;
    using Page = std::function<Response(const Request&)>;

    static const char* const kCode;        // "SF-CODE-1"
    static const char* const kAccessToken; // "SF-ACCESS-1", type "Bearer"
    static const char* const kApiToken;    // "SF-API-TOKEN-1"
    static const char* const kUid;         // "m0del1"

    SketchfabPeer();
    ~SketchfabPeer();
    SketchfabPeer(const SketchfabPeer&) = delete;
    SketchfabPeer& operator=(const SketchfabPeer&) = delete;

    bool Start();
    void Install();

    LoopbackWebServer& Api() { return m_api; }
    LoopbackWebServer& Web() { return m_web; }

    // Paths as installed.
    static QByteArray AuthorizePath() { return "/sf/oauth2/authorize/"; }
    static QByteArray TokenPath() { return "/sf/oauth2/token/"; }
    static QByteArray RedirectPath() { return "/app/sketchfab-done/"; }
    static QByteArray ProfilePath() { return "/api/v2/users/me"; }
    static QByteArray ModelsPath() { return "/api/v2/models"; }
    static QByteArray StatusPath(const QByteArray& uid = kUid) { return ModelsPath() + '/' + uid + "/status"; }
    static QByteArray ModelPath(const QByteArray& uid = kUid) { return ModelsPath() + '/' + uid; }
    QString RedirectUri() const;
    QString ModelPage(const QString& uid = QString::fromLatin1(kUid)) const;

    // What the authorize page answers; by default the redirect with the
    // code and the state of the request. Any thread.
    void SetAuthorize(const Page& page);
    static Response RedirectTo(const QString& address);
    static Response Json(const QByteArray& body);

    // Requests of a server whose method matches and whose path starts with the prefix.
    static std::vector<Request> RequestsTo(const LoopbackWebServer& server, const QByteArray& method,
                                           const QByteArray& pathPrefix);

private:
    Response AnswerWeb(const Request& request);

    mutable std::mutex m_mutex;
    Page m_authorize;
    LoopbackWebServer m_api;
    LoopbackWebServer m_web;
    bool m_installed = false;
};

} // namespace velmoratest
