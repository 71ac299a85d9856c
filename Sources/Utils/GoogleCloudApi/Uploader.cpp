/*
 * Stores byte buffers at https upload URIs, either with one PUT that is retried whole or in chunks
 * whose next start is taken from the service's answers. Each start builds a task with a fresh
 * reply, clears the shared cancel flag and hands the task to RunTask, on the caller's thread or on
 * a new worker. RunTask turns away empty buffers and unusable addresses, then picks the simple or
 * the resumable path. Both paths count an upload as stored on a 200 or 201 alone, and report
 * through the reply. Cancel raises the flag that the loops and pauses poll, then joins the
 * workers.
 */
#include "Sources/Utils/GoogleCloudApi/Uploader.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace googleCloudApi {

namespace {

constexpr qint64 kNoConnectionPauseMs = 300;
const char* const kCancelledReason = "Uploading was cancelled";

VexaNetworkStatus CancelledStatus()
{
    return VexaNetworkStatus(QVariant(0), QString::fromLatin1(kCancelledReason), 0);
}

// A status that counts as a failure however its code reads: an answer that
// is not 200 or 201 does not prove the object stored.
VexaNetworkStatus NotStored(const VexaNetworkStatus& status, const QString& reason)
{
    // A status that already fails keeps its own code, reason and error. One that passes IsOk keeps
    // its HTTP status but gets the given reason and a network error.
    if (!status.IsOk())
        return status;
    return VexaNetworkStatus(status.HttpStatus(), reason, QNetworkReply::UnknownContentError);
}

bool IsStored(const VexaNetworkStatus& status)
{
    return status.NetworkError() == 0 && (status.HttpCode() == 200 || status.HttpCode() == 201);
}

qint64 BackoffMs(int failures)
{
    // Doubles with each failure: 2300 ms after the first, 4300 after the second, 32300 after the
    // fifth. The cap of 20 keeps the shift inside qint64 however high the count goes.
    return 300 + (qint64(1000) << std::min(failures, 20));
}

// The pause before the next attempt, told to the reply's owner; it ends
// early on a cancel, so a Cancel during a minute's back-off is not held.
void Pause(qint64 nominalMs, UploadReply& reply, const std::atomic<bool>& cancelled)
{
    LogHub::Log(QStringLiteral("Google uploader >> Waiting before the next attempt (ms): %1").arg(nominalMs), false);
    reply.NotifyRetrying();
    constexpr qint64 kSliceMs = 100;
    // Sleeping in slices lets the flag be read in between: 250 ms becomes sleeps of 100, 100 and
    // 50, and a cancel skips what is left.
    for (qint64 left = nominalMs; left > 0 && !cancelled.load(); left -= kSliceMs)
        network::BackoffClock::Sleep(std::min(left, kSliceMs));
}

float Fraction(qint64 nextStartByte, qint64 total)
{
    // Uses the index of the last committed byte: with 100 bytes committed of 200 the result is 99
    // / 200 = 0.495.
    return total > 0 ? static_cast<float>(nextStartByte - 1) / static_cast<float>(total) : 0.0f;
}

} // namespace

bool Uploader::ReadCommittedRange(const VexaNetworkReply& reply, qint64* lastByte)
{
    for (const VexaNetworkReply::Header& header : reply.GetHeaders()) {
        if (header.first != "Range")
            continue;
        // "bytes=0-99" splits into "bytes=0" and "99", and only the second part is parsed. A value
        // with no dash, or with two, is passed over.
        const QList<QByteArray> parts = header.second.split('-');
        if (parts.size() != 2)
            continue;
        bool ok = false;
        const qint64 last = parts[1].trimmed().toLongLong(&ok);
        // -1 would name no byte at all; the top value has no successor.
        if (!ok || last < 0 || last == std::numeric_limits<qint64>::max())
            continue;
        *lastByte = last;
        return true;
    }
    // *lastByte is left untouched here, so a caller's initial -1 survives.
    return false;
}

