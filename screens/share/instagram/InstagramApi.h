#pragma once

#include "screens/share/instagram/InstagramConfig.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>
#include <thread>

class QNetworkRequest;
class VexaNetworkReply;

namespace insta_api {

// The client of Instagram's mobile API, presenting itself as one Android
// phone. Sign-in and posting run on one worker thread of the client's own
// (each operation joins the previous one first) and report through the
// signals, which reach receivers on the client's thread queued. VerifyCode
// and SendCode run on the caller's thread while no worker runs (after
// SignalTwoFactorIdRequired). The password, the cookie and the csrf token
// stay in memory and reach no log line.
class InstagramApi : public QObject
{
    Q_OBJECT
public:
    enum Error
    {
        NoError = 0,
        EmptyCredentials = 1,
        LoginFailed = 2,
        NoUserToken = 3,
        NoUserId = 4,
        ImageUnreadable = 5,
        VideoUnreadable = 6,
        PreviewMissing = 7,
        PreviewUploadFailed = 8,
        PreviewConfigureFailed = 9,
        VideoUploadStartFailed = 10,
        VideoUploadFailed = 11,
        VideoConfigureFailed = 12,
        PreviewAspectRatio = 13,
        VideoTooLong = 14,
        FormatNotSupported = 15,
    };

    InstagramApi();
    InstagramApi(QString userName, QString password, QString csrfToken, QString userId);
    ~InstagramApi() override;
    InstagramApi(const InstagramApi&) = delete;
    InstagramApi& operator=(const InstagramApi&) = delete;

    void SetCredentials(QString userName, QString password, QString csrfToken, QString userId);

    // Starts signing in on the worker; exactly one of SignalLoginFinished,
    // SignalTwoFactorIdRequired and SignalLoginFailed follows.
    bool Login();
    // Signs in with the two-factor code; on false ErrorText tells why.
    bool VerifyCode(const QString& code);
    // Asks for a new two-factor code by signing in once more.
    bool SendCode();

    // Start a post on the worker; false when nothing was started (no
    // signal follows), with ErrorText telling why.
    bool UploadPhoto(const QString& photoPath, const QString& caption);
    bool UploadVideo(const QString& videoPath, const QString& coverPath, const QString& caption);

    QString MediaPath() const { return m_mediaPath; }
    QString VideoPath() const { return m_videoPath; }

    // The message of the last error, and its detail on a second line.
    QString ErrorText() const;
    int ErrorCode() const { return m_errorCode; }
    QString UserId() const { return m_userId; }
    QString CsrfToken() const { return m_csrfToken; }
    QString DeviceId() const { return m_deviceId; }
    QString Guid() const { return m_guid; }
    QString PhoneId() const { return m_phoneId; }

signals:
    void SignalUploadPhotoFinished(QString link);
    void SignalUploadVideoFinished(QString link);
    void SignalFailed(QString error);
    void SignalProgressStatus(QString status, float progress);
    void SignalLoginFinished();
    void SignalLoginFailed(QString error);
    void SignalTwoFactorIdRequired();

public slots:
    void OnUploadVideoProgress(float progress);
    void OnUploadPhotoProgress(float progress);
    void OnProgressStatus(QString status, float progress);

private:
    void ConnectOwnProgress();
    void JoinWorker();
    void SetError(int code, const QString& detail = QString());

    void ResetIdentity();
    QNetworkRequest BuildRequest(const QString& address) const;
    std::shared_ptr<VexaNetworkReply> PostSigned(const QString& address, const QJsonObject& object);
    bool FetchHeaders();
    bool LoginRequest();
    bool TakeSignIn(const VexaNetworkReply& reply);
    bool DoLogin();
    bool SignedIn() const;
    bool SignInFirst();

    bool CheckCredentials();
    bool CheckPreview(const QString& coverPath);
    QJsonObject DeviceObject() const;
    QString PostLink(const QByteArray& body) const;
    bool UploadPhotoRequest(const QString& path);
    bool PhotoConfigure(const QString& caption, QString& link);
    bool InitVideoUpload(QString& url, QString& job);
    bool UploadVideoData(const QString& url, const QString& job, const QString& videoPath);
    bool VideoConfigure(const QString& caption, QString& link);

    void RunPhoto(QString caption);
    void RunVideo(QString caption);

    std::thread m_worker;
    QString m_userName;
    QString m_password;
    QString m_csrfToken;
    QString m_userId;
    QString m_phoneId;
    QString m_deviceId;
    QString m_guid;
    QString m_cookie;
    QString m_uploadId;
    QString m_twoFactorId;
    int m_errorCode = NoError;
    QString m_errorDetail;
    QString m_videoPath;
    QString m_mediaPath;
    const InstagramConfig m_config;
};

} // namespace insta_api
