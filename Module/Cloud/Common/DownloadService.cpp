/*
 * Runs a GET inside a local event loop, so the caller blocks while signals drive the transfer. The
 * two download methods reset the shared result code, status and file, then let the retry loop call
 * Download; each attempt overwrites code and status. The body is gathered in memory and reaches
 * the file only after the retry loop has ended, and CloseFile then goes by the result code to
 * commit or discard.
 */
#include "Module/Cloud/Common/DownloadService.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/RetryDeadline.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

DownloadService::DownloadService() = default;

DownloadService::~DownloadService()
{
    // Bytes that a direct WriteFile call left in the open file are committed here when the result
    // code is Success.
    CloseFile();
}

void DownloadService::Stop()
{
    // The flag goes first: it serves an attempt that has not connected its loop yet, the signal
    // one that already waits.
    m_stopRequested = true;
    emit SignalStop();
}

void DownloadService::Reset()
{
    // Success also stands for "no attempt made yet"; the download methods turn it into
    // RequestFailed when the retry loop returns without a good status.
    m_resultCode = Success;
    m_status = VexaNetworkStatus();
    CloseFile();
    m_file.setFileName(QString());
    m_stopRequested = false;
}

bool DownloadService::OpenFile(const QString& path)
{
    m_file.setFileName(path);
    // QSaveFile writes to a temporary file, so opening does not truncate an existing target.
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    LogHub::Log(QStringLiteral("DownloadService error: ") + m_file.errorString(), false);
    m_resultCode = OpenFailed;
    m_status = VexaNetworkStatus();
    return false;
}

// Keeps what was written only after a complete, successful download; any
// other outcome leaves the earlier file untouched.
void DownloadService::CloseFile()
{
    if (!m_file.isOpen())
        return;
    if (m_resultCode == Success) {
        QString reason;
        if (!SafeCommit(m_file, &reason)) {
            LogHub::Log(QStringLiteral("DownloadService error: ") + reason, false);
            // The commit can still fail after a full write, so the result code is final only once
            // CloseFile has run.
            m_resultCode = ShortWrite;
        }
        return;
    }
    // After cancelWriting, commit drops the temporary file and closes the device, so that the
    // object can be opened again.
    m_file.cancelWriting();
    m_file.commit();
}

bool DownloadService::WriteFile(const QString& path, const QByteArray& bytes)
{
    if (!m_file.isOpen() && !OpenFile(path))
        return false;
    // A write error returns -1, which matches no size and so counts as ShortWrite too.
    const qint64 written = m_file.write(bytes);
    m_resultCode = written == bytes.size() ? Success : ShortWrite;
    m_status = VexaNetworkStatus();
    return m_resultCode == Success;
}

QByteArray DownloadService::ReadUnzipped(QNetworkReply& reply)
{
    const std::shared_ptr<QByteArray> file = ZipBuffer::UnzipSingleFile(reply.readAll(), QString());
    if (!file || file->isEmpty()) {
        LogHub::LogCString(" DownloadService Error: Can't decompress data ", false);
        return QByteArray();
    }
    return *file;
}

bool DownloadService::DownloadToFile(const QString& url, const QString& path, bool unzip)
{
    Reset();
    if (!OpenFile(path))
        return false;
    QByteArray buffer;
    const QByteArray urlBytes = url.toUtf8();
    const VexaNetworkStatus status =
        RetryWithWaiting([this, &urlBytes, &buffer, unzip] { return Download(urlBytes, buffer, unzip); }, false, 5);
    // An empty body comes back with a good status but the code EmptyBody, so neither branch runs
    // and CloseFile discards the file.
    if (status.IsOk() && m_resultCode == Success) {
        WriteFile(path, buffer);
    } else if (m_resultCode == Success) {
        // Stopped before an attempt, or after one that had succeeded.
        m_resultCode = RequestFailed;
        m_status = status;
    }
    CloseFile();
    return m_resultCode == Success;
}

bool DownloadService::DownloadToBuffer(const QString& url, QByteArray& output)
{
    Reset();
    const QByteArray urlBytes = url.toUtf8();
    const VexaNetworkStatus status =
        RetryWithWaiting([this, &urlBytes, &output] { return Download(urlBytes, output, false); }, false, 5);
    if (!status.IsOk() && m_resultCode == Success) {
        m_resultCode = RequestFailed;
        m_status = status;
    }
    CloseFile();
    return m_resultCode == Success;
}

