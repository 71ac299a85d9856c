#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <vector>

class QNetworkAccessManager;

// Sends the production-tracking requests over HTTP as the user settings
// describe them, on the thread it lives on, and reports each outcome: a
// reply that finishes without a network error is a success, any network
// error (HTTP error statuses included) a failure. There is no time-out of
// its own: a request that never answers stays pending until the shooter is
// destroyed, which aborts it.
class TrackingEventShooter : public QObject
{
    Q_OBJECT
public:
    explicit TrackingEventShooter(QObject* parent = nullptr);
    ~TrackingEventShooter() override;

    // Reads the settings afresh and sends the start or the save request.
    void SendStartEvent(const QString& sku);
    void SendSaveEvent(const QString& sku);

    // The body to send for the template: every "{sku}" replaced by the SKU
    // (as JSON string content, so the body stays JSON whatever the SKU
    // holds), re-serialised in indented form when the result is a JSON
    // document, else logged and left as substituted. Empty stays empty.
    static void PrepareBody(QString& body, const QString& sku);
    // The URL parsed tolerantly; every method but GET (0) declares JSON.
    static QNetworkRequest MakeRequest(const QString& url, int method);
    // Method 0 GET, 1 POST, 2 PUT, 3 PATCH; any other code sends nothing.
    void SendEvent(int method, const QString& url, const QString& body, const QString& sku);

    int PendingCount() const { return static_cast<int>(m_pending.size()); }

signals:
    void SignalEventSent();
    void SignalSendingFailed(QString error);

public slots:
    void OnFinish();
    void OnError(QNetworkReply::NetworkError code);

private:
    void Forget(QNetworkReply* reply);

    QNetworkAccessManager* m_manager = nullptr;
    std::vector<QNetworkReply*> m_pending;
};
