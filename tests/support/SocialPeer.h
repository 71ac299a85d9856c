#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace velmoratest {

// One part of a multipart/form-data body.
struct FormPart
{
    QList<QByteArray> headerLines; // as sent
    QByteArray disposition;        // the Content-Disposition value
    QByteArray contentType;        // empty when the part has none
    QByteArray body;
};

// The parts of a form-data request in order; empty when it is none.
std::vector<FormPart> ParseForm(const LoopbackWebServer::Request& request);
// The decoded value of a query item of a request target ("" when absent)
// and the names of its items in order.
QString QueryValue(const QByteArray& target, const QString& name);
QStringList QueryNames(const QByteArray& target);

// The social networks on two loopback servers: the Graph, Graph video,
// Twitter API and upload hosts over HTTPS with the suites' certificate, and
// the pages a sign-in window shows (the cloud's Facebook relay, the product
// site, Facebook's site, Twitter's authorize page and web intent) on plain
// http, since the web engine trusts no test certificate. Each route answers
// from scripts as on the cloud peer; the relay, the authorize page and the
// intent have behaviours of their own below. Install points the social
// clients at the peer until it ends.
class SocialPeer
{
public:
    using Response = LoopbackWebServer::Response;
    using Request = LoopbackWebServer::Request;
    using Page = std::function<Response(const Request&)>;

    // What the relay's sign-in answers.
    static const char* const kRelayPath;     // "/cloud/api/users/oauth/facebook"
    static const char* const kRequestToken;  // "RT-1", its secret "RS-1"
    static const char* const kAccessToken;   // "AT-1", its secret "AS-1"
    static const char* const kVerifier;      // "VF-1"

    SocialPeer();
    ~SocialPeer();
    SocialPeer(const SocialPeer&) = delete;
    SocialPeer& operator=(const SocialPeer&) = delete;

    bool Start();
    void Install();

    LoopbackWebServer& Api() { return m_api; }
    LoopbackWebServer& Pages() { return m_pages; }

    // --- host paths, as installed
    QString GraphPath(const QString& path) const { return QStringLiteral("/graph/v2.12/") + path; }
    QString VideoPath(const QString& path) const { return QStringLiteral("/video/v2.12/") + path; }
    static QString TwitterPath(const QString& path) { return QStringLiteral("/twitter/") + path; }
    static QString UploadPath() { return QStringLiteral("/upload/1.1/media/upload.json"); }
    QString SiteUrl(const QString& path = QString()) const;
    QString FacebookSite() const;

    // --- behaviours of the pages (any thread)
    // The relay's answer; by default a redirect to the site carrying the
    // token as "?#access_token=<token>&expires_in=60".
    void SetRelay(const Page& page);
    static Response RedirectTo(const QString& address);
    // An HTML page that never moves on.
    static Response FormPage(const QByteArray& setCookie = QByteArray());
    // Where the authorize page sends the user back; by default with the
    // request token and the verifier.
    void SetAuthorize(const Page& page);
    // The intent's answer; by default the completion with latest_status_id.
    void SetIntent(const Page& page);

    // Requests of a server whose method matches and whose path starts with the prefix.
    static std::vector<Request> RequestsTo(const LoopbackWebServer& server, const QByteArray& method,
                                           const QByteArray& pathPrefix);

private:
    Response AnswerPage(const Request& request);

    mutable std::mutex m_mutex;
    Page m_relay;
    Page m_authorize;
    Page m_intent;
    LoopbackWebServer m_api;
    LoopbackWebServer m_pages;
    bool m_installed = false;
};

// The signature oauthlib computes for a signed request the peer received
// (method, the address without query as the client signed it, the query,
// the two secrets), or an empty text with the reason in error.
QByteArray OAuthLibSignature(const QByteArray& method, const QString& baseUri, const QByteArray& target,
                             const QString& consumerSecret, const QString& tokenSecret, QString* baseString,
                             QString* error);

} // namespace velmoratest
