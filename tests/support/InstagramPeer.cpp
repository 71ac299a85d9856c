/*
 * Scripts a peer for the client on a loopback HTTPS server and reads back what the client sent to
 * it. Start brings the server up and registers default answers, Install then swaps the client's
 * configuration for one that points at that server, and the destructor takes it out again.
 * RequestsTo picks the recorded requests of one path; ReadFormParts and ReadSignedForm take
 * request bodies apart, and PythonHmacSha256Hex computes a signature outside this program to
 * compare with.
 */
#include "tests/support/InstagramPeer.h"

#include "screens/share/instagram/InstagramConfig.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

namespace velmoratest {

const char* const InstagramPeer::kSigningKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
// Start writes this value and the user key below by hand into its scripted cookies and sign-in
// JSON, so a change here has to be made there too.
const char* const InstagramPeer::kCsrfToken = "CSRF-1";
const char* const InstagramPeer::kUserPk = "4017";

namespace {

// The /ig has to match the path Install puts into apiHost, or the client's requests miss the
// scripted routes. Route("/accounts/login/") gives /ig/api/v1/accounts/login/.
const char* const kApi = "/ig/api/v1";

} // namespace

InstagramPeer::InstagramPeer() = default;

InstagramPeer::~InstagramPeer()
{
    // A peer that was started but never installed must not take out a configuration it did not put
    // in.
    if (m_installed)
        insta_api::InstagramConfig::Uninstall();
}

QByteArray InstagramPeer::Route(const char* apiPath)
{
    return QByteArray(kApi) + apiPath;
}

QString InstagramPeer::WebHost() const
{
    return m_server.Url(QStringLiteral("/web"));
}

QByteArray InstagramPeer::UploadTargetPath(int index)
{
    return "/ig/upload-target/" + QByteArray::number(index);
}

QString InstagramPeer::UploadTarget(int index) const
{
    return m_server.Url(QString::fromLatin1(UploadTargetPath(index)));
}

InstagramPeer::Response InstagramPeer::Json(const QByteArray& body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    response.contentType = "application/json";
    return response;
}

// Start scripts answers for targets 0 to 3 only; a test that asks for a larger count has to script
// the further ones itself. A count of 0 gives an empty list.
InstagramPeer::Response InstagramPeer::UploadUrls(int count) const
{
    QByteArray urls;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            urls += ",";
        urls += "{\"url\":\"" + UploadTarget(i).toUtf8() + "\",\"job\":\"job-" + QByteArray::number(i) + "\"}";
    }
    return Json("{\"video_upload_urls\":[" + urls + "],\"status\":\"ok\"}");
}

bool InstagramPeer::Start()
{
    // On failure nothing has been scripted yet, and the caller must not go on to Install.
    if (!m_server.UseTestCertificate() || !m_server.Start())
        return false;
    Response headers = Json("{\"status\":\"ok\"}");
    headers.headerLines.append("Set-Cookie: csrftoken=CSRF-1; Path=/; Max-Age=31449600; secure");
    m_server.Script("GET", Route("/si/fetch_headers/"), headers);
    Response signedIn = Json("{\"logged_in_user\":{\"pk\":4017,\"username\":\"someone\"},\"status\":\"ok\"}");
    signedIn.headerLines.append("Set-Cookie: sessionid=S-1; Domain=.peer.test; expires=Tue, 01 Jan 2030 00:00:00 GMT; "
                                "Max-Age=31449600; Path=/; HttpOnly; Secure");
    signedIn.headerLines.append("Set-Cookie: ds_user_id=4017; Path=/");
    m_server.Script("POST", Route("/accounts/login/"), signedIn);
    m_server.Script("POST", Route("/accounts/two_factor_login/"), signedIn);
    m_server.Script("POST", Route("/upload/photo/"), Json("{\"upload_id\":\"1\",\"status\":\"ok\"}"));
    m_server.Script("POST", Route("/upload/video/"), UploadUrls(4));
    for (int i = 0; i < 4; ++i)
        m_server.Script("POST", UploadTargetPath(i), Json("{\"status\":\"ok\"}"));
    m_server.Script("POST", Route("/media/configure/"),
                    Json("{\"media\":{\"code\":\"BqCode1\",\"taken_at\":1545000000},\"status\":\"ok\"}"));
    return true;
}

