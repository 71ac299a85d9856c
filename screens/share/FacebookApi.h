#pragma once

#include "screens/share/SocialServiceApi.h"

#include <QList>
#include <QString>

class QHttpMultiPart;
class QNetworkRequest;
#include <QUrl>
struct SocialReply;

// A Facebook timeline or page the user may post to.
struct FacebookAccount
{
    QString id;          // "me" for the user's own timeline
    QString name;
    QString accessToken; // the user token for "me", the page token for a page, empty for a group
    QString pictureUrl;  // groups only
};

// Facebook through the Graph API (v2.12). The user signs in on the cloud's
// relay page, which hands back a user token; the token stays in memory.
// Every request waits without an overall limit, but one silent both ways
// for FacebookSilenceLimitMs fails as a network error. GUI thread.
class FacebookApi : public SocialServiceApi
{
    Q_OBJECT
public:
    FacebookApi();
    ~FacebookApi() override;

    bool login() override;
    bool logout() override;
    // A link post: the product site with the data's text, and the data's
    // filePath as its picture.
    bool shareUrl(const SharingData& data) override;
    // A photo from the data's filePath with the description as message.
    bool shareImage(const SharingData& data) override;
    // ShareVideoTo the user's own timeline.
    bool shareVideo(const SharingData& data) override;

    // The user's timeline, then the pages the user manages; true also when
    // only the pages could not be read.
    bool GetAccounts(QList<FacebookAccount>& accounts);
    QString GetPictureUrl(const QString& nodeId, const QString& token);
    bool GetNodeInfo(const QString& nodeId, QString& json);
    bool GetVideoInfo(const QString& nodeId, QString& json);
    // Appends the user's groups; neither clears the list nor signs in.
    bool GetGroups(QList<FacebookAccount>& accounts);
    // An empty token posts with the user's token; lastResultUrl then names
    // the post.
    bool ShareVideoTo(const SharingData& data, const QString& targetId, const QString& targetToken);

    // The text of a failed request's body.
    static QString ErrorFromReply(const QByteArray& body);

    // Tests shorten the silence limit.
    void SetSilenceLimitMs(int ms) { m_silenceLimitMs = ms; }

private slots:
    void OnLinkedChanged(QUrl url);
    void OnUploadProgress(float progress);

private:
    bool EnsureSignedIn();
    void ShowLoginPage();
    void AddUserAccount(QList<FacebookAccount>& accounts);
    void AddPageAccounts(QList<FacebookAccount>& accounts);
    bool GetNode(const QString& nodeId, const QString& fields, QString& json);
    SocialReply Send(const QNetworkRequest& request, const QByteArray* body, QHttpMultiPart* form);
    // Stores the error of a failed reply; the text of an HTTP answer is the
    // Graph's message or the body, of no answer the network's error.
    void SetReplyError(const SocialReply& reply);
    // The reply object's "id", or an error when the body is no object.
    QString PostIdOf(const SocialReply& reply);

    QString accessToken;
    QString lastPostId;
    int m_silenceLimitMs;
};
