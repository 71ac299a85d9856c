#pragma once

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <atomic>

class QNetworkReply;

// Fetches one file with a plain GET, through the waiting retry loop of the
// service base, into a local file or into memory; optionally keeps only the
// first file of a ZIP body. Reports the fraction received and leaves a
// result code and the last status for the caller. A file is written
// atomically: a failed download leaves an earlier file as it was.
class DownloadService : public NetworkServiceBase
{
    Q_OBJECT
public:
    enum ResultCode
    {
        Success = -1,
        OpenFailed = 0,   // the target did not open for writing
        ShortWrite = 1,   // fewer bytes written than downloaded
        EmptyBody = 2,    // the request succeeded, the body (or extracted file) is empty
        RequestFailed = 3 // the status says why
    };

    DownloadService();
    ~DownloadService() override;

    // Opens the target first (no request when that fails).
    bool DownloadToFile(const QString& url, const QString& path, bool unzip);
    bool DownloadToBuffer(const QString& url, QByteArray& output);

    int GetResultCode() const { return m_resultCode; }
    VexaNetworkStatus GetStatus() const { return m_status; }

    // Writes the bytes into the target (opening it when needed) and keeps
    // them when every byte was written: -1, else 1.
    bool WriteFile(const QString& path, const QByteArray& bytes);
    // The first file of the ZIP in the reply's body; empty (with a log line)
    // when there is none.
    QByteArray ReadUnzipped(QNetworkReply& reply);

    // A body larger than this (stated or received) ends the transfer at
    // once and fails without another attempt; 0, the default, sets no cap.
    void SetBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

    // A transfer without a byte for this long fails (60 s unless set).
    void SetIdleLimitMs(int idleLimitMs) { m_idleLimitMs = idleLimitMs; }

    // Ends a running attempt at once (emits SignalStop).
    void Stop() override;
    using NetworkServiceBase::Stop;

    static VexaNetworkStatus MakeStatus(const QNetworkReply& reply);

signals:
    void SignalProgress(float fraction);
    void SignalStop();

public slots:
    void OnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    void Reset();
    bool OpenFile(const QString& path);
    void CloseFile();
    VexaNetworkStatus Download(const QByteArray& url, QByteArray& output, bool unzip);

    int m_resultCode = Success;
    VexaNetworkStatus m_status;
    QSaveFile m_file;
    int m_idleLimitMs = 60000;
    qint64 m_bodyLimit = 0;
    std::atomic<bool> m_stopRequested{false};
};
