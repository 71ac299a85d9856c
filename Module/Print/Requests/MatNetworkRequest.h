#pragma once

// Every exchange with the 3D-print service. Each request blocks its caller
// inside a nested event loop until the reply is over, and only one request
// is in flight across the process; the bodies come from the print records'
// builders and the replies go back to their readers unread.

#include "Module/Print/Requests/MatProgressThrottle.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QNetworkAccessManager;
class QNetworkReply;

class MatNetworkRequest : public QObject
{
    Q_OBJECT
public:
    // (QNetworkReply::NetworkError code, error text); called once on the
    // requesting thread when an exchange fails.
    using ErrorCallback = std::function<void(int, const QString&)>;

    static constexpr int kDefaultReplyTimeLimitMs = 300000;

    // The one instance, made with the program's static objects so that it
    // belongs to the main thread.
    static MatNetworkRequest& Instance();
    ~MatNetworkRequest() override;

    // Each returns the reply body, empty on any failure.
    QByteArray LoadMaterials(const ErrorCallback& onError = ErrorCallback());
    QByteArray RequestPrice(const QByteArray& json, const ErrorCallback& onError = ErrorCallback());
    QByteArray RequestCartItem(const QByteArray& json, const ErrorCallback& onError = ErrorCallback());
    QByteArray RequestCart(const QByteArray& json, const ErrorCallback& onError = ErrorCallback());
    QByteArray RequestCartCheckout(const QByteArray& json, const ErrorCallback& onError = ErrorCallback());
    // units: 0 millimetres, 1 inches; anything else sends no unit.
    QByteArray UploadModel(const QString& fileName, const QByteArray& fileBytes, int units,
                           const ErrorCallback& onError = ErrorCallback());

    static QByteArray Boundary();
    static QByteArray MakeJsonPartBody(const QByteArray& json);
    static QByteArray MakeFilePartBody(const QString& fileName, const QByteArray& fileBytes, int units);

    // How long a reply is waited for; tests shorten it.
    void SetReplyTimeLimit(int milliseconds) { m_replyTimeLimitMs = milliseconds; }
    int ReplyTimeLimit() const { return m_replyTimeLimitMs; }
    MatProgressThrottle& Throttle() { return m_throttle; }

public slots:
    void UploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void DownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    MatNetworkRequest();
    friend struct MatNetworkRequestHolder;

    bool Get(const QNetworkRequest& request, QByteArray& body, const ErrorCallback& onError);
    bool Post(const QNetworkRequest& request, const QByteArray& sent, QByteArray& body,
              const ErrorCallback& onError);
    bool Exchange(const QNetworkRequest& request, const QByteArray* sent, QByteArray& body,
                  const ErrorCallback& onError);
    void WaitForReply(QNetworkAccessManager& manager, QNetworkReply& reply);
    QNetworkRequest ServiceRequest(const QString& path) const;
    QByteArray PostJson(const char* path, const QByteArray& json, bool withAccessCode, const ErrorCallback& onError,
                        const char* failure);
    QByteArray PostPart(const char* path, const QByteArray& json, bool withAccessCode, const ErrorCallback& onError,
                        const char* failure);

    // The status-bar progress belongs to the GUI thread; requests show and
    // close it by queued calls, never waiting for them, because the GUI
    // thread may itself be waiting for the request's thread.
    void ShowProgressLater();
    void CloseProgressLater();

    std::mutex m_mutex;
    MatProgressThrottle m_throttle;
    std::atomic<int> m_replyTimeLimitMs{kDefaultReplyTimeLimitMs};
    std::unique_ptr<vprogress::IProgressDisplay> m_progress; // GUI thread only
};