void InstagramPeer::Install()
{
    insta_api::InstagramConfig config = insta_api::InstagramConfig::Defaults();
    config.apiHost = m_server.Url(QStringLiteral("/ig"));
    config.webHost = WebHost();
    config.signingKey = QString::fromLatin1(kSigningKey);
    insta_api::InstagramConfig::Install(config);
    m_installed = true;
}

std::vector<InstagramPeer::Request> InstagramPeer::RequestsTo(const QByteArray& path) const
{
    std::vector<Request> matching;
    for (const Request& request : m_server.Requests()) {
        // The query is cut off before comparing, so a request for /a/b/?x=1 is found under /a/b/.
        const int query = request.target.indexOf('?');
        if ((query < 0 ? request.target : request.target.left(query)) == path)
            matching.push_back(request);
    }
    return matching;
}

std::vector<InstagramFormPart> ReadFormParts(const LoopbackWebServer::Request& request)
{
    std::vector<InstagramFormPart> parts;
    const QByteArray type = request.headers.value("content-type");
    const int at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    // The 9 is the length of "boundary=". A quoted value loses its quotes: for "abc" the closing
    // quote is at 4, so 3 characters are taken from 1.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;
    int position = body.indexOf(delimiter);
    // At the top of each round position is on a delimiter. Two dashes behind it mark the closing
    // one; otherwise those two bytes are the line end before the part's headers.
    while (position >= 0 && body.mid(position + delimiter.size(), 2) != "--") {
        position += delimiter.size() + 2;
        const int headersEnd = body.indexOf("\r\n\r\n", position);
        const int next = body.indexOf("\r\n" + delimiter, position);
        // A part cut short ends the reading, and the parts found before it are still returned.
        if (headersEnd < 0 || next < 0 || next < headersEnd)
            break;
        InstagramFormPart part;
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            const int colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition")
                part.disposition = value;
            else if (name == "content-type")
                part.contentType = value;
        }
        // The line end before the next delimiter belongs to the delimiter, not to the body. With
        // headersEnd 100 and next 150 the body is the 46 bytes from 104 on, and position moves to
        // 152, the delimiter itself.
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(part);
        position = next + 2;
    }
    return parts;
}

SignedForm ReadSignedForm(const QByteArray& body)
{
    SignedForm form;
    static const QByteArray kVersion = "ig_sig_key_version=";
    static const QByteArray kSigned = "&signed_body=";
    const int signedAt = body.indexOf(kSigned);
    // For ig_sig_key_version=4&signed_body=ab12.%7B%7D the form holds 4, ab12 and {}. Without a
    // dot the key version is filled in but valid stays false.
    if (!body.startsWith(kVersion) || signedAt < 0)
        return form;
    form.keyVersion = body.mid(kVersion.size(), signedAt - kVersion.size());
    const QByteArray rest = body.mid(signedAt + kSigned.size());
    const int dot = rest.indexOf('.');
    if (dot < 0)
        return form;
    form.signature = rest.left(dot);
    form.json = QByteArray::fromPercentEncoding(rest.mid(dot + 1));
    form.valid = true;
    return form;
}

QByteArray PythonHmacSha256Hex(const QByteArray& message, const QByteArray& key, QString* error)
{
    QProcess python;
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
    // The key's characters are used as they are, not decoded from hexadecimal. The message goes
    // through standard input, so it may hold any bytes, zero bytes included.
    python.start(interpreter,
                 {QStringLiteral("-c"),
                  QStringLiteral("import hmac, hashlib, sys\n"
                                 "data = sys.stdin.buffer.read()\n"
                                 "key = sys.argv[1].encode('ascii')\n"
                                 "sys.stdout.write(hmac.new(key, data, hashlib.sha256).hexdigest())\n"),
                  QString::fromLatin1(key)});
    if (!python.waitForStarted(60000)) {
        if (error)
            *error = python.errorString();
        return QByteArray();
    }
    python.write(message);
    // The script reads until the end of its input, so without this close it would never finish.
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError());
        return QByteArray();
    }
    return python.readAllStandardOutput().trimmed();
}

} // namespace velmoratest
