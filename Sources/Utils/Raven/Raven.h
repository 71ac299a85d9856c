#pragma once

#include "Sources/Utils/Raven/SentryDsn.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <map>
#include <mutex>
#include <optional>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The error-event client: each report is one JSON event posted to the
// error-report service's store API, fire and forget; no caller waits for or
// reads a result, and every outcome is a line on Qt's debug stream.
//
// Any thread may send. The event is built on the caller's thread and handed
// to the client's thread (the thread that created it; the application's
// thread for the process-wide instance, whichever thread asked for it
// first), which alone makes and owns the network manager and the requests
// in flight. The configuration and the tags are guarded by a mutex.
//
// Redirects are followed only to the same origin over HTTPS and at most
// kMaxRedirects times, so the authentication header, which carries the
// secret key, never reaches another host or travels in clear after a
// redirect. Neither the DSN nor the header is ever logged.
class Raven : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxRedirects = 3;

    // The process-wide client, created on the first call; never destroyed,
    // but its network goes with the application object (ReleaseNetwork).
    static Raven* Instance();

    // A client of its own (tests); the program uses Instance().
    explicit Raven(QObject* parent = nullptr);
    ~Raven() override;

    // Configures the client from the DSN setting. An empty DSN disables it
    // (true); a DSN that cannot be used leaves it disabled (false).
    bool Initialize(const QString& dsn);
    bool IsInitialized() const;
    // Where events are posted; empty while not initialized.
    QUrl StoreUrl() const;

    // A tag of every later event; ignored when the key is empty or longer
    // than 30 characters, or the value is empty or longer than 200.
    void SetTag(const QString& key, const QString& value);
    // A field of every later event's "user" object; ignored when either is
    // empty.
    void SetUserData(const QString& key, const QString& value);

    // Levels: 0 debug, 1 info, 2 warning, 3 error, 4 fatal; any other gives
    // "error". Sends through the process-wide client.
    static void SendEvent(int level, const QString& culprit, const QString& message,
                          QJsonObject extra = QJsonObject(), QJsonObject tags = QJsonObject());
    // The same through this client.
    void Send(int level, const QString& culprit, const QString& message,
              const QJsonObject& extra = QJsonObject(), const QJsonObject& tags = QJsonObject());

    // "<file> in <function> at <line>", the usual culprit.
    static QString Location(const char* file, const char* function, int line);
    static QString LevelName(int level);
    // Syslog severity 0..7 to a level: 0 fatal, 1-3 error, 4 warning,
    // 5-6 info, anything else debug.
    static int LevelFromSeverity(int severity);
    // Whether a reply from `from` may be redirected to `to`: both HTTPS and
    // the same host and port.
    static bool MayFollowRedirect(const QUrl& from, const QUrl& to);

    // Requests posted and not yet finished; client's thread only.
    int PendingCount() const;
    // Runs an event loop until nothing is pending or 2 seconds have passed;
    // client's thread only.
    void waitForIdle();

private slots:
    void slotFinished();
    void slotSslError(const QList<QSslError>& errors);

private:
    struct PendingRequest
    {
        QByteArray body;
        int redirects = 0;
    };

    // On the client's thread.
    void SendImpl(QJsonObject jbody);
    // The network manager, made on the client's own thread when the first
    // event goes out; null once released or without an application object.
    QNetworkAccessManager* Network();
    void Post(const QNetworkRequest& request, int requestId);
    // Drops the requests in flight and the network manager; later events
    // are dropped with a line. Run for the process-wide client when the
    // application object goes: Qt's network must not outlive it, or its
    // HTTP thread still runs while the process's statics go.
    void ReleaseNetwork();
    void EndWaitWhenIdle();

    // Guards the three fields below; a standard mutex, which the race
    // detector sees (Qt's synchronises out of its sight).
    mutable std::mutex m_configLock;
    std::optional<SentryDsn> m_dsn;
    QJsonObject m_userData;
    QJsonObject m_globalTags;

    std::map<int, PendingRequest> m_pending;
    QNetworkAccessManager* m_network = nullptr; // owned as a child
    bool m_networkReleased = false;
    bool m_isProcessWide = false; // its network is released with the application
    QEventLoop* m_waitLoop = nullptr;           // set only while waitForIdle runs
};
