/*
 * Signs the user in to Sketchfab in a web view, trades the resulting code for an access token and
 * that for an API token, and uploads a model with it. Each step uses what the one before left in
 * the members: the address check needs m_state, the token request authorizationCode, the profile
 * request accessToken. The API token is also kept encoded on disk, so later runs can skip the
 * sign-in. After the upload the model is polled until processed, then given its category and
 * viewer options; a failure there does not undo the share. Calls block, partly in local event
 * loops.
 */
#include "screens/share/SketchfabService.h"

#include "screens/share/SketchfabEndpoints.h"
#include "screens/share/SocialRequest.h"
#include "screens/share/socialwire/QueryText.h"
#include "screens/share/socialwire/SketchfabReplies.h"
#include "screens/share/socialwire/TwitterReplies.h"

#include "Module/Cloud/Common/ConnectChecker.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Secrets/SecretStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QThread>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

const char* const SketchfabService::kTags = "realsense revidovuz-studio orbiquant";
const char* const SketchfabService::kSource = "orbiquant-revidovuz";
const char* const SketchfabService::kAltCategory = "b908aaeed5f2490682c5d5136ea85921";
const char* const SketchfabService::kDefaultCategory = "997d904fc8ab4774b40a85f9c2d4170c";

namespace {

constexpr int kTokenLimitMs = 30000;
constexpr int kProfileLimitMs = 30000;
constexpr int kUploadLimitMs = 120000;
constexpr int kPollLimitMs = 20000;
constexpr int kPatchLimitMs = 30000;
// Bounds the wait in waitForProcessing; a model still pending after the 60th poll is reported as
// Unfinished.
constexpr int kMaxPolls = 60;

// The token file's text is bound to this context in the secret store.
const char* const kTokenContext = "sketchfab";

void Trace(const QString& line)
{
    LogHub::LogCString(line.toUtf8().constData(), false);
}

// RFC 7578: the base name only, quoted (see the Twitter client).
QByteArray QuotedFileName(const QString& path)
{
    // A raw quote would end the quoted name and a raw line break the header line. A file called my
    // "cup".zip is sent as "my %22cup%22.zip".
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

// The field name goes into the header unescaped, so pass plain literals only; the value is free
// text and travels as UTF-8 in the body.
QHttpPart TextPart(const char* name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

// Stops the navigation to the redirect address: the code is read from the
// address the page was sent to, and the plain-http redirect is never asked
// for, so the code never leaves the machine a second time.
class RedirectStopPage : public QWebEnginePage
{
public:
    RedirectStopPage(QWebEngineProfile* profile, QObject* parent, const QUrl& redirect,
                     std::function<void(const QUrl&)> arrived)
        : QWebEnginePage(profile, parent)
        , m_redirect(redirect)
        , m_arrived(std::move(arrived))
    {
    }

protected:
    // Frames inside the page load freely even at a matching address. For the main frame the
    // address is handed over first, then the load is refused.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame || !socialwire::IsRedirectAddress(url, m_redirect))
            return true;
        m_arrived(url);
        return false;
    }

private:
    QUrl m_redirect;
    std::function<void(const QUrl&)> m_arrived;
};

} // namespace

SketchfabService::SketchfabService()
    : m_tokenFile(FixedDataPaths::DataRoot(QStringLiteral("sketchfab.xml")))
{
}

SketchfabService::~SketchfabService() = default;

// Each call makes a new m_state and so invalidates the address returned before; call it once per
// sign-in.
QUrl SketchfabService::authorizeAddress()
{
    // Two 64-bit numbers from the system's secure generator give 128 random bits. Each is padded
    // to 16 hex digits, so 255 becomes 00000000000000ff and the state always has 32 characters.
    const quint64 high = QRandomGenerator::system()->generate64();
    const quint64 low = QRandomGenerator::system()->generate64();
    m_state = QString::number(high, 16).rightJustified(16, QLatin1Char('0'))
        + QString::number(low, 16).rightJustified(16, QLatin1Char('0'));
    const SketchfabEndpoints endpoints = SketchfabEndpoints::Current();
    const socialwire::QueryItems items{{QStringLiteral("client_id"), clientId},
                                       {QStringLiteral("redirect_uri"), endpoints.redirectUri},
                                       {QStringLiteral("response_type"), QStringLiteral("code")},
                                       {QStringLiteral("state"), m_state}};
    return socialwire::WithQuery(socialwire::WithoutQuery(QUrl(endpoints.AuthorizePage())),
                                 socialwire::EncodeQuery(items));
}

// OAuth requires the redirect address sent here to equal the one in authorizeAddress; both read it
// from Current(), so the endpoints should not change between the two.
QByteArray SketchfabService::tokenRequestBody() const
{
    // Sketchfab takes the code and the redirect as they are; the
    // credentials may hold "!" and "@" and are encoded as RFC 3986 asks
    // (its unreserved characters, "~" among them, stay).
    return "grant_type=authorization_code&code=" + authorizationCode.toUtf8()
        + "&client_id=" + clientId.toUtf8().toPercentEncoding()
        + "&client_secret=" + clientSecret.toUtf8().toPercentEncoding()
        + "&redirect_uri=" + SketchfabEndpoints::Current().redirectUri.toUtf8();
}

// Blocks while the sign-in page is open. Closing the page without signing in is no special case:
// the code is then empty and getAccessToken fails with its own error.
bool SketchfabService::login()
{
    Trace(QStringLiteral("SketchfabService | login"));
    ShowSignInPage();
    const bool signedIn = getAccessToken();
    if (signedIn)
        Trace(QStringLiteral("SketchfabService | login | succeeded"));
    return signedIn;
}

void SketchfabService::ShowSignInPage()
{
    // Without this, a page closed early would leave the code of an earlier sign-in to be exchanged
    // again.
    authorizationCode.clear();
    // Has to come before the page loads, because authorizeAddress sets the m_state that
    // onLinkedChanged hands to the address check.
    const QWebEngineHttpRequest request(authorizeAddress());
    const QUrl redirect(SketchfabEndpoints::Current().redirectUri);
    QWebEngineView* view = createWebView();
    // Replaces the view's page but keeps its profile, so whatever createWebView set up there still
    // applies.
    view->setPage(new RedirectStopPage(view->page()->profile(), view, redirect,
                                       [this](const QUrl& url) { onLinkedChanged(url); }));
    // The page reports only the redirect it stops; urlChanged reports the other addresses the view
    // reaches, and onLinkedChanged handles both.
    const QMetaObject::Connection watching =
        connect(view, &QWebEngineView::urlChanged, this, &SketchfabService::onLinkedChanged);
    view->load(request);
    view->show();
    QEventLoop loop;
    // onLinkedChanged emits this signal once it has a code, which ends the wait.
    connect(this, &SocialServiceApi::WebPageClosing, &loop, &QEventLoop::quit);
    loop.exec();
    // Cut before the view is disposed of, so a last address change cannot overwrite the code just
    // received.
    disconnect(watching);
    disposeWebView(view);
    // A state is good for one sign-in only.
    m_state.clear();
}

// Runs for each address on the way through the sign-in. One that yields no code leaves it empty
// and the loop running; the first that yields one ends the wait.
void SketchfabService::onLinkedChanged(QUrl url)
{
    authorizationCode =
        socialwire::AuthorizationCodeFromAddress(url, QUrl(SketchfabEndpoints::Current().redirectUri), m_state);
    if (!authorizationCode.isEmpty())
        emit WebPageClosing();
}

bool SketchfabService::getAccessToken()
{
    // Returns before accessToken is touched, so a token from an earlier sign-in survives a
    // cancelled one.
    if (authorizationCode.isEmpty()) {
        Trace(QStringLiteral("SketchfabService | getAccessToken | Host requires authorization"));
        setError(QStringLiteral("Host requires authorization"));
        return false;
    }
    QNetworkRequest request(QUrl(SketchfabEndpoints::Current().TokenEndpoint()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    const SocialReply reply = SocialRequest(kTokenLimitMs, 0).Post(request, tokenRequestBody());
    // The body is read even after a network error, and the result depends only on whether it held
    // a token.
    if (reply.networkError != 0)
        setError(reply.errorText);
    const socialwire::OAuthTokenReply token = socialwire::ReadOAuthTokenReply(reply.body);
    accessToken = token.accessToken;
    tokenType = token.tokenType;
    // Set only when the request itself went through, so the more precise network error is not
    // overwritten.
    if (accessToken.isEmpty() && reply.networkError == 0)
        setError(QStringLiteral("Sketchfab sent no access token"));
    return !accessToken.isEmpty();
}

// Tries the cheapest source first: the token file, then an access token already held, and the
// sign-in page last. Only the profile request yields a new API token, and only that one is written
// to the file.
bool SketchfabService::getApiToken()
{
    apiToken = ReadTokenFile();
    if (!apiToken.isEmpty())
        return true;
    if (accessToken.isEmpty()) {
        emit ProgressStatus(QStringLiteral("Authorization to Sketchfab..."), 0.7f);
        // The result is not needed: the check below looks at accessToken, and a failed login has
        // already set the error.
        login();
    }
    if (accessToken.isEmpty())
        return false;
    emit ProgressStatus(QStringLiteral("Authorization to Sketchfab..."), 0.9f);
    QNetworkRequest request(QUrl(SketchfabEndpoints::Current().ProfileEndpoint()));
    // With tokenType Bearer and accessToken abc the header reads "Bearer abc".
    request.setRawHeader("Authorization", (tokenType + QLatin1Char(' ') + accessToken).toUtf8());
    const SocialReply reply = SocialRequest(kProfileLimitMs, 0).Get(request);
    if (reply.networkError != 0)
        setError(reply.errorText);
    apiToken = socialwire::ReadJsonString(reply.body, QStringLiteral("apiToken"));
    if (apiToken.isEmpty()) {
        if (reply.networkError == 0)
            setError(QStringLiteral("Sketchfab sent no API token"));
        return false;
    }
    // A write that fails does not fail the call, since the token in memory is enough for this run.
    WriteTokenFile(apiToken);
    return true;
}

// An empty result covers a missing, unreadable or undecodable file alike, and each leads
// getApiToken on to the access token and the sign-in.
QString SketchfabService::ReadTokenFile()
{
    QFile file(m_tokenFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Reads 65536 bytes at most, so an oversized file cannot fill memory.
    const QString stored = socialwire::ReadTokenFileText(file.read(64 * 1024));
    // Closed before WriteTokenFile may replace the same file; Windows does not remove a file that
    // is still open here.
    file.close();
    if (stored.isEmpty())
        return QString();
    if (!SecretStore::IsKeyedForm(stored)) {
        // A token kept in the clear by an earlier version: protect it now.
        WriteTokenFile(stored);
        return stored;
    }
    QString failure;
    bool legacy = false;
    // The context must match the one WriteTokenFile encodes with, or stored tokens become
    // unreadable.
    const QString token = SecretStore::Decode(stored, QString::fromLatin1(kTokenContext), failure, legacy);
    if (token.isEmpty())
        Trace(QStringLiteral("SketchfabService | the stored token cannot be read: ") + failure);
    return token;
}

void SketchfabService::WriteTokenFile(const QString& token)
{
    const QString stored = SecretStore::Encode(token, QString::fromLatin1(kTokenContext));
    // An empty result means the token could not be encoded; nothing is written then, instead of
    // the plain token.
    if (stored.isEmpty()) {
        Trace(QStringLiteral("SketchfabService | the token is kept for this run only"));
        return;
    }
    const QString folder = QFileInfo(m_tokenFile).absolutePath();
    QDir().mkpath(folder);
    // Made owner-only and renamed into place whole, so no reader ever sees
    // a part of the file or a moment in which others may read it.
    QTemporaryFile file(folder + QStringLiteral("/sketchfab.xml.XXXXXX"));
    // The temporary file lies in the token's own folder, so the rename stays on one file system.
    if (!file.open()) {
        Trace(QStringLiteral("SketchfabService | can't write the token file"));
        return;
    }
    // Set before the first byte is written, so the token is never in a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = socialwire::WriteTokenFileText(stored);
    // The flush brings out errors such as a full disk while the old token file still exists.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // QFile::rename does not replace an existing file, so the old one has to go first, and it goes
    // only once the new text is completely written.
    if (written)
        QFile::remove(m_tokenFile);
    // On failure the temporary file is deleted when it leaves scope. On success that has to be
    // switched off, or the destructor would delete the token file under its new name.
    if (!written || !file.rename(m_tokenFile))
        Trace(QStringLiteral("SketchfabService | can't write the token file"));
    else
        file.setAutoRemove(false);
}

// The file has to go along with the members; otherwise the next getApiToken would read the token
// back and the user would still be signed in.
bool SketchfabService::logout()
{
    authorizationCode.clear();
    accessToken.clear();
    apiToken.clear();
    if (QFile::exists(m_tokenFile))
        QFile::remove(m_tokenFile);
    Trace(QStringLiteral("SketchfabService | logout | succeeded"));
    return true;
}

bool SketchfabService::shareUrl(const SharingData&)
{
    Trace(QStringLiteral("SketchfabService | shareUrl | method not supported"));
    setError(QStringLiteral("Sketchfab takes models only"));
    return false;
}

bool SketchfabService::shareVideo(const SharingData&)
{
    Trace(QStringLiteral("SketchfabService | shareVideo | method not supported"));
    setError(QStringLiteral("Sketchfab takes models only"));
    return false;
}

void SketchfabService::onUploadProgress(float progress)
{
    emit ProgressStatus(QStringLiteral("Uploading to Sketchfab"), progress);
}

// Uploads a model file, in spite of its name. True means Sketchfab returned a model id; whether
// the model can be viewed is told by m_processing, and the reason by lastError.
bool SketchfabService::shareImage(const SharingData& data)
{
    Trace(QStringLiteral("SketchfabService | shareImage | started"));
    // Reset for each share, so the outcome of the last model does not show up in this one.
    m_processing = Processing::Succeeded;
    if (apiToken.isEmpty())
        getApiToken();
    // No error is set here because getApiToken has already set one.
    if (apiToken.isEmpty())
        return false;
    Trace(QStringLiteral("SketchfabService | shareImage | getting ApiToken succeeded"));
    if (!isFileSizeAllowed(data.filePath, kMaxModelBytes)) {
        setError(QStringLiteral("Too large file"));
        Trace(QStringLiteral("SketchfabService | shareImage failed | too large filesize"));
        return false;
    }

    Trace(QStringLiteral("SketchfabService | shareImage | run connection checking"));
    ConnectChecker& checker = ConnectChecker::Instance();
    // A lost connection is only traced; the upload itself ends through its own reply.
    const QMetaObject::Connection lost = connect(&checker, &ConnectChecker::NoConnect, this, [] {
        Trace(QStringLiteral("SketchfabService | shareImage | the connection is lost"));
    });
    checker.Start();
    bool result = false;
    // The lambda lets a failed step return early while the checker is still stopped and
    // disconnected below. It also destroys the form, and with it the open file, before the caller
    // deletes the archive, which Windows would refuse for an open file.
    [&] {
        QHttpMultiPart form(QHttpMultiPart::FormDataType);
        form.append(TextPart("token", apiToken));
        form.append(TextPart("name", data.title));
        form.append(TextPart("description", data.description));
        form.append(TextPart("tags", QString::fromLatin1(kTags)));
        form.append(TextPart("private", data.isPrivate ? QStringLiteral("1") : QStringLiteral("0")));
        form.append(TextPart("source", QString::fromLatin1(kSource)));
        // Streamed from the file, which the form owns and closes.
        auto* file = new QFile(data.filePath, &form);
        if (!file->open(QIODevice::ReadOnly)) {
            setError(QStringLiteral("File not opened: ") + data.filePath);
            Trace(QStringLiteral("SketchfabService | shareImage | can't open model file"));
            return;
        }
        QHttpPart model;
        model.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
        model.setRawHeader("Content-Disposition",
                           "form-data; name=\"modelFile\"; filename=" + QuotedFileName(data.filePath));
        model.setBodyDevice(file);
        form.append(model);

        SocialRequest sender(kUploadLimitMs, 0);
        connect(&sender, &SocialRequest::UploadProgress, this, &SketchfabService::onUploadProgress);
        const SocialReply reply =
            sender.PostMultiPart(QNetworkRequest(QUrl(SketchfabEndpoints::Current().ModelsEndpoint())), &form);
        if (reply.networkError != 0)
            setError(reply.errorText);
        // The id, not the network result, decides whether the upload counts.
        const QString uid = socialwire::ReadJsonString(reply.body, QStringLiteral("uid"));
        Trace(QStringLiteral("SketchfabService | shareImage | model UID = ") + uid);
        if (uid.isEmpty()) {
            if (reply.networkError == 0)
                setError(QStringLiteral("Sketchfab sent no model id"));
            return;
        }
        // The options are sent only after processing has succeeded. Neither failure changes the
        // result, because the model is already on Sketchfab.
        if (!waitForProcessing(uid, apiToken) || !sendPatchRequest(uid, apiToken, data.altCategory)) {
            Trace(QStringLiteral("SketchfabService | shareImage | Can't set additional options"));
            Trace(lastError());
        }
        // Set for an unprocessed model too, since ShareManager shows the link as the place to look
        // later. For the id abc the address ends in models/abc.
        setResultUrl(SketchfabEndpoints::Current().ModelPageBase() + QLatin1Char('/') + uid);
        result = true;
    }();
    checker.Stop();
    disconnect(lost);
    Trace(QStringLiteral("SketchfabService | shareImage | stop connection checking"));
    return result;
}

// Polls until Sketchfab reports success or failure, or the polls run out. A network error or
// unreadable reply matches neither word, so it counts as still pending and is tried again.
bool SketchfabService::waitForProcessing(const QString& uid, const QString& token)
{
    Trace(QStringLiteral("SketchfabService | waitForProcessing | started"));
    float progress = 0.5f;
    emit ProgressStatus(QStringLiteral("Waiting for post-processing..."), progress);
    // Both values are percent-encoded, so a token a&b is sent as a%26b and does not start a new
    // parameter. StrictMode keeps QUrl from correcting the encoded text.
    const QUrl address(SketchfabEndpoints::Current().ModelsEndpoint() + QLatin1Char('/')
                           + QString::fromUtf8(socialwire::PercentEncode(uid)) + QStringLiteral("/status?token=")
                           + QString::fromUtf8(socialwire::PercentEncode(token)),
                       QUrl::StrictMode);
    QString error;
    bool succeeded = false;
    bool finished = false;
    for (int poll = 0; poll < kMaxPolls && !finished; ++poll) {
        const SocialReply reply = SocialRequest(kPollLimitMs, 0).Get(QNetworkRequest(address));
        const socialwire::ProcessingStatus status = socialwire::ReadProcessingStatus(reply.body);
        // Overwritten at each poll, so a passing error does not outlive the next reply.
        error = status.error;
        if (status.status == QLatin1String("SUCCEEDED")) {
            succeeded = finished = true;
        } else if (status.status == QLatin1String("FAILED")) {
            error = QStringLiteral("Post-processing model failed");
            finished = true;
        } else {
            // Sketchfab asks clients to poll slowly; the pause blocks on purpose.
            QThread::msleep(static_cast<unsigned long>(m_pollPauseMs));
            // Up to 60 pauses add 60/120 = 0.5, so the shown value climbs from 0.5 to 1.0 at most.
            progress += 1.0f / 120.0f;
            emit ProgressStatus(QStringLiteral("Waiting for post-processing..."), progress);
        }
    }
    if (!finished)
        error = QStringLiteral("can't wait until the model will be processed");
    // Finished without success means Sketchfab reported a failure; not finished means the polls
    // ran out and the model may still become ready.
    m_processing = succeeded ? Processing::Succeeded : finished ? Processing::Failed : Processing::Unfinished;
    if (!error.isEmpty()) {
        Trace(QStringLiteral("SketchfabService | waitForProcessing failed | ") + error);
        // Reaches the user although shareImage returns true: ShareManager reads lastError after
        // the call and shows it with the link.
        setError(error);
    } else {
        Trace(QStringLiteral("SketchfabService | waitForProcessing | succeeded"));
    }
    return succeeded;
}

// Sets the category and viewer options of a processed model. If it fails, shareImage only traces
// the error; m_processing is already Succeeded, so the user still gets the normal link message.
bool SketchfabService::sendPatchRequest(const QString& uid, const QString& token, bool altCategory)
{
    Trace(QStringLiteral("SketchfabService | sendPatchRequest | started"));
    emit ProgressStatus(QStringLiteral("Trying to set additiional options..."), 0.8f);
    const QUrl address(SketchfabEndpoints::Current().ModelsEndpoint() + QLatin1Char('/')
                           + QString::fromUtf8(socialwire::PercentEncode(uid)) + QStringLiteral("?token=")
                           + QString::fromUtf8(socialwire::PercentEncode(token)),
                       QUrl::StrictMode);
    QJsonObject environment{{QStringLiteral("backgroundExposure"), 1},
                            {QStringLiteral("blur"), 0.1},
                            {QStringLiteral("enable"), false},
                            {QStringLiteral("exposure"), 1},
                            {QStringLiteral("rotation"), 0},
                            {QStringLiteral("uid"), QStringLiteral("df380da788ee444885722735039b0c09")}};
    QJsonObject options{
        {QStringLiteral("shading"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("shadeless")}, {QStringLiteral("renderer"), QStringLiteral("classic")}}},
        {QStringLiteral("environment"), environment},
        {QStringLiteral("background"),
         QJsonObject{{QStringLiteral("enable"), QStringLiteral("fixed")},
                     {QStringLiteral("uid"), QStringLiteral("ac8475e46ec94c169ab5774bb1287624")}}}};
    // The category goes out as an array with a single id.
    const QJsonObject body{
        {QStringLiteral("categories"),
         QJsonArray{QString::fromLatin1(altCategory ? kAltCategory : kDefaultCategory)}},
        {QStringLiteral("options"), options}};
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const SocialReply reply =
        SocialRequest(kPatchLimitMs, 0).Send(request, "PATCH", QJsonDocument(body).toJson(QJsonDocument::Compact));
    if (reply.networkError != 0)
        setError(reply.errorText);
    // The answer counts as accepted only if it names a model id; a reply without one gives false
    // even when no network error occurred.
    const QString replyUid = socialwire::ReadJsonString(reply.body, QStringLiteral("uid"));
    Trace(QStringLiteral("SketchfabService | sendPatchRequest | finished"));
    emit ProgressStatus(QStringLiteral("Sharing to Sketchfab finished"), 1.0f);
    return !replyUid.isEmpty();
}
