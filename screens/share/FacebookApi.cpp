#include "screens/share/FacebookApi.h"

#include "screens/share/SocialEndpoints.h"
#include "screens/share/SocialRequest.h"
#include "screens/share/socialwire/FacebookReplies.h"
#include "screens/share/socialwire/QueryText.h"
#include "screens/share/socialwire/SignInCapture.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QWebEngineHttpRequest>

#include <memory>

using socialwire::QueryItems;

namespace {

const char* const kApiVersion = "v2.12/";

QString GraphBase()
{
    return SocialEndpoints::Current().graphHost + QLatin1String(kApiVersion);
}

QString VideoBase()
{
    return SocialEndpoints::Current().graphVideoHost + QLatin1String(kApiVersion);
}

QString RelayAddress()
{
    return SocialEndpoints::Current().RelayHost() + QStringLiteral("api/users/oauth/facebook");
}

QNetworkRequest RequestTo(const QString& address, const QueryItems& items)
{
    return QNetworkRequest(socialwire::WithQuery(address, socialwire::EncodeQuery(items)));
}

void Trace(const QString& line)
{
    LogHub::LogCString(line.toUtf8().constData(), false);
}

// RFC 7578: the base name only (a full path tells the world the user's
// folders), quoted, so a blank or a semicolon stays inside it.
QByteArray QuotedFileName(const QString& path)
{
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

QHttpPart FilePart(const QByteArray& name, const QString& path, const QByteArray& contentType, QFile* file)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"" + name + "\"; filename=" + QuotedFileName(path));
    part.setBodyDevice(file);
    return part;
}

QHttpPart MakeTextPart(const QByteArray& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

QString PrivacyEveryone()
{
    QJsonObject privacy;
    privacy.insert(QStringLiteral("allow"), QString());
    privacy.insert(QStringLiteral("deny"), QString());
    privacy.insert(QStringLiteral("value"), QStringLiteral("EVERYONE"));
    return QString::fromUtf8(QJsonDocument(privacy).toJson(QJsonDocument::Indented));
}

} // namespace

FacebookApi::FacebookApi()
    : m_silenceLimitMs(FacebookSilenceLimitMs())
{
}

FacebookApi::~FacebookApi() = default;

QString FacebookApi::ErrorFromReply(const QByteArray& body)
{
    return socialwire::GraphErrorText(body);
}

bool FacebookApi::login()
{
    if (!accessToken.isEmpty())
        return true;
    const QString status = TranslatorStatus::Tr(QStringLiteral("Authorization..."));
    emit ProgressStatus(status, 0.7f);
    ShowLoginPage();
    emit ProgressStatus(status, 0.9f);
    if (accessToken.isEmpty()) {
        setError(QStringLiteral("Authorization required"));
        return false;
    }
    return true;
}

void FacebookApi::ShowLoginPage()
{
    // The relay wants the cloud user's token; before any cloud sign-in of
    // the run there is no user record and nothing to show.
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (!user)
        return;
    QWebEngineHttpRequest request{QUrl(RelayAddress())};
    request.setHeader("Authorization", "JWT " + user->jwt.toUtf8());
    request.setHeader("Accept-Version", "*");
    // The cloud token goes to the relay alone, not to wherever it sends the
    // page on.
    runSignInPage(request, [this](const QUrl& url) { OnLinkedChanged(url); }, true);
}

void FacebookApi::OnLinkedChanged(QUrl url)
{
    const SocialEndpoints endpoints = SocialEndpoints::Current();
    accessToken = socialwire::FacebookTokenFromAddress(url, QUrl(endpoints.RelayHost()), QUrl(endpoints.productSite));
    if (!accessToken.isEmpty())
        emit WebPageClosing();
}

void FacebookApi::OnUploadProgress(float progress)
{
    SocialServiceApi::OnUploadProgress(QStringLiteral("Uploading to Facebook"), progress);
}

bool FacebookApi::logout()
{
    accessToken.clear();
    lastPostId.clear();
    return true;
}

bool FacebookApi::EnsureSignedIn()
{
    if (accessToken.isEmpty())
        login();
    if (accessToken.isEmpty()) {
        setError(QStringLiteral("Authorization required"));
        return false;
    }
    return true;
}

