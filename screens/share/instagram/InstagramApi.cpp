#include "screens/share/instagram/InstagramApi.h"

#include "screens/share/instagram/InstagramWire.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkRequest>

#include <chrono>

namespace insta_api {

namespace {

// Instagram answers slowly while it processes a video, but a request that
// goes this long without a byte either way is dead.
constexpr int kSilenceLimitMs = 60000;
constexpr int kConfigureAttempts = 6;
constexpr auto kConfigurePause = std::chrono::milliseconds(500);

const char* const kCookieTokenMissing = "Reply doesn't contain cookie header or user's token is empty";
const char* const kCookieUidMissing = "Reply doesn't contain cookie header or uid is empty";
const char* const kNotConfigured = "The Instagram API host or signing key is not configured";

struct ErrorMessage
{
    const char* text;
    bool translated;
};

const ErrorMessage kMessages[] = {
    {"", false},
    {"Username or password is empty", true},
    {"Login failed", true},
    {"Can't get user token", false},
    {"Can't get user Id", false},
    {"Can't open the image file", false},
    {"Can't open the video file", true},
    {"Can't open the preview file", true},
    {"Uploading the preview failed", true},
    {"Configuring the preview failed", true},
    {"Initialization of the uploading failed", true},
    {"Uploading the video failed", true},
    {"Configuring the video failed", true},
    {"The preview has wrong aspect ratio", true},
    {"The video duration is too long", true},
    {"The given format isn't supported", true},
};

QString FirstSetCookie(const VexaNetworkReply& reply, bool& found)
{
    for (const VexaNetworkReply::Header& header : reply.GetHeaders()) {
        if (header.first == "Set-Cookie") {
            found = true;
            return QString::fromUtf8(header.second);
        }
    }
    found = false;
    return QString();
}

QByteArray BodyOf(const VexaNetworkReply& reply)
{
    const std::shared_ptr<QByteArray> body = reply.GetBody();
    return body ? *body : QByteArray();
}

QHttpPart TextPart(const QByteArray& name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"");
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

InstagramApi::InstagramApi()
    : m_config(InstagramConfig::Current())
{
    ConnectOwnProgress();
}

InstagramApi::InstagramApi(QString userName, QString password, QString csrfToken, QString userId)
    : m_userName(std::move(userName))
    , m_password(std::move(password))
    , m_csrfToken(std::move(csrfToken))
    , m_userId(std::move(userId))
    , m_config(InstagramConfig::Current())
{
    ConnectOwnProgress();
}

InstagramApi::~InstagramApi()
{
    JoinWorker();
}

void InstagramApi::ConnectOwnProgress()
{
    connect(this, &InstagramApi::SignalProgressStatus, this, &InstagramApi::OnProgressStatus);
}

void InstagramApi::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void InstagramApi::SetCredentials(QString userName, QString password, QString csrfToken, QString userId)
{
    m_userName = std::move(userName);
    m_password = std::move(password);
    m_csrfToken = std::move(csrfToken);
    m_userId = std::move(userId);
}

void InstagramApi::SetError(int code, const QString& detail)
{
    m_errorCode = code;
    m_errorDetail = detail;
}

QString InstagramApi::ErrorText() const
{
    QString text;
    if (m_errorCode > 0 && m_errorCode < static_cast<int>(sizeof(kMessages) / sizeof(kMessages[0]))) {
        const ErrorMessage& message = kMessages[m_errorCode];
        text = message.translated ? TranslatorMessage::Tr(QString::fromLatin1(message.text))
                                  : QString::fromLatin1(message.text);
    }
    if (!m_errorDetail.isEmpty())
        text += QLatin1Char('\n') + m_errorDetail;
    return text;
}

void InstagramApi::OnProgressStatus(QString status, float progress)
{
    LogHub::Progress(progress, status.toUtf8().constData());
}

void InstagramApi::OnUploadPhotoProgress(float progress)
{
    LogHub::Progress(progress, "Preview uploading...");
}

void InstagramApi::OnUploadVideoProgress(float progress)
{
    LogHub::Progress(progress, "Video uploading...");
}

// ---- sign-in

void InstagramApi::ResetIdentity()
{
    SetError(NoError);
    m_csrfToken.clear();
    m_userId.clear();
    m_phoneId.clear();
    m_deviceId.clear();
    m_guid.clear();
    m_cookie.clear();
    m_uploadId.clear();
    m_twoFactorId.clear();
    m_guid = MakeUuid();
    m_phoneId = MakeUuid();
    m_deviceId = MakeDeviceId(QDateTime::currentSecsSinceEpoch());
    m_uploadId = QString::number(QDateTime::currentMSecsSinceEpoch());
}

QNetworkRequest InstagramApi::BuildRequest(const QString& address) const
{
    QNetworkRequest request{QUrl(address)};
    if (!m_cookie.isEmpty())
        request.setRawHeader("Cookie", m_cookie.toUtf8());
    request.setRawHeader("X-IG-Capabilities", m_config.capabilities.toUtf8());
    request.setRawHeader("X-IG-Connection-Type", m_config.connectionType.toUtf8());
    request.setRawHeader("User-Agent", m_config.userAgent.toUtf8());
    request.setTransferTimeout(kSilenceLimitMs);
    return request;
}

std::shared_ptr<VexaNetworkReply> InstagramApi::PostSigned(const QString& address, const QJsonObject& object)
{
    QString failure;
    const QByteArray body = SignedBody(object, m_config.signingKey, m_config.keyVersion, failure);
    if (body.isEmpty()) {
        LogHub::Log(QStringLiteral("Instagram: the request body could not be signed: ") + failure, false);
        return nullptr;
    }
    QNetworkRequest request = BuildRequest(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    VexaNetworkManager manager;
    return manager.Post(request, body);
}

bool InstagramApi::FetchHeaders()
{
    if (!m_config.IsComplete()) {
        SetError(LoginFailed, QString::fromLatin1(kNotConfigured));
        return false;
    }
    VexaNetworkManager manager;
    const auto reply =
        manager.Get(BuildRequest(m_config.ApiBase() + QStringLiteral("/si/fetch_headers/?challenge_type=signup")));
    if (!reply->GetStatus().IsOk()) {
        SetError(LoginFailed, ReplyMessage(BodyOf(*reply)));
        return false;
    }
    bool found = false;
    const QString token = CsrfTokenFrom(FirstSetCookie(*reply, found));
    if (token.isEmpty()) {
        SetError(LoginFailed, QString::fromLatin1(kCookieTokenMissing));
        return false;
    }
    m_csrfToken = token;
    return true;
}

bool InstagramApi::TakeSignIn(const VexaNetworkReply& reply)
{
    m_userId = UserIdFrom(BodyOf(reply));
    bool found = false;
    const QString setCookie = FirstSetCookie(reply, found);
    if (found)
        m_cookie = ParseCookies(setCookie);
    if (m_userId.isEmpty()) {
        SetError(LoginFailed, QString::fromLatin1(kCookieUidMissing));
        return false;
    }
    return true;
}

bool InstagramApi::LoginRequest()
{
    if (!m_config.IsComplete()) {
        SetError(LoginFailed, QString::fromLatin1(kNotConfigured));
        return false;
    }
    QJsonObject object;
    object.insert(QStringLiteral("login_attempt_count"), QStringLiteral("0"));
    object.insert(QStringLiteral("_csrftoken"), m_csrfToken);
    object.insert(QStringLiteral("phone_id"), m_phoneId);
    object.insert(QStringLiteral("guid"), m_guid);
    object.insert(QStringLiteral("device_id"), m_deviceId);
    object.insert(QStringLiteral("username"), m_userName);
    object.insert(QStringLiteral("password"), m_password);
    const auto reply = PostSigned(m_config.ApiBase() + QStringLiteral("/accounts/login/"), object);
    if (!reply) {
        SetError(LoginFailed);
        return false;
    }
    if (reply->GetStatus().IsOk())
        return TakeSignIn(*reply);
    const QByteArray body = BodyOf(*reply);
    m_twoFactorId = TwoFactorIdFrom(body);
    SetError(LoginFailed, ReplyMessage(body));
    return false;
}

bool InstagramApi::DoLogin()
{
    ResetIdentity();
    emit SignalProgressStatus(QStringLiteral("Authorization..."), 0.5f);
    if (!FetchHeaders())
        return false;
    emit SignalProgressStatus(QStringLiteral("Authorization..."), 0.8f);
    return LoginRequest();
}

bool InstagramApi::Login()
{
    JoinWorker();
    m_worker = std::thread([this] {
        if (DoLogin())
            emit SignalLoginFinished();
        else if (!m_twoFactorId.isEmpty())
            emit SignalTwoFactorIdRequired();
        else
            emit SignalLoginFailed(ErrorText());
    });
    return true;
}

bool InstagramApi::VerifyCode(const QString& code)
{
    if (!m_config.IsComplete()) {
        SetError(LoginFailed, QString::fromLatin1(kNotConfigured));
        return false;
    }
    QJsonObject object;
    object.insert(QStringLiteral("verification_code"), CleanCode(code));
    object.insert(QStringLiteral("two_factor_identifier"), m_twoFactorId);
    object.insert(QStringLiteral("_csrftoken"), m_csrfToken);
    object.insert(QStringLiteral("guid"), m_guid);
    object.insert(QStringLiteral("device_id"), m_deviceId);
    object.insert(QStringLiteral("username"), m_userName);
    object.insert(QStringLiteral("password"), m_password);
    const auto reply = PostSigned(m_config.ApiBase() + QStringLiteral("/accounts/two_factor_login/"), object);
    if (!reply) {
        SetError(LoginFailed);
        return false;
    }
    if (reply->GetStatus().IsOk())
        return TakeSignIn(*reply);
    SetError(LoginFailed, ReplyMessage(BodyOf(*reply)));
    return false;
}

bool InstagramApi::SendCode()
{
    LoginRequest();
    return true;
}

bool InstagramApi::SignedIn() const
{
    return !m_userName.isEmpty() && !m_password.isEmpty() && !m_csrfToken.isEmpty() && !m_userId.isEmpty();
}

bool InstagramApi::SignInFirst()
{
    if (SignedIn())
        return true;
    if (DoLogin())
        return true;
    emit SignalLoginFailed(ErrorText());
    return false;
}

// ---- posting

bool InstagramApi::CheckCredentials()
{
    if (m_userName.isEmpty() || m_password.isEmpty()) {
        SetError(EmptyCredentials);
        return false;
    }
    return true;
}

bool InstagramApi::CheckPreview(const QString& coverPath)
{
    const QFileInfo cover(coverPath);
    if (!cover.exists()) {
        SetError(PreviewMissing);
        return false;
    }
    const QString suffix = cover.suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")) {
        SetError(FormatNotSupported,
                 TranslatorMessage::Tr(QStringLiteral("Video preview format (%1) not supported")).arg(suffix));
        return false;
    }
    return true;
}

bool InstagramApi::UploadPhoto(const QString& photoPath, const QString& caption)
{
    m_mediaPath = photoPath;
    if (!CheckCredentials())
        return false;
    if (!QFileInfo::exists(photoPath)) {
        SetError(ImageUnreadable);
        return false;
    }
    JoinWorker();
    m_worker = std::thread([this, caption] { RunPhoto(caption); });
    return true;
}

bool InstagramApi::UploadVideo(const QString& videoPath, const QString& coverPath, const QString& caption)
{
    m_videoPath = videoPath;
    m_mediaPath = coverPath;
    if (!CheckCredentials() || !CheckPreview(coverPath))
        return false;
    if (!QFileInfo::exists(videoPath)) {
        SetError(VideoUnreadable);
        return false;
    }
    JoinWorker();
    m_worker = std::thread([this, caption] { RunVideo(caption); });
    return true;
}

void InstagramApi::RunPhoto(QString caption)
{
    if (!SignInFirst())
        return;
    QString link;
    if (UploadPhotoRequest(m_mediaPath) && PhotoConfigure(caption, link))
        emit SignalUploadPhotoFinished(link);
    else
        emit SignalFailed(ErrorText());
}

void InstagramApi::RunVideo(QString caption)
{
    if (!SignInFirst())
        return;
    QString url;
    QString job;
    QString link;
    if (InitVideoUpload(url, job) && UploadVideoData(url, job, m_videoPath) && UploadPhotoRequest(m_mediaPath) &&
        VideoConfigure(caption, link))
        emit SignalUploadVideoFinished(link);
    else
        emit SignalFailed(ErrorText());
}

QJsonObject InstagramApi::DeviceObject() const
{
    QJsonObject device;
    device.insert(QStringLiteral("manufacturer"), QStringLiteral("Huawei"));
    device.insert(QStringLiteral("model"), QStringLiteral("EVA-L19"));
    device.insert(QStringLiteral("android_version"), 18);
    device.insert(QStringLiteral("android_release"), QStringLiteral("4.3"));
    return device;
}

QString InstagramApi::PostLink(const QByteArray& body) const
{
    const QString code = MediaCode(body);
    if (code.isEmpty())
        return QString();
    QString host = m_config.webHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/p/") + code;
}

bool InstagramApi::UploadPhotoRequest(const QString& path)
{
    emit SignalProgressStatus(QStringLiteral("Preview uploading..."), 0.05f);
    auto* file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        SetError(ImageUnreadable);
        return false;
    }
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    form.append(TextPart("_uuid", m_uploadId));
    form.append(TextPart("_csrftoken", m_csrfToken));
    form.append(TextPart("upload_id", m_uploadId));
    form.append(TextPart("image_compression",
                         QStringLiteral("{\"lib_name\":\"jt\",\"lib_version\":\"1.3.0\",\"quality\":\"100\"}")));
    QHttpPart photo;
    photo.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QByteArray fileName = QFileInfo(path).fileName().toUtf8();
    fileName.replace('"', "%22");
    photo.setRawHeader("Content-Disposition", "form-data; name=\"photo\"; filename=\"" + fileName + "\"");
    photo.setBodyDevice(file);
    file->setParent(&form);
    form.append(photo);