QString Uploader::ReadUploadedName(const VexaNetworkReply& reply)
{
    // A body that is not a JSON object, or has no string under "name", yields an empty string. The
    // name goes into log lines, so its absence fails no upload.
    const QJsonDocument document = QJsonDocument::fromJson(*reply.GetBody());
    return document.isObject() ? document.object().value(QStringLiteral("name")).toString() : QString();
}

Uploader::~Uploader()
{
    // Destroying a joinable std::thread ends the program, and the workers use this object, so they
    // are joined first. The cancel flag is not raised here: running uploads go on to their own
    // end.
    WaitForThreads();
}

QByteArray Uploader::ContentTypeOf(int contentKind)
{
    // Kinds without a case, among them 1 (the default in UploadTask) and 5, give an empty type,
    // and MakeSimpleRequest then sets no Content-Type.
    switch (contentKind) {
    case 0: return QByteArrayLiteral("image/jpeg");
    case 2: return QByteArrayLiteral("image/vnd.orbiquant");
    case 3: return QByteArrayLiteral("text/plain");
    case 4: return QByteArrayLiteral("image/vnd.orbiquant+masks");
    case 6: return QByteArrayLiteral("image/vnd.orbiquant+ar-color");
    case 7: return QByteArrayLiteral("image/vnd.orbiquant+ar-masks");
    default: return QByteArray();
    }
}

QString Uploader::LoggableUri(const QString& uri)
{
    return cloudlinks::LoggableLink(uri);
}

std::unique_ptr<UploadTask> Uploader::MakeTask(int mode, const QString& uri, const QByteArray* data,
                                               int contentKind, bool isPublic)
{
    auto task = std::make_unique<UploadTask>();
    task->mode = mode;
    task->contentKind = contentKind;
    task->uri = uri;
    task->isPublic = isPublic;
    task->data = data;
    task->reply = std::make_shared<UploadReply>();
    return task;
}

std::shared_ptr<UploadReply> Uploader::StartAsync(std::unique_ptr<UploadTask> task)
{
    // Copied before the task moves into the thread, since task is null after that.
    std::shared_ptr<UploadReply> reply = task->reply;
    // One flag serves all uploads of this object, so a start clears it for the others too. Cancel
    // joins the workers before it returns, so with one controlling thread none of them misses a
    // cancel this way.
    m_cancelled.store(false);
    // The lambda is mutable because it moves the task out of its own capture. The thread object
    // stays in m_threads after the upload ends, until WaitForThreads joins it.
    m_threads.emplace_back([this, owned = std::move(task)]() mutable { RunTask(std::move(owned)); });
    return reply;
}

std::shared_ptr<UploadReply> Uploader::ResumableUploadAsync(const QString& uri, const QByteArray* data,
                                                            int contentKind, bool isPublic)
{
    return StartAsync(MakeTask(kResumableUpload, uri, data, contentKind, isPublic));
}

std::shared_ptr<UploadReply> Uploader::SimpleUploadAsync(const QString& uri, const QByteArray* data, int contentKind,
                                                         bool isPublic)
{
    return StartAsync(MakeTask(kSimpleUpload, uri, data, contentKind, isPublic));
}

std::shared_ptr<UploadReply> Uploader::ResumableUpload(const QString& uri, const QByteArray* data, int contentKind,
                                                       bool isPublic)
{
    auto task = MakeTask(kResumableUpload, uri, data, contentKind, isPublic);
    std::shared_ptr<UploadReply> reply = task->reply;
    m_cancelled.store(false);
    RunTask(std::move(task));
    return reply;
}

std::shared_ptr<UploadReply> Uploader::SimpleUpload(const QString& uri, const QByteArray* data, int contentKind,
                                                    bool isPublic)
{
    auto task = MakeTask(kSimpleUpload, uri, data, contentKind, isPublic);
    std::shared_ptr<UploadReply> reply = task->reply;
    m_cancelled.store(false);
    RunTask(std::move(task));
    return reply;
}

void Uploader::WaitForThreads()
{
    // Must not run on a worker, for instance in a directly connected slot: a thread cannot join
    // itself.
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    m_threads.clear();
}