SocialReply FacebookApi::Send(const QNetworkRequest& request, const QByteArray* body, QHttpMultiPart* form)
{
    SocialRequest sender(0, m_silenceLimitMs);
    if (form) {
        connect(&sender, &SocialRequest::UploadProgress, this, &FacebookApi::OnUploadProgress);
        return sender.PostMultiPart(request, form);
    }
    return body ? sender.Post(request, *body) : sender.Get(request);
}

void FacebookApi::SetReplyError(const SocialReply& reply)
{
    if (reply.httpCode >= 400 || (reply.networkError == 0 && !reply.timedOut))
        setError(ErrorFromReply(reply.body));
    else
        setError(QStringLiteral("Network error: ") + reply.errorText);
}

QString FacebookApi::PostIdOf(const SocialReply& reply)
{
    QJsonObject object;
    if (!socialwire::ReadGraphObject(reply.body, object)) {
        setError(QStringLiteral("The reply of Facebook could not be read"));
        return QString();
    }
    const QString id = socialwire::GraphString(object, QStringLiteral("id"));
    if (id.isEmpty())
        setError(QStringLiteral("The reply of Facebook could not be read"));
    return id;
}

bool FacebookApi::shareImage(const SharingData& data)
{
    if (!EnsureSignedIn())
        return false;
    const QNetworkRequest request = RequestTo(GraphBase() + QStringLiteral("me/photos"),
        {{QStringLiteral("message"), data.description}, {QStringLiteral("access_token"), accessToken}});
    QFile file(data.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = TranslatorError::Tr(QStringLiteral("Couldn't open file %s")).replace(QStringLiteral("%s"), data.filePath);
        return false;
    }
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    form.append(FilePart("image", data.filePath, "image/jpeg", &file));
    const SocialReply reply = Send(request, nullptr, &form);
    file.close();
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return false;
    }
    lastPostId = PostIdOf(reply);
    Trace(QStringLiteral("FacebookService | shareImage finished | postId = ") + lastPostId);
    emit ProgressStatus(QStringLiteral("Sharing to Facebook finished"), 1.0f);
    return !lastPostId.isEmpty();
}

bool FacebookApi::shareUrl(const SharingData& data)
{
    Trace(QStringLiteral("FacebookService | shareUrl | started"));
    if (!EnsureSignedIn())
        return false;
    Trace(QStringLiteral("FacebookService | shareUrl | authorization succeeded"));
    QNetworkRequest request = RequestTo(GraphBase() + QStringLiteral("me/feed"),
        {{QStringLiteral("access_token"), accessToken},
         {QStringLiteral("message"), data.description},
         {QStringLiteral("link"), SocialEndpoints::Current().productSite},
         {QStringLiteral("picture"), data.filePath}});
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("some/type"));
    const QByteArray empty;
    const SocialReply reply = Send(request, &empty, nullptr);
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return false;
    }
    lastPostId = PostIdOf(reply);
    Trace(QStringLiteral("FacebookService | shareUrl finished | postId = ") + lastPostId);
    return !lastPostId.isEmpty();
}

bool FacebookApi::shareVideo(const SharingData& data)
{
    return ShareVideoTo(data, QStringLiteral("me"), accessToken);
}

bool FacebookApi::ShareVideoTo(const SharingData& data, const QString& targetId, const QString& targetToken)
{
    if (!EnsureSignedIn())
        return false;
    const QString token = targetToken.isEmpty() ? accessToken : targetToken;
    const QNetworkRequest request = RequestTo(VideoBase() + targetId + QStringLiteral("/videos"),
        {{QStringLiteral("message"), data.description},
         {QStringLiteral("access_token"), token},
         {QStringLiteral("privacy"), PrivacyEveryone()}});
    QFile file(data.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = TranslatorError::Tr(QStringLiteral("Couldn't open file %s")).replace(QStringLiteral("%s"), data.filePath);
        return false;
    }
    QString suffix = QFileInfo(data.filePath).suffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("mp4");
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    form.append(FilePart("video", data.filePath, "video/" + suffix.toUtf8(), &file));
    form.append(MakeTextPart("title", data.title));
    form.append(MakeTextPart("description", data.description));
    const SocialReply reply = Send(request, nullptr, &form);
    file.close();
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return false;
    }
    lastPostId = PostIdOf(reply);
    if (!lastPostId.isEmpty())
        setResultUrl(SocialEndpoints::Current().facebookSite + lastPostId);
    Trace(QStringLiteral("FacebookService | shareVideo finished | postId = ") + lastPostId);
    emit ProgressStatus(QStringLiteral("Sharing to Facebook finished"), 1.0f);
    return !lastPostId.isEmpty();
}