    VexaNetworkManager manager;
    connect(&manager, &VexaNetworkManager::UploadProgress, this, &InstagramApi::OnUploadPhotoProgress);
    const auto reply = manager.PostMultiPart(BuildRequest(m_config.ApiBase() + QStringLiteral("/upload/photo/")), &form);
    const QByteArray body = BodyOf(*reply);
    if (reply->GetStatus().IsOk() && StatusIsOk(body))
        return true;
    SetError(PreviewUploadFailed, ReplyMessage(body));
    return false;
}

bool InstagramApi::PhotoConfigure(const QString& caption, QString& link)
{
    emit SignalProgressStatus(QStringLiteral("Photo post-processing..."), 0.8f);
    QJsonObject object;
    object.insert(QStringLiteral("media_folder"), QStringLiteral("Instagram"));
    object.insert(QStringLiteral("source_type"), QStringLiteral("4"));
    object.insert(QStringLiteral("filter_type"), QStringLiteral("0"));
    object.insert(QStringLiteral("_csrftoken"), m_csrfToken);
    object.insert(QStringLiteral("_uid"), m_userId);
    object.insert(QStringLiteral("_uuid"), m_uploadId);
    object.insert(QStringLiteral("upload_id"), m_uploadId);
    object.insert(QStringLiteral("caption"), caption);
    object.insert(QStringLiteral("device"), DeviceObject());
    const auto reply = PostSigned(m_config.ApiBase() + QStringLiteral("/media/configure/"), object);
    const QByteArray body = reply ? BodyOf(*reply) : QByteArray();
    if (reply && reply->GetStatus().IsOk() && StatusIsOk(body)) {
        link = PostLink(body);
        return true;
    }
    SetError(PreviewConfigureFailed, ReplyMessage(body));
    return false;
}

bool InstagramApi::InitVideoUpload(QString& url, QString& job)
{
    emit SignalProgressStatus(QStringLiteral("Video uploading initialization..."), 0.8f);
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    form.append(TextPart("_uuid", m_uploadId));
    form.append(TextPart("_csrftoken", m_csrfToken));
    form.append(TextPart("upload_id", m_uploadId));
    form.append(TextPart("media_type", QStringLiteral("2")));
    VexaNetworkManager manager;
    const auto reply = manager.PostMultiPart(BuildRequest(m_config.ApiBase() + QStringLiteral("/upload/video/")), &form);
    const QByteArray body = BodyOf(*reply);
    if (reply->GetStatus().IsOk() && VideoUploadTarget(body, url, job))
        return true;
    SetError(VideoUploadStartFailed, ReplyMessage(body));
    return false;
}

bool InstagramApi::UploadVideoData(const QString& url, const QString& job, const QString& videoPath)
{
    emit SignalProgressStatus(QStringLiteral("Video uploading..."), 0.05f);
    QNetworkRequest request = BuildRequest(url);
    request.setRawHeader("Session-ID", m_uploadId.toUtf8());
    request.setRawHeader("job", job.toUtf8());
    request.setRawHeader("Content-Disposition", "attachment; filename=\"video.mp4\"");
    QFile file(videoPath);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(VideoUnreadable);
        return false;
    }
    // Clips last a minute at most: the whole file fits in memory.
    const QByteArray data = file.readAll();
    file.close();
    VexaNetworkManager manager;
    connect(&manager, &VexaNetworkManager::UploadProgress, this, &InstagramApi::OnUploadVideoProgress);
    const auto reply = manager.Post(request, data);
    const QByteArray body = BodyOf(*reply);
    if (reply->GetStatus().IsOk() && StatusIsOk(body))
        return true;
    SetError(VideoUploadFailed, ReplyMessage(body));
    return false;
}

