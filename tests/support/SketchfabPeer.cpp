/*
 * Plays Sketchfab for tests: Start scripts the token, profile and model routes on the two servers,
 * and Install then hands their addresses to the client. A sign-in enters through AnswerWeb, which
 * runs the page held in m_authorize, and goes on to the redirect address with the code. That page
 * may be replaced while the servers are answering, so m_mutex guards it. The destructor withdraws
 * what Install put in place.
 */
#include "tests/support/SketchfabPeer.h"

#include "screens/share/SketchfabEndpoints.h"
#include "tests/support/SocialPeer.h"

namespace velmoratest {

const char* const SketchfabPeer::kCode = "SF-CODE-1";
const char* const SketchfabPeer::kAccessToken = "SF-ACCESS-1";
const char* const SketchfabPeer::kApiToken = "SF-API-TOKEN-1";
const char* const SketchfabPeer::kUid = "m0del1";

namespace {

// The comparison in AnswerWeb is for equality, so the query has to go first:
// "/sf/oauth2/authorize/?state=x" becomes "/sf/oauth2/authorize/".
QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

} // namespace

SketchfabPeer::SketchfabPeer()
    : m_api()
    , m_web([this](const Request& request) { return AnswerWeb(request); })
{
    // The address is built per request, not here in the constructor. Both values go through one
    // arg call, which fills the markers in a single pass, so a state that itself contains "%1" is
    // left as it came.
    m_authorize = [this](const Request& request) {
        return RedirectTo(RedirectUri() + QStringLiteral("?code=%1&state=%2")
                                              .arg(QString::fromLatin1(kCode),
                                                   QueryValue(request.target, QStringLiteral("state"))));
    };
}

SketchfabPeer::~SketchfabPeer()
{
    // A peer that was never installed must not withdraw endpoints it did not set.
    if (m_installed)
        SketchfabEndpoints::Uninstall();
}

SketchfabPeer::Response SketchfabPeer::RedirectTo(const QString& address)
{
    Response response;
    response.status = 302;
    response.location = address.toUtf8();
    response.body = "moved";
    return response;
}

SketchfabPeer::Response SketchfabPeer::Json(const QByteArray& body)
{
    Response response;
    response.body = body;
    response.contentType = "application/json";
    return response;
}

bool SketchfabPeer::Start()
{
    TrustTestCertificate();
    // The certificate goes to the API server alone and before it starts. The first step to fail
    // ends the chain, and then no route is scripted.
    if (!m_api.UseTestCertificate() || !m_api.Start() || !m_web.Start())
        return false;
    m_web.Script("POST", TokenPath(),
                 Json(QByteArray("{\"access_token\":\"") + kAccessToken + "\",\"token_type\":\"Bearer\",\"expires_in\":36000}"));
    m_api.Script("GET", ProfilePath(), Json(QByteArray("{\"username\":\"maker\",\"apiToken\":\"") + kApiToken + "\"}"));
    // This uid is also the default of StatusPath and ModelPath, so the two routes scripted below
    // belong to the model that this answer names.
    m_api.Script("POST", ModelsPath(), Json(QByteArray("{\"uid\":\"") + kUid + "\"}"));
    m_api.Script("GET", StatusPath(), Json("{\"processing\":\"SUCCEEDED\",\"error\":\"\"}"));
    m_api.Script("PATCH", ModelPath(), Json(QByteArray("{\"uid\":\"") + kUid + "\"}"));
    return true;
}

void SketchfabPeer::Install()
{
    SketchfabEndpoints endpoints;
    endpoints.webHost = m_web.Url(QStringLiteral("/sf/"));
    endpoints.apiHost = m_api.Url(QStringLiteral("/api/"));
    endpoints.redirectUri = RedirectUri();
    SketchfabEndpoints::Install(endpoints);
    m_installed = true;
}

QString SketchfabPeer::RedirectUri() const
{
    return m_web.Url(QString::fromLatin1(RedirectPath()));
}

QString SketchfabPeer::ModelPage(const QString& uid) const
{
    return m_web.Url(QStringLiteral("/sf/models/") + uid);
}

void SketchfabPeer::SetAuthorize(const Page& page)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authorize = page;
}

SketchfabPeer::Response SketchfabPeer::AnswerWeb(const Request& request)
{
    const QByteArray path = PathOf(request.target);
    // The trailing slash counts: the same path without it gets the plain page below.
    if (path == AuthorizePath()) {
        Page page;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The page is copied under the lock and called after it is released, so it may call
            // SetAuthorize itself without a deadlock.
            page = m_authorize;
        }
        return page(request);
    }
    Response response;
    response.body = "<html><body>Sketchfab</body></html>";
    response.contentType = "text/html";
    return response;
}

std::vector<SketchfabPeer::Request> SketchfabPeer::RequestsTo(const LoopbackWebServer& server,
                                                              const QByteArray& method, const QByteArray& pathPrefix)
{
    // The prefix is tested against the whole target, so GET with ModelsPath() also finds requests
    // for "/api/v2/models/m0del1/status".
    return SocialPeer::RequestsTo(server, method, pathPrefix);
}

} // namespace velmoratest