bool FacebookApi::GetAccounts(QList<FacebookAccount>& accounts)
{
    accounts.clear();
    if (!EnsureSignedIn())
        return false;
    AddUserAccount(accounts);
    AddPageAccounts(accounts);
    return true;
}

void FacebookApi::AddUserAccount(QList<FacebookAccount>& accounts)
{
    QString json;
    GetNodeInfo(QStringLiteral("me"), json);
    QJsonObject object;
    socialwire::ReadGraphObject(json.toUtf8(), object);
    FacebookAccount me;
    me.id = QStringLiteral("me");
    me.name = socialwire::GraphString(object, QStringLiteral("name"));
    if (me.name.isEmpty())
        me.name = QStringLiteral("User Account");
    me.accessToken = accessToken;
    accounts.append(me);
}

void FacebookApi::AddPageAccounts(QList<FacebookAccount>& accounts)
{
    const SocialReply reply = Send(RequestTo(GraphBase() + QStringLiteral("me/accounts"),
                                             {{QStringLiteral("access_token"), accessToken}}),
                                   nullptr, nullptr);
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return;
    }
    QJsonObject object;
    socialwire::ReadGraphObject(reply.body, object);
    for (const socialwire::GraphAccount& page : socialwire::ReadPageAccounts(object))
        accounts.append({page.id, page.name, page.accessToken, QString()});
}

bool FacebookApi::GetGroups(QList<FacebookAccount>& accounts)
{
    const SocialReply reply = Send(RequestTo(GraphBase() + QStringLiteral("me/groups"),
                                             {{QStringLiteral("access_token"), accessToken},
                                              {QStringLiteral("fields"), QStringLiteral("cover,name,id")}}),
                                   nullptr, nullptr);
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return false;
    }
    QJsonObject object;
    socialwire::ReadGraphObject(reply.body, object);
    for (const socialwire::GraphAccount& group : socialwire::ReadGroups(object))
        accounts.append({group.id, group.name, QString(), group.pictureUrl});
    return true;
}

bool FacebookApi::GetNodeInfo(const QString& nodeId, QString& json)
{
    return GetNode(nodeId, QStringLiteral("name,id,first_name,last_name,link"), json);
}

bool FacebookApi::GetVideoInfo(const QString& nodeId, QString& json)
{
    return GetNode(nodeId,
                   QStringLiteral("privacy,created_time,from,id,permalink_url,is_crossposting_eligible,is_crosspost_video"),
                   json);
}

bool FacebookApi::GetNode(const QString& nodeId, const QString& fields, QString& json)
{
    if (!EnsureSignedIn())
        return false;
    const SocialReply reply = Send(RequestTo(GraphBase() + nodeId,
                                             {{QStringLiteral("access_token"), accessToken},
                                              {QStringLiteral("fields"), fields}}),
                                   nullptr, nullptr);
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return false;
    }
    json = QString::fromUtf8(reply.body);
    return true;
}

QString FacebookApi::GetPictureUrl(const QString& nodeId, const QString& token)
{
    const QByteArray query = "access_token=" + socialwire::PercentEncode(token) + "&redirect=0&type=normal";
    const SocialReply reply =
        Send(QNetworkRequest(socialwire::WithQuery(GraphBase() + nodeId + QStringLiteral("/picture"), query)), nullptr,
             nullptr);
    if (!reply.IsOk()) {
        SetReplyError(reply);
        return QString();
    }
    QJsonObject object;
    socialwire::ReadGraphObject(reply.body, object);
    // The address comes from the reply and is fetched for the account
    // list: a host in the clear is not fetched.
    const QString address = socialwire::ReadPictureUrl(object);
    return LinkMarkup::IsWebLink(address) ? address : QString();
}
