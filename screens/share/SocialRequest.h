#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <functional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The record of one request of a social client.
struct SocialReply
{
    QByteArray body;
    int httpCode = 0;
    int networkError = 0;
    // The reply's error text with the request's query (which carries the
    // tokens) cut from every address in it.
    QString errorText;
    // A limit ran out; the request was aborted.
    bool timedOut = false;

    bool IsOk() const { return !timedOut && networkError == 0 && httpCode >= 200 && httpCode < 400; }
};

// One blocking request per call on the calling thread, through an access
// manager of its own and a local event loop, so the GUI keeps painting.
// Two limits may end the wait (0: none): the whole request's time, and
// silence, a time without a byte going either way. A request that runs out
// of either is aborted. Redirects are not followed.
class SocialRequest : public QObject
{
    Q_OBJECT
public:
    SocialRequest(int totalLimitMs, int silenceLimitMs);

    SocialReply Get(const QNetworkRequest& request);
    SocialReply Post(const QNetworkRequest& request, const QByteArray& body);
    // The form stays the caller's; it must outlive the call.
    SocialReply PostMultiPart(const QNetworkRequest& request, QHttpMultiPart* form);
    // Any other method (PATCH, DELETE) with a body.
    SocialReply Send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body);

signals:
    // The fraction of the body sent, once its size is known.
    void UploadProgress(float fraction);

private:
    SocialReply Run(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start);

    const int m_totalLimitMs;
    const int m_silenceLimitMs;
};
