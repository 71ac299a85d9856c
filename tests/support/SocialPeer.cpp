/*
 * Stands in for Facebook and Twitter in tests, and holds the helpers that take apart what the
 * clients sent. Start scripts the API routes on the HTTPS server, while AnswerPage picks a
 * replaceable behaviour for the relay, the authorize page and the tweet intent on the plain one.
 * Those three behaviours are shared between the test and the answering side, so m_mutex guards
 * them. Install directs the clients to both servers, and the destructor takes that back.
 * ParseForm, the query helpers and OAuthLibSignature work on recorded requests and need no peer
 * object.
 */
#include "tests/support/SocialPeer.h"

#include "screens/share/SocialEndpoints.h"

#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

namespace velmoratest {

const char* const SocialPeer::kRelayPath = "/cloud/api/users/oauth/facebook";
const char* const SocialPeer::kRequestToken = "RT-1";
const char* const SocialPeer::kAccessToken = "AT-1";
const char* const SocialPeer::kVerifier = "VF-1";

namespace {

QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

SocialPeer::Response Text(const QByteArray& body, const QByteArray& type = "text/plain")
{
    SocialPeer::Response response;
    response.body = body;
    response.contentType = type;
    return response;
}

} // namespace

// Walks from delimiter to delimiter. A body that breaks off ends the walk, and the parts completed
// before that point are still returned.
std::vector<FormPart> ParseForm(const LoopbackWebServer::Request& request)
{
    std::vector<FormPart> parts;
    const QByteArray type = request.headers.value("content-type");
    const int at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    // The 9 is the length of "boundary=".
    QByteArray boundary = type.mid(at + 9);
    // The value may be quoted: for "abc" in quotes the closing quote is at index 4, so three
    // characters are taken from index 1.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    // In the body each boundary is preceded by two dashes that the header value does not have.
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;
    int position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        // Two more dashes right after the delimiter mark the end of the form.
        if (body.mid(position, 2) == "--")
            break;
        position += 2; // CRLF
        const int headersEnd = body.indexOf("\r\n\r\n", position);
        // The line break before a delimiter belongs to the delimiter, not to the content, so it is
        // part of the search. Content that ends in a line break of its own therefore keeps it.
        const int next = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0)
            break;
        FormPart part;
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            // Splitting at the line feed leaves a carriage return on each line, which trimming
            // removes.
            const QByteArray trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            part.headerLines.append(trimmed);
            const int colon = trimmed.indexOf(':');
            // Header names are compared in lower case because their case carries no meaning; the
            // value keeps the case it was sent in.
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition")
                part.disposition = value;
            else if (name == "content-type")
                part.contentType = value;
        }
        // The 4 skips the blank line that ends the headers. With headersEnd at 40 and next at 50
        // the content is the 6 bytes from 44 to 49.
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(part);
        // Steps over the line break so that position is on the dashes of the delimiter, where the
        // top of the loop expects it.
        position = next + 2;
    }
    return parts;
}

QString QueryValue(const QByteArray& target, const QString& name)
{
    const int at = target.indexOf('?');
    if (at < 0)
        return QString();
    // Percent escapes are fully decoded, so "%2F" comes back as "/", while a plus sign stays a
    // plus sign. Of several items with the same name the first one counts.
    return QUrlQuery(QString::fromUtf8(target.mid(at + 1))).queryItemValue(name, QUrl::FullyDecoded);
}

QStringList QueryNames(const QByteArray& target)
{
    QStringList names;
    const int at = target.indexOf('?');
    if (at < 0)
        return names;
    // A name that occurs twice is listed twice, so a test can notice repeated parameters.
    for (const auto& item : QUrlQuery(QString::fromUtf8(target.mid(at + 1))).queryItems())
        names << item.first;
    return names;
}

SocialPeer::SocialPeer()
    : m_api()
    , m_pages([this](const Request& request) { return AnswerPage(request); })
{
    // The token stands behind the "#", in the fragment. A browser keeps that part to itself, so
    // the token can be read from the window's address but not from the request the site receives.
    m_relay = [this](const Request&) {
        return RedirectTo(SiteUrl(QStringLiteral("?#access_token=FB-TOKEN&expires_in=60")));
    };
    // The token is echoed from the request, so a client that sends a different one gets that one
    // back; the verifier is fixed.
    m_authorize = [this](const Request& request) {
        return RedirectTo(SiteUrl(QStringLiteral("twitter-callback?oauth_token=%1&oauth_verifier=%2")
                                      .arg(QueryValue(request.target, QStringLiteral("oauth_token")),
                                           QString::fromLatin1(kVerifier))));
    };
    // The completion address is on the same server, but its path differs from "/tw/intent/tweet",
    // so AnswerPage gives it the closing page and the redirect does not loop.
    m_intent = [this](const Request&) {
        return RedirectTo(m_pages.Url(QStringLiteral("/tw/intent/tweet/complete?latest_status_id=4242")));
    };
}

SocialPeer::~SocialPeer()
{
    if (m_installed)
        SocialEndpoints::Uninstall();
}