void Uploader::Cancel()
{
    LogHub::LogCString("Google uploader >> Cancelling...", false);
    // Raised before the join; in the other order the wait would last until the uploads ended by
    // themselves. It stays up until the next start clears it.
    m_cancelled.store(true);
    WaitForThreads();
}

void Uploader::RunTask(std::unique_ptr<UploadTask> task)
{
    // Nothing to store is no success: an empty object would pass for the file.
    if (!task->data || task->data->isEmpty()) {
        LogHub::Log(QStringLiteral("Google uploader >> Nothing to upload to %1: the buffer is empty")
                        .arg(LoggableUri(task->uri)),
                    false);
        task->reply->SetProgress(1.0f);
        task->reply->Finish(VexaNetworkStatus(QVariant(0), QStringLiteral("Nothing to upload: the buffer is empty"),
                                              QNetworkReply::UnknownContentError));
        return;
    }
    // The URI came in a cloud reply: a "file:" one would make Qt write the
    // buffer into a local file, a plain-http one send it in the clear.
    if (!cloudlinks::IsUsableLink(task->uri)) {
        LogHub::Log(QStringLiteral("Google uploader >> Refused upload address: %1").arg(LoggableUri(task->uri)), false);
        task->reply->Finish(VexaNetworkStatus(QVariant(0), QStringLiteral("The upload address is not https"),
                                              QNetworkReply::ProtocolUnknownError));
        return;
    }
    if (task->mode == kResumableUpload)
        ResumableUploadImpl(*task);
    else
        SimpleUploadImpl(*task);
}

// ---------------------------------------------------------------- simple

QNetworkRequest Uploader::MakeSimpleRequest(const UploadTask& task)
{
    QNetworkRequest request{QUrl(task.uri)};
    const QByteArray& data = task.data ? *task.data : QByteArray();
    request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
    // Lets the storage compare the body it received with this digest. The header takes the 16 raw
    // MD5 bytes in base64, not the hex form.
    request.setRawHeader("Content-MD5", QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64());
    const QByteArray contentType = ContentTypeOf(task.contentKind);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (task.isPublic) {
        // 31536000 seconds are 365 days.
        request.setRawHeader("Cache-Control", "public,max-age=31536000");
        request.setRawHeader("x-goog-acl", "public-read");
    }
    return request;
}

void Uploader::SimpleUploadImpl(UploadTask& task)
{
    LogHub::Log(QStringLiteral("SimpleUploadImpl thread is running: %1").arg(LoggableUri(task.uri)), false);
    // The request, with the MD5 of the whole buffer, is built once and reused by each attempt, so
    // the buffer must not change in between.
    const bool stored = SendSimpleUpload(task, MakeSimpleRequest(task));
    const char* outcome = stored ? "finished" : (m_cancelled.load() ? "cancelled" : "failed");
    LogHub::Log(QStringLiteral("SimpleUploadImpl thread: %1").arg(QLatin1String(outcome)), false);
}