VexaNetworkStatus DownloadService::Download(const QByteArray& url, QByteArray& output, bool unzip)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QString::fromUtf8(url), QUrl::TolerantMode)));

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setTimerType(Qt::PreciseTimer);
    bool stalled = false;
    // A failed reply still ends with finished, after its error: waiting for
    // that keeps the body the server sent with the error.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadService::OnDownloadProgress);
    // Once bytes flow the download is no longer waited for: each burst
    // gives the full idle limit again, whatever a retry loop has left.
    const int idleLimitMs = m_idleLimitMs;
    connect(reply, &QNetworkReply::downloadProgress, &idle, [&idle, idleLimitMs] {
        if (idleLimitMs > 0)
            idle.start(idleLimitMs);
    });
    connect(&idle, &QTimer::timeout, &loop, [&stalled, &loop] {
        stalled = true;
        loop.quit();
    });
    bool tooLarge = false;
    const qint64 limit = m_bodyLimit;
    if (limit > 0)
        connect(reply, &QNetworkReply::downloadProgress, &loop, [&tooLarge, &loop, limit](qint64 received, qint64 total) {
            // An unknown total of -1 never exceeds the limit, so a body of unstated length is
            // caught by the bytes received.
            if (received > limit || total > limit) {
                tooLarge = true;
                loop.quit();
            }
        });
    const QMetaObject::Connection stop = connect(this, &DownloadService::SignalStop, &loop, &QEventLoop::quit);
    // The wait for the first bytes ends with a retry loop's limit too.
    const int firstBytesMs = RetryDeadline::Bound(m_idleLimitMs);
    if (firstBytesMs > 0)
        idle.start(firstBytesMs);
    // Checked after connecting: a Stop or a finish that came earlier sends no further signal and
    // would leave the loop waiting.
    if (!m_stopRequested && !reply->isFinished())
        loop.exec();
    disconnect(stop);
    idle.stop();
    // Looks at the buffered bytes again, as the loop may have ended before a progress signal
    // showed the excess.
    if (limit > 0 && reply->bytesAvailable() > limit)
        tooLarge = true;
    if (reply->isRunning()) // stopped, stalled or too large
        reply->abort();

    // An aborted reply carries OperationCanceledError, which remains the status after a Stop; a
    // stall or an oversized body replaces it below, and the size has the last word.
    VexaNetworkStatus status = MakeStatus(*reply);
    // The interval is still the one last started, so the text names the limit that ran out, which
    // may be the first-bytes limit.
    if (stalled)
        status = VexaNetworkStatus(QVariant(), QStringLiteral("Download stalled: no data for %1 ms").arg(idle.interval()),
                                   QNetworkReply::TimeoutError);
    // A client error, so that the retry loop gives up at once.
    if (tooLarge)
        status = VexaNetworkStatus(QVariant(413), QStringLiteral("Download larger than %1 bytes").arg(limit),
                                   QNetworkReply::UnknownContentError);
    // The output is touched only on success, so a failed attempt leaves the caller's buffer as it
    // was.
    if (status.IsOk()) {
        if (unzip) {
            const std::shared_ptr<QByteArray> file = ZipBuffer::UnzipSingleFile(reply->readAll(), QString());
            if (!file || file->isEmpty())
                LogHub::LogCString(" DownloadService Error: Can't decompress data ", false);
            output = file ? *file : QByteArray();
        } else {
            output = reply->readAll();
        }
        // The returned status stays good for an empty body; only the result code tells the
        // difference.
        m_status = VexaNetworkStatus();
        m_resultCode = output.isEmpty() ? EmptyBody : Success;
    } else {
        m_resultCode = RequestFailed;
        m_status = status;
    }
    reply->disconnect(this);
    reply->deleteLater();
    return status;
}

VexaNetworkStatus DownloadService::MakeStatus(const QNetworkReply& reply)
{
    const QVariant code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Qt's own text names the whole address, a signed query included.
    const QString qtText = cloudlinks::WithoutLinkSecrets(reply.errorString(), reply.url());
    if (reason.isEmpty())
        reason = qtText;
    const int httpCode = code.toInt();
    // A transfer that breaks after a 200 would otherwise give "OK" as its reason; a 404 keeps the
    // server's "Not Found".
    if (httpCode >= 200 && httpCode < 400 && reply.error() != QNetworkReply::NoError)
        reason = qtText;
    return VexaNetworkStatus(code, reason, static_cast<int>(reply.error()));
}

void DownloadService::OnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (bytesReceived > 0 && bytesTotal > 0)
        CloudWaitingDialog::Hide();
    // An unknown total (-1) or none gives no fraction.
    if (bytesTotal > 0)
        emit SignalProgress(static_cast<float>(bytesReceived) / static_cast<float>(bytesTotal));
}
