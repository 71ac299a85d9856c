/*
 * Signs in to Twitter with OAuth and posts an image or a link, holding the caller until the
 * outcome is known. login() chains three steps that pass values on through members: a request
 * token, a verifier found in the addresses the sign-in page moves to, and an access token. One
 * member, tokenSecret, serves both tokens, so the steps must keep that order. shareImage uploads
 * the file, then posts a status naming its media id; shareUrl opens the intent page and waits for
 * its completion address. Both sign in first when no access token is held.
 */
#include "screens/share/TwitterService.h"

#include "screens/share/SocialEndpoints.h"
#include "screens/share/SocialRequest.h"
#include "screens/share/socialwire/OAuthSigner.h"
#include "screens/share/socialwire/QueryText.h"
#include "screens/share/socialwire/SignInCapture.h"
#include "screens/share/socialwire/TwitterReplies.h"

#include "Module/Cloud/Common/ConnectChecker.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

using socialwire::OAuthCall;

namespace {

void Trace(const QString& line)
{
    LogHub::LogCString(line.toUtf8().constData(), false);
}

// Base and path are joined as they are, with no slash put between them. The configured base must
// therefore end in one, and the path must not begin with one.
QString ApiAddress(const char* path)
{
    return SocialEndpoints::Current().twitterApi + QLatin1String(path);
}

QString UploadAddress()
{
    return SocialEndpoints::Current().twitterUpload + QStringLiteral("1.1/media/upload.json");
}

QString IntentAddress()
{
    return SocialEndpoints::Current().twitterSite + QStringLiteral("intent/tweet");
}

QString IntentCompletionAddress()
{
    return SocialEndpoints::Current().twitterSite + QStringLiteral("intent/tweet/complete");
}

// RFC 7578: the base name only, quoted (see the Facebook client).
QByteArray QuotedFileName(const QString& path)
{
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    // A quote would end the quoted name early and a line break would end the header line, so these
    // are percent-encoded: a"b.png is sent as "a%22b.png".
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

} // namespace

TwitterService::TwitterService() = default;
TwitterService::~TwitterService() = default;

void TwitterService::SetWaitLimits(int callMs, int uploadMs, int intentMs)
{
    m_callLimitMs = callMs;
    m_uploadLimitMs = uploadMs;
    m_intentLimitMs = intentMs;
}

// Fills in what the signed calls share. The caller adds the token secret and the call's own
// parameters before signing, since a parameter appended to the finished address would not be
// covered by the signature.
OAuthCall TwitterService::Call(const QByteArray& method, const QString& endpoint) const
{
    OAuthCall call;
    call.method = method;
    call.endpoint = endpoint;
    call.consumerKey = clientId;
    call.consumerSecret = clientSecret;
    return call;
}

QUrl TwitterService::requestTokenQuery() const
{
    return socialwire::SignedAddress(Call("GET", ApiAddress("oauth/request_token")));
}

// Signs with the request token's secret, so it must be built after showAuthorizePage has filled in
// verifier and before FetchToken replaces tokenSecret with the access token's.
QUrl TwitterService::accessTokenQuery() const
{
    OAuthCall call = Call("GET", ApiAddress("oauth/access_token"));
    call.ownParameters = {{QStringLiteral("oauth_token"), requestToken}, {QStringLiteral("oauth_verifier"), verifier}};
    call.tokenSecret = tokenSecret;
    return socialwire::SignedAddress(call);
}

// Needs a finished login: between the two token calls tokenSecret belongs to the request token and
// does not match accessToken.
QUrl TwitterService::verifyQuery() const
{
    OAuthCall call = Call("GET", ApiAddress("1.1/account/verify_credentials.json"));
    call.ownParameters = {{QStringLiteral("oauth_token"), accessToken}};
    call.tokenSecret = tokenSecret;
    return socialwire::SignedAddress(call);
}

bool TwitterService::login()
{
    Trace(QStringLiteral("TwitterService | login"));
    if (!fetchRequestToken())
        return false;
    showAuthorizePage();
    Trace(QStringLiteral("TwitterService | login | request token is received"));
    const bool received = fetchAccessToken();
    if (received)
        Trace(QStringLiteral("TwitterService | login | access token is received"));
    return received;
}

bool TwitterService::FetchToken(const QUrl& address, bool access)
{
    QNetworkRequest request(address);
    if (access)
        request.setRawHeader("Authorization", "OAuth");
    const SocialReply reply = SocialRequest(m_callLimitMs, 0).Get(request);
    if (reply.networkError != 0 && !reply.timedOut)
        setError(reply.errorText);
    // A timeout returns before a token is written, so the former token and secret stay. After
    // other network errors the body is still parsed and its result replaces them.
    if (reply.timedOut)
        return false;
    const socialwire::TokenReply token = socialwire::ReadTokenReply(reply.body);
    if (reply.networkError == 0 && (token.token.isEmpty() || token.secret.isEmpty()))
        setError(QStringLiteral("Twitter sent no token"));
    (access ? accessToken : requestToken) = token.token;
    // From here on the secret belongs to the token just stored; after the access call, later
    // requests are signed with it.
    tokenSecret = token.secret;
    return !token.token.isEmpty() && !token.secret.isEmpty();
}

bool TwitterService::fetchRequestToken()
{
    return FetchToken(requestTokenQuery(), false);
}

bool TwitterService::fetchAccessToken()
{
    return FetchToken(accessTokenQuery(), true);
}

void TwitterService::showAuthorizePage()
{
    // Drops the verifier of an earlier sign-in; otherwise a window closed without consent would
    // hand the old one to fetchAccessToken.
    verifier.clear();
    const QByteArray query = "oauth_token=" + socialwire::PercentEncode(requestToken);
    const QWebEngineHttpRequest request(
        socialwire::WithQuery(SocialEndpoints::Current().twitterSignIn + QStringLiteral("oauth/authenticate"), query));
    runSignInPage(request, [this](const QUrl& url) { onLinkedChanged(url); });
}

// Addresses seen before the user consents give an empty verifier and leave the window open. The
// first one that yields a verifier ends the wait in runSignInPage.
void TwitterService::onLinkedChanged(QUrl url)
{
    verifier = socialwire::TwitterVerifierFromAddress(url, requestToken);
    if (!verifier.isEmpty())
        emit WebPageClosing();
}

bool TwitterService::verifyCredentials()
{
    QNetworkRequest request(verifyQuery());
    request.setRawHeader("Authorization", "OAuth");
    const SocialReply reply = SocialRequest(m_callLimitMs, 0).Get(request);
    credentialsReply = reply.body;
    if (reply.networkError != 0)
        setError(QString::fromUtf8(reply.body));
    return reply.networkError == 0 && !reply.timedOut;
}

bool TwitterService::logout()
{
    requestToken.clear();
    accessToken.clear();
    tokenSecret.clear();
    verifier.clear();
    credentialsReply.clear();
    Trace(QStringLiteral("TwitterService | logout | succeeded"));
    return true;
}

bool TwitterService::shareImage(const SharingData& data)
{
    Trace(QStringLiteral("TwitterService | shareImage | started"));
    // The limit is 5 * 1024 * 1024 = 5242880 bytes: a file of exactly that size passes, one byte
    // more fails. An unreadable file passes too and is reported by uploadMedia.
    if (!isFileSizeAllowed(data.filePath, kMaxImageBytes)) {
        setError(QStringLiteral("Too large file"));
        Trace(QStringLiteral("TwitterService | shareImage failed | too large filesize"));
        return false;
    }
    if (accessToken.isEmpty()) {
        emit ProgressStatus(QStringLiteral("Authorization to Twitter..."), 0.7f);
        login();
        emit ProgressStatus(QStringLiteral("Authorization to Twitter..."), 0.9f);
        if (accessToken.isEmpty())
            return false;
    }
    Trace(QStringLiteral("TwitterService | shareImage | authorization succeeded"));
    const QString mediaId = uploadMedia(data.filePath);
    if (mediaId.isEmpty())
        return false;
    Trace(QStringLiteral("TwitterService | shareImage | image was loaded"));

    OAuthCall call = Call("POST", ApiAddress("1.1/statuses/update.json"));
    call.ownParameters = {{QStringLiteral("media_ids"), mediaId},
                          {QStringLiteral("oauth_token"), accessToken},
                          {QStringLiteral("status"), data.description}};
    call.tokenSecret = tokenSecret;
    QNetworkRequest request(socialwire::SignedAddress(call));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    // The body is empty because media_ids, oauth_token and status travel in the signed query.
    const SocialReply reply = SocialRequest(m_callLimitMs, 0).Post(request, QByteArray());
    if (reply.networkError != 0 && !reply.timedOut)
        setError(reply.errorText);
    const QString postId = reply.timedOut ? QString() : socialwire::ReadJsonString(reply.body, QStringLiteral("id_str"));
    Trace(QStringLiteral("TwitterService | shareImage finished | postId = ") + postId);
    emit ProgressStatus(QStringLiteral("Sharing to Twitter finished"), 1.0f);
    return !postId.isEmpty();
}

QString TwitterService::uploadMedia(const QString& path)
{
    OAuthCall call = Call("POST", UploadAddress());
    // A multipart body takes no part in an OAuth 1.0a signature, so the token is the one parameter
    // added here.
    call.ownParameters = {{QStringLiteral("oauth_token"), accessToken}};
    call.tokenSecret = tokenSecret;
    const QUrl address = socialwire::SignedAddress(call);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(QStringLiteral("File not opened: ") + path);
        Trace(QStringLiteral("TwitterService | shareImage | can't open preview file"));
        return QString();
    }
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentLengthHeader, file.size());
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"media\"; filename=" + QuotedFileName(path));
    // The part reads from the file without owning it. The file is declared before the form, so it
    // outlives it, and it must stay open until the upload has returned.
    part.setBodyDevice(&file);
    form.append(part);

    Trace(QStringLiteral("TwitterService | shareImage | run connection checking"));
    // Start and Stop enclose the upload with no return between them, so a failed upload stops the
    // checker too. An early exit added here must keep that.
    ConnectChecker::Instance().Start();
    SocialRequest sender(m_uploadLimitMs, 0);
    connect(&sender, &SocialRequest::UploadProgress, this, &TwitterService::onUploadProgress);
    const SocialReply reply = sender.PostMultiPart(QNetworkRequest(address), &form);
    ConnectChecker::Instance().Stop();
    Trace(QStringLiteral("TwitterService | shareImage | stop connection checking"));
    if (reply.networkError != 0 && !reply.timedOut)
        setError(reply.errorText);
    file.close();
    const QString mediaId =
        reply.timedOut ? QString() : socialwire::ReadJsonString(reply.body, QStringLiteral("media_id_string"));
    Trace(QStringLiteral("TwitterService | loadImage finished | mediaId = ") + mediaId);
    return mediaId;
}