bool Uploader::SendSimpleUpload(UploadTask& task, const QNetworkRequest& request)
{
    // Two separate counts: four lost connections and four other retryable failures still leave a
    // ninth try, and a failure of either kind then ends the loop.
    int failures = 0;
    int noConnection = 0;
    std::shared_ptr<VexaNetworkReply> last;
    VexaNetworkStatus lastStatus;
    for (;;) {
        // Checked at the top, so a cancel during a pause keeps the next request from being sent.
        if (m_cancelled.load())
            break;
        VexaNetworkManager manager(kRequestTimeoutMs);
        last = manager.Put(request, *task.data);
        lastStatus = last ? last->GetStatus() : VexaNetworkStatus();
        if (IsStored(lastStatus))
            break;
        if (lastStatus.IsOk()) {
            // A redirect or another success code: nothing says the object is
            // stored, and no retry will change the answer.
            lastStatus = NotStored(lastStatus, QStringLiteral("The storage answered %1 instead of storing the object")
                                                   .arg(lastStatus.HttpCode()));
            LogSimpleUploadFailure(lastStatus, &task, 1);
            break;
        }
        // A missing connection gets a short fixed pause and no Raven event, while other retryable
        // failures are reported and wait longer each time. It is asked before IsFinal, so a status
        // that satisfied both would be retried.
        if (lastStatus.IsNoConnection()) {
            ++noConnection;
            LogSimpleUploadFailure(lastStatus, &task, noConnection);
            Pause(kNoConnectionPauseMs, *task.reply, m_cancelled);
        } else if (lastStatus.IsFinal()) {
            LogSimpleUploadFailure(lastStatus, &task, 1);
            break;
        } else {
            ++failures;
            LogSimpleUploadFailure(lastStatus, &task, failures);
            SentryLogError(lastStatus, &task, failures);
            Pause(BackoffMs(failures), *task.reply, m_cancelled);
        }
        if (failures >= kMaxRetryableFailures || noConnection >= kMaxRetryableFailures)
            break;
    }
    // A cancelled upload says so, whatever its last try gave.
    if (m_cancelled.load())
        task.reply->Finish(CancelledStatus());
    else if (last)
        task.reply->Finish(lastStatus);
    // Read back from the reply, which holds the status that counted: an upload cancelled after a
    // successful try returns false.
    return task.reply->IsFinished() && IsStored(task.reply->GetStatus());
}

void Uploader::LogSimpleUploadFailure(const VexaNetworkStatus& status, const UploadTask* task, int attempt)
{
    QString line = QStringLiteral("Simple upload failed: ");
    if (status.IsFinal())
        line += QStringLiteral("Possible client error\n");
    else if (status.IsNoConnection())
        line += QStringLiteral("No connection error\n");
    else if (status.IsServerError())
        line += QStringLiteral("Possible server error\n");
    line += QStringLiteral("Attempt number: %1\n").arg(attempt);
    if (task) {
        line += QStringLiteral("Upload uri: %1\n").arg(LoggableUri(task->uri));
        if (task->data)
            line += QStringLiteral("Buffer size: %1\n").arg(task->data->size());
    }
    line += QStringLiteral("Http code: %1 \n").arg(status.HttpCode());
    line += QStringLiteral("Http string: %1 \n").arg(status.Reason());
    LogHub::Log(line, false);
}

void Uploader::SentryLogError(const VexaNetworkStatus& status, const UploadTask* task, int attempt)
{
    // The event carries the buffer's size, not its contents, and the address without its query.
    QJsonObject extra;
    if (const SharedUserInfo user = RegService::Instance().GetCurrentUser())
        extra.insert(QStringLiteral("UserAlias"), user->GetAliasOrUserName());
    if (task) {
        extra.insert(QStringLiteral("UploadUri"), LoggableUri(task->uri));
        if (task->data)
            extra.insert(QStringLiteral("BufferSize"), task->data->size());
    }
    extra.insert(QStringLiteral("ErrorCode"), status.HttpCode());
    extra.insert(QStringLiteral("ErrorString"), status.Reason());
    extra.insert(QStringLiteral("AttemptNumber"), attempt);

    QString message;
    if (task)
        message = task->mode == kResumableUpload ? QStringLiteral("Resumable upload: ") : QStringLiteral("Simple upload: ");
    if (status.IsFinal())
        message += QStringLiteral("Client error");
    else if (status.IsNoConnection())
        message += QStringLiteral("No connection error");
    else if (status.HttpCode() >= 500)
        message += QStringLiteral("Server error");
    Raven::SendEvent(2, Raven::Location(__FILE__, "googleCloudApi::Uploader::SentryLogError", __LINE__), message,
                     extra, QJsonObject());
}

// ---------------------------------------------------------------- resumable