bool InstagramApi::VideoConfigure(const QString& caption, QString& link)
{
    emit SignalProgressStatus(QStringLiteral("Video post-processing..."), 0.8f);
    for (int attempt = 0; attempt < kConfigureAttempts; ++attempt) {
        QJsonObject object;
        object.insert(QStringLiteral("source_type"), QStringLiteral("3"));
        object.insert(QStringLiteral("filter_type"), QStringLiteral("0"));
        object.insert(QStringLiteral("poster_frame_index"), QStringLiteral("0"));
        object.insert(QStringLiteral("length"), QStringLiteral("0.00"));
        object.insert(QStringLiteral("audio_muted"), QStringLiteral("false"));
        object.insert(QStringLiteral("video_result"), QStringLiteral("deprecated"));
        object.insert(QStringLiteral("_csrftoken"), m_csrfToken);
        object.insert(QStringLiteral("_uid"), m_userId);
        object.insert(QStringLiteral("_uuid"), m_uploadId);
        object.insert(QStringLiteral("upload_id"), m_uploadId);
        object.insert(QStringLiteral("caption"), caption);
        object.insert(QStringLiteral("device"), DeviceObject());
        const auto reply = PostSigned(m_config.ApiBase() + QStringLiteral("/media/configure/?video=1"), object);
        const QByteArray body = reply ? BodyOf(*reply) : QByteArray();
        if (reply && reply->GetStatus().IsOk() && StatusIsOk(body) && MediaTaken(body)) {
            SetError(NoError);
            link = PostLink(body);
            return true;
        }
        SetError(VideoConfigureFailed, ReplyMessage(body));
        // Instagram is still processing the video: give it a moment.
        std::this_thread::sleep_for(kConfigurePause);
    }
    return false;
}

} // namespace insta_api