bool SocialPeer::Start()
{
    TrustTestCertificate();
    if (!m_api.UseTestCertificate() || !m_api.Start() || !m_pages.Start())
        return false;
    // The tokens in these two answers are written out and have to stay equal to kRequestToken and
    // kAccessToken, which tests can compare against.
    m_api.Script("GET", TwitterPath(QStringLiteral("oauth/request_token")).toUtf8(),
                 Text("oauth_token=RT-1&oauth_token_secret=RS-1&oauth_callback_confirmed=true"));
    m_api.Script("GET", TwitterPath(QStringLiteral("oauth/access_token")).toUtf8(),
                 Text("oauth_token=AT-1&oauth_token_secret=AS-1&user_id=1"));
    m_api.Script("POST", UploadPath().toUtf8(), Text("{\"media_id_string\":\"7001\"}", "application/json"));
    m_api.Script("POST", TwitterPath(QStringLiteral("1.1/statuses/update.json")).toUtf8(),
                 Text("{\"id_str\":\"9001\"}", "application/json"));
    return true;
}

void SocialPeer::Install()
{
    SocialEndpoints endpoints;
    endpoints.graphHost = m_api.Url(QStringLiteral("/graph/"));
    endpoints.graphVideoHost = m_api.Url(QStringLiteral("/video/"));
    endpoints.facebookSite = FacebookSite();
    // Both relay addresses share one base, so the choice between them makes no difference here.
    // kRelayPath lies under this base, and the two must change together.
    endpoints.relayWorld = endpoints.relayRegional = m_pages.Url(QStringLiteral("/cloud/"));
    endpoints.productSite = SiteUrl();
    endpoints.twitterApi = m_api.Url(QStringLiteral("/twitter/"));
    // The path equals that of twitterApi but the server is the other one: token calls meet the
    // scripts on m_api, while the authorize page comes from AnswerPage.
    endpoints.twitterSignIn = m_pages.Url(QStringLiteral("/twitter/"));
    endpoints.twitterUpload = m_api.Url(QStringLiteral("/upload/"));
    endpoints.twitterSite = m_pages.Url(QStringLiteral("/tw/"));
    SocialEndpoints::Install(endpoints);
    m_installed = true;
}

QString SocialPeer::SiteUrl(const QString& path) const
{
    return m_pages.Url(QStringLiteral("/site/") + path);
}

QString SocialPeer::FacebookSite() const
{
    return m_pages.Url(QStringLiteral("/fb/"));
}

void SocialPeer::SetRelay(const Page& page)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_relay = page;
}

void SocialPeer::SetAuthorize(const Page& page)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authorize = page;
}

void SocialPeer::SetIntent(const Page& page)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_intent = page;
}

SocialPeer::Response SocialPeer::RedirectTo(const QString& address)
{
    Response response;
    response.status = 302;
    response.location = address.toUtf8();
    response.body = QByteArray();
    return response;
}

SocialPeer::Response SocialPeer::FormPage(const QByteArray& setCookie)
{
    Response response = Text("<html><body><form><input name='user'><input type='password' name='pass'>"
                             "<button>Sign in</button></form></body></html>",
                             "text/html");
    // Without a cookie no header line is added at all, rather than one with an empty value.
    if (!setCookie.isEmpty())
        response.headerLines.append("Set-Cookie: " + setCookie);
    return response;
}

SocialPeer::Response SocialPeer::AnswerPage(const Request& request)
{
    const QByteArray path = PathOf(request.target);
    Page page;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Whole paths are compared, so an address below one of these, such as the intent's
        // completion, does not match.
        if (path == kRelayPath)
            page = m_relay;
        else if (path == "/twitter/oauth/authenticate")
            page = m_authorize;
        else if (path == "/tw/intent/tweet")
            page = m_intent;
    }
    // Runs outside the lock, so a behaviour may call one of the setters. An empty function set
    // through a setter leads to the closing page, as an unknown path does.
    if (page)
        return page(request);
    return Text("<html><body>done</body></html>", "text/html");
}

std::vector<SocialPeer::Request> SocialPeer::RequestsTo(const LoopbackWebServer& server, const QByteArray& method,
                                                        const QByteArray& pathPrefix)
{
    std::vector<Request> matching;
    for (const Request& request : server.Requests()) {
        // The target still has its query here, so the prefix may reach into it; matches keep the
        // order in which Requests lists them.
        if (request.method == method && request.target.startsWith(pathPrefix))
            matching.push_back(request);
    }
    return matching;
}

// Asks an independent implementation for the signature, so that the client's own is not checked
// against itself. An empty return value means failure. Both baseString and error may be null.
QByteArray OAuthLibSignature(const QByteArray& method, const QString& baseUri, const QByteArray& target,
                             const QString& consumerSecret, const QString& tokenSecret, QString* baseString,
                             QString* error)
{
    const int at = target.indexOf('?');
    const QByteArray query = at < 0 ? QByteArray() : target.mid(at + 1);
    QProcess python;
    // Warnings on standard error must not mix with the two result lines, and they supply the
    // reason when the script fails.
    python.setProcessChannelMode(QProcess::SeparateChannels);
    // The Debian interpreter, where the scripts install python3-oauthlib
    // (a python3 of its own earlier on the PATH does not see it).
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
    // The arguments go to the process as a list without a shell, so the "&" in a query needs no
    // quoting. The directory macro has to be a string literal, since it is joined to the file name
    // at compile time.
    python.start(interpreter,
                 {QStringLiteral(VELMORA_SOCIAL_PEER_DIR "/oauth_signature.py"), QString::fromLatin1(method), baseUri,
                  QString::fromUtf8(query), consumerSecret, tokenSecret});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError());
        return QByteArray();
    }
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    // The script prints the base string on the first line and the signature on the second; any
    // other number of lines is treated as a failure.
    if (lines.size() != 2) {
        if (error)
            *error = QStringLiteral("unexpected output");
        return QByteArray();
    }
    if (baseString)
        *baseString = QString::fromUtf8(lines[0].trimmed());
    return lines[1].trimmed();
}

} // namespace velmoratest