void Uploader::ResumableUploadImpl(UploadTask& task)
{
    // Drives the chunk loop. st.nextStartByte is the next byte to send, or -1 when the service's
    // position is in doubt and must be asked for. The loop ends on a stored object, a cancel, an
    // unconfirmed end or too many failures.
    LogHub::Log(QStringLiteral("ResumableUploadImpl thread is running: %1").arg(LoggableUri(task.uri)), false);
    const qint64 total = task.data->size();
    ChunkState st;
    st.state = kChunkIncomplete;
    st.nextStartByte = 0;
    qint64 chunk = kChunkSize;
    int retryable = 0;
    int other = 0;
    // Counts a failed request, pausing before the next when it is worth a retry.
    auto countFailure = [&](const ChunkState& failed) {
        // Only failures worth a retry are reported and waited on; after the others the status
        // query follows at once. A chunk that succeeds resets neither count.
        if (failed.state == kChunkRetryable) {
            ++retryable;
            SentryLogError(failed.status, &task, retryable);
            Pause(BackoffMs(retryable), *task.reply, m_cancelled);
        } else {
            ++other;
        }
        LogHub::LogCString("uploadFileSync | Attempt to upload chunk failed. Trying one more time", false);
    };

    // Because of the <=, the sixth failure of one kind ends the loop.
    while (!m_cancelled.load() && retryable <= kMaxRetryableFailures && other <= kMaxRetryableFailures) {
        if (st.nextStartByte < 0) {
            LogHub::LogCString("ResumableUploadImpl thread | Warning: nextStartByte = -1", false);
            // If the query fails too, nextStartByte is still -1, so the next pass asks again
            // instead of sending from a guessed position.
            st = GetUploadProgress(task);
            if (st.nextStartByte < 0) {
                countFailure(st);
                continue;
            }
            if (st.state == kChunkComplete)
                break;
        }
        // Shortens the last chunk: 60000000 bytes go out as 26214400, 26214400 and 7571200. Once
        // the start has reached the total this gives 0, which leads into the branch below.
        if (st.nextStartByte + chunk > total)
            chunk = total - st.nextStartByte;
        if (chunk < 1) {
            // The service says it holds every byte without having answered
            // 200 or 201: ask once more, and only a stored object counts.
            if (!IsStored(st.status)) {
                const ChunkState confirmed = GetUploadProgress(task);
                if (confirmed.state == kChunkComplete) {
                    st = confirmed;
                    break;
                }
                st.status = NotStored(confirmed.status,
                                      QStringLiteral("The storage did not confirm the object after its last byte"));
                st.state = kChunkFinal;
                break;
            }
            st.state = kChunkComplete;
            st.nextStartByte = total;
            break;
        }
        if (m_cancelled.load())
            break;
        st = UploadChunk(task, st.nextStartByte, chunk);
        if (st.state == kChunkComplete)
            break;
        // The service may have kept part of a failed chunk, so the next pass asks for the position
        // before it sends again.
        if (st.nextStartByte < 0)
            countFailure(st);
    }

    // The state alone is not enough: the status must also show a stored object. A cancel that
    // arrives after that leaves the success standing.
    const bool complete = st.state == kChunkComplete && IsStored(st.status);
    if (m_cancelled.load() && !complete)
        st.status = CancelledStatus();
    else if (!complete)
        st.status = NotStored(st.status, QStringLiteral("The storage did not confirm the object"));
    task.reply->SetProgress(1.0f);
    // Changes nothing when GetUploadProgress found the object stored, because it has already
    // finished the reply.
    task.reply->Finish(st.status);
    const char* outcome = complete ? "finished" : (m_cancelled.load() ? "cancelled" : "failed");
    LogHub::Log(QStringLiteral("ResumableUploadImpl thread: %1").arg(QLatin1String(outcome)), false);
}