void TwitterService::onUploadProgress(float progress)
{
    OnUploadProgress(QStringLiteral("Uploading to Twitter"), progress);
}

bool TwitterService::shareUrl(const SharingData& data)
{
    Trace(QStringLiteral("TwitterService | shareUrl | started"));
    if (accessToken.isEmpty())
        login();
    if (accessToken.isEmpty())
        return false;
    Trace(QStringLiteral("TwitterService | shareUrl | authorization succeeded"));
    const QUrl address = socialwire::WithQuery(
        IntentAddress(), socialwire::EncodeQuery({{QStringLiteral("text"), data.description},
                                                  {QStringLiteral("url"), data.filePath}}));
    latestStatusId.clear();
    QWebEngineView* view = createWebView();
    const QMetaObject::Connection watching =
        connect(view, &QWebEngineView::urlChanged, this, &TwitterService::onLinkedChangedPost);
    view->load(address);
    view->show();
    // The wait ends when onLinkedChangedPost emits shareUrlFinished, or after m_intentLimitMs
    // (20000 ms unless changed). Without the timer, a user who never sends the tweet would hold
    // the caller here.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &TwitterService::shareUrlFinished, &loop, &QEventLoop::quit);
    limit.start(m_intentLimitMs);
    loop.exec();
    // Stops watching before the window closes, so a late address cannot change latestStatusId or
    // the error.
    disconnect(watching);
    if (view->isVisible())
        view->close();
    view->deleteLater();
    Trace(QStringLiteral("TwitterService | shareUrl finished | postId = ") + latestStatusId);
    return !latestStatusId.isEmpty();
}

// Ignores addresses other than the completion page. There, latest_status_id=42 in the query stores
// "42" and shareUrl succeeds; without an id the raw query becomes the error text, and the wait
// ends all the same.
void TwitterService::onLinkedChangedPost(QUrl url)
{
    if (!socialwire::IsIntentCompletion(url, IntentCompletionAddress()))
        return;
    latestStatusId = QUrlQuery(url).queryItemValue(QStringLiteral("latest_status_id"), QUrl::FullyDecoded);
    if (latestStatusId.isEmpty())
        setError(url.query());
    emit shareUrlFinished();
}

bool TwitterService::shareVideo(const SharingData&)
{
    Trace(QStringLiteral("TwitterService | shareVideo | method not supported"));
    setError(QStringLiteral("Videos are not posted to Twitter"));
    return false;
}
