#pragma once

#include "Module/Cloud/Common/VexaNetworkReply.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One blocking HTTP request per call on the calling thread, and the
// reachability checks. Each request makes its own access manager and runs a
// local event loop until the reply finishes, fails or the manager's time
// limit runs out (inside a retry loop also the loop's, see RetryDeadline),
// so the calling thread's queued events are processed while it waits (the
// thread needs a Qt application object). Requests go through
// Qt's application proxy. A request cut off by the limit gives code 0 and no
// error, with what had arrived; network errors are never retried here.
class VexaNetworkManager : public QObject
{
    Q_OBJECT
public:
    // timeoutMs 0 (or less): a request is waited for without a limit.
    explicit VexaNetworkManager(int timeoutMs = 0);

    int TimeoutMs() const { return m_timeoutMs; }

    std::shared_ptr<VexaNetworkReply> Get(const QNetworkRequest& request);
    std::shared_ptr<VexaNetworkReply> Post(const QNetworkRequest& request, const QByteArray& data);
    // The multi-part body stays the caller's; it must outlive the call.
    std::shared_ptr<VexaNetworkReply> PostMultiPart(const QNetworkRequest& request, QHttpMultiPart* multiPart);
    std::shared_ptr<VexaNetworkReply> Put(const QNetworkRequest& request, const QByteArray& data);
    std::shared_ptr<VexaNetworkReply> Patch(const QNetworkRequest& request, const QByteArray& data);
    std::shared_ptr<VexaNetworkReply> Delete(const QNetworkRequest& request, const QByteArray& data = QByteArray());

    // GETs the URL up to `attempts` times (at least once). The first attempt
    // waits timeoutMs (1000 when 0 or less), each further one 1000 ms longer,
    // after a pause of 300 ms. Only an attempt that ended without a network
    // error and without success (it ran out of time) is repeated: any answer
    // carrying an error, HTTP error statuses included, ends the check. Logs
    // one line per attempt; status receives the last attempt's status.
    // Returns status.IsOk().
    static bool CheckConnection(const QString& url, VexaNetworkStatus& status, int timeoutMs, int attempts);
    // CheckConnection on the cloud API base address of the running edition
    // and staging mode.
    static bool CheckApiConnection(VexaNetworkStatus& status, int timeoutMs, int attempts);
    // CheckConnection on the outside probe site.
    static bool CheckSpecConnection(VexaNetworkStatus& status, int timeoutMs, int attempts);

    // The API base address for this build's edition and the current
    // "StagingMode" setting, read at each call.
    static QString ApiBaseUrl();

signals:
    // Fractions of the bytes known in total; not sent while the total is
    // unknown.
    void UploadProgress(float progress);
    void DownloadProgress(float progress);

public slots:
    void OnUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void OnDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    std::shared_ptr<VexaNetworkReply> Send(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start);
    void WaitForReply(QNetworkReply* reply);

    const int m_timeoutMs;
};