ChunkState Uploader::UploadChunk(UploadTask& task, qint64 start, qint64 size)
{
    const qint64 total = task.data->size();
    // The caller keeps size at 1 or more and start + size within the total, so the slice has
    // exactly the length that both headers state.
    const QByteArray body = task.data->mid(static_cast<int>(start), static_cast<int>(size));
    QNetworkRequest request{QUrl(task.uri)};
    request.setHeader(QNetworkRequest::ContentLengthHeader, size);
    // Both ends are inclusive: start 26214400 with size 26214400 of 60000000 gives "bytes
    // 26214400-52428799/60000000".
    request.setRawHeader("Content-Range",
                         QStringLiteral("bytes %1-%2/%3").arg(start).arg(start + size - 1).arg(total).toLatin1());

    ChunkState r;
    VexaNetworkManager manager(kRequestTimeoutMs);
    const std::shared_ptr<VexaNetworkReply> reply = manager.Put(request, body);
    r.status = reply ? reply->GetStatus() : VexaNetworkStatus();
    const int code = r.status.HttpCode();
    LogHub::Log(QStringLiteral("UploadChunk | HttpCode = %1").arg(code), false);

    // In the resumable protocol 308 says that more bytes are expected; plain HTTP uses the same
    // code for a permanent redirect.
    if (code == 308 && r.status.NetworkError() == 0) {
        qint64 last = -1;
        if (reply && ReadCommittedRange(*reply, &last)) {
            // The next start follows what the service kept, which can be less than was sent: after
            // bytes 0-26214399, a Range of "bytes=0-8388607" makes it 8388608.
            r.nextStartByte = last + 1;
            r.state = kChunkIncomplete;
            LogHub::Log(QStringLiteral("UploadChunk | Success: next chunk from %1; filesize = %2")
                            .arg(r.nextStartByte - 1)
                            .arg(total),
                        false);
            task.reply->SetProgress(Fraction(r.nextStartByte, total));
            return r;
        }
        LogHub::LogCString("UploadChunk | Warning: can't get header range. It may cause some problems.", false);
        // Without a readable Range the position is unknown, so the service is asked and its answer
        // stands in for this chunk's result.
        return GetUploadProgress(task);
    }
    if (IsStored(r.status)) {
        LogHub::Log(QStringLiteral("UploadChunk | Finished : uploadedId = %1").arg(ReadUploadedName(*reply)), false);
        r.state = kChunkComplete;
        r.nextStartByte = total;
        return r;
    }
    r.status = NotStored(r.status, QStringLiteral("The storage answered %1 to a chunk").arg(code));
    r.state = r.status.IsFinal() ? kChunkFinal : kChunkRetryable;
    r.nextStartByte = -1;
    return r;
}

ChunkState Uploader::GetUploadProgress(UploadTask& task)
{
    const qint64 total = task.data->size();
    QNetworkRequest request{QUrl(task.uri)};
    request.setHeader(QNetworkRequest::ContentLengthHeader, QByteArrayLiteral("0"));
    // An empty body with "*" in place of a range asks how much is committed without sending data.
    request.setRawHeader("Content-Range", QStringLiteral("bytes */%1").arg(total).toLatin1());

    ChunkState r;
    VexaNetworkManager manager(kRequestTimeoutMs);
    const std::shared_ptr<VexaNetworkReply> reply = manager.Put(request, QByteArray());
    r.status = reply ? reply->GetStatus() : VexaNetworkStatus();
    const int code = r.status.HttpCode();
    LogHub::Log(QStringLiteral("GetUploadProgress | HttpCode = %1").arg(code), false);

    if (code == 308 && r.status.NetworkError() == 0) {
        r.state = kChunkIncomplete;
        // A 308 without a readable Range counts as nothing committed, so sending starts over at 0.
        // The value -1 is kept for queries that failed.
        r.nextStartByte = 0;
        qint64 last = -1;
        if (reply && ReadCommittedRange(*reply, &last)) {
            r.nextStartByte = last + 1;
            task.reply->SetProgress(Fraction(r.nextStartByte, total));
        }
        return r;
    }
    if (IsStored(r.status)) {
        r.state = kChunkComplete;
        r.nextStartByte = total;
        LogHub::Log(QStringLiteral("getUploadedBytesCount | Finished : uploadedId = %1").arg(ReadUploadedName(*reply)),
                    false);
        task.reply->Finish(r.status);
        return r;
    }
    r.status = NotStored(r.status, QStringLiteral("The storage answered %1 to a status query").arg(code));
    r.state = r.status.IsFinal() ? kChunkFinal : kChunkRetryable;
    r.nextStartByte = -1;
    return r;
}

} // namespace googleCloudApi
