#pragma once

#include "screens/share/SocialServiceApi.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

struct SocialReply;

namespace socialwire {
struct OAuthCall;
}

// Twitter with three-legged OAuth 1.0a: a request token, the authorize page
// in a sign-in window, the access token; every call is signed with
// HMAC-SHA1 in its query. Posts an image with the user's text, or a link
// through the web intent page. Tokens stay in memory. GUI thread.
class TwitterService : public SocialServiceApi
{
    Q_OBJECT
public:
    // The largest image posted.
    static constexpr int kMaxImageBytes = 5242880;

    TwitterService();
    ~TwitterService() override;

    // Always runs the whole flow.
    bool login() override;
    bool logout() override;
    // The data's description and filePath (the link) in the tweet intent.
    bool shareUrl(const SharingData& data) override;
    // The filePath as media of a status with the data's description.
    bool shareImage(const SharingData& data) override;
    // Not offered by this client: answers false with that as the error,
    // and sends nothing.
    bool shareVideo(const SharingData& data) override;

    bool fetchRequestToken();
    void showAuthorizePage();
    bool fetchAccessToken();
    bool verifyCredentials();
    // The media id, empty on failure.
    QString uploadMedia(const QString& path);

    // The signed calls' addresses.
    QUrl requestTokenQuery() const;
    QUrl accessTokenQuery() const;
    QUrl verifyQuery() const;

    // Tests shorten the waits (ms).
    void SetWaitLimits(int callMs, int uploadMs, int intentMs);

signals:
    void shareUrlFinished();

private slots:
    void onLinkedChanged(QUrl url);
    void onLinkedChangedPost(QUrl url);
    void onUploadProgress(float progress);

private:
    socialwire::OAuthCall Call(const QByteArray& method, const QString& endpoint) const;
    bool FetchToken(const QUrl& address, bool access);

    QString requestToken;
    QString accessToken;
    QString tokenSecret;
    QString verifier;
    QString latestStatusId;
    QByteArray credentialsReply;

    int m_callLimitMs = 30000;
    int m_uploadLimitMs = 60000;
    int m_intentLimitMs = 20000;
};
