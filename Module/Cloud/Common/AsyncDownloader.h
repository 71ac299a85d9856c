#pragma once

#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

namespace orbqApi {

// Fetches one URL with a GET without blocking and reports through signals;
// the result is fetched with GetReply afterwards. It sends the light header
// set of the cloud API (MakePlainRequest) and no credentials; the body comes
// as the server sent it (see UncompressBody). One process-wide access
// manager serves every downloader: Start and Cancel belong to the thread of
// the first Start, where the signals arrive too. There is no time limit:
// Cancel or destruction ends a request that never finishes.
class AsyncDownloader : public QObject
{
    Q_OBJECT
public:
    explicit AsyncDownloader(QObject* parent = nullptr);
    ~AsyncDownloader() override;

    // Starts the GET; the downloader follows only its latest request.
    void Start(const QString& url);
    // Aborts the running request and emits DownloadCanceled; from then on
    // the downloader stays silent for good.
    void Cancel();
    // The latest result; empty before the first notification.
    std::shared_ptr<VexaNetworkReply> GetReply() const { return m_result; }

signals:
    void DownloadFinished();
    // A failed request; DownloadFinished may follow with what remained of
    // the body (normally nothing), so judge it by its status and body.
    void DownloadFailed();
    void DownloadCanceled();

public slots:
    void OnFinished();
    void OnError(QNetworkReply::NetworkError code);
    void OnDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    void TakeResult();

    std::unique_ptr<QNetworkRequest> m_request;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<VexaNetworkReply> m_result;
    std::atomic<bool> m_canceled{false};
};

} // namespace orbqApi
