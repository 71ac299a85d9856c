#include "Module/Cloud/Common/MultiPart/MultiPartUploaderPrivate.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartDumps.h"
#include "Module/Cloud/Common/MultiPart/PartLane.h"
#include "Module/Cloud/Common/MultiPart/SessionTickets.h"
#include "Module/Cloud/Common/MultiPart/UploadCookies.h"
#include "Module/Cloud/Common/TransferLinks.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator64>
#include <QThread>

#include <algorithm>

namespace multipart {
namespace internal {

namespace {

constexpr int kMaxRetries = 6;           // so a request is sent at most 7 times
// A proxy that has gone is waited for behind the waiting dialog only so
// long that the operator is told within a minute: the waits add up to 31
// delay units and at most 5 of jitter (36 s at the shipped 1 s unit),
// where the sixth would bring them to 63.
constexpr int kMaxRetriesThroughGoneProxy = 5;
constexpr int kTransferTimeoutMs = 60000; // without progress
// The create and completion requests, small and answered at once, are
// waited for as long as the cloud API's other requests are (20 s without
// progress): a proxy that keeps their tunnel open but stops answering is
// named within that, not after the parts' minute.
constexpr int kRequestTransferTimeoutMs = 20000;
constexpr int kIdlePollMs = 100;
// Lanes beyond this many would only add threads: more parts in flight
// share the lanes, each PUT on a connection of its own.
constexpr int kMaxLanes = 8;

qint64 Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool Retryable(const HttpResponse& reply)
{
    // A proxy that asks for credentials the settings do not hold, or will
    // not open the way to the cloud, answers every try the same until the
    // operator changes the settings: told at once, not after a minute of
    // tries behind the waiting dialog.
    if (reply.proxyFailure == Proxy::Failure::credentials || reply.proxyFailure == Proxy::Failure::refused)
        return false;
    return reply.statusCode != 404;
}

int MaxRetries(const HttpResponse& reply)
{
    return reply.proxyFailure == Proxy::Failure::gone ? kMaxRetriesThroughGoneProxy : kMaxRetries;
}

// For the log, which is read in English.
QString ProxyFailureWord(Proxy::Failure failure)
{
    switch (failure) {
    case Proxy::Failure::refused: return QStringLiteral("refused the connection");
    case Proxy::Failure::credentials: return QStringLiteral("asks for credentials the settings do not hold");
    case Proxy::Failure::gone: return QStringLiteral("unreachable or closed the connection");
    case Proxy::Failure::failed: return QStringLiteral("the connection through it failed");
    case Proxy::Failure::none: break;
    }
    return QString();
}

} // namespace

MultiPartUploaderPrivate::MultiPartUploaderPrivate()
    : m_cancelWatch(new QTimer(this))
{
    m_cancelWatch->setInterval(kIdlePollMs);
    connect(m_cancelWatch, &QTimer::timeout, this, [this]() {
        if (cancelRequested.load())
            EndCancelled();
    });
}

MultiPartUploaderPrivate::~MultiPartUploaderPrivate()
{
    StopLanes();
}

void MultiPartUploaderPrivate::OnCancelRequested()
{
    if (cancelRequested.load())
        EndCancelled();
}

QString MultiPartUploaderPrivate::CheckConfig(const UploadConfig& config)
{
    if (config.dataProviders.isEmpty())
        return QStringLiteral("At least one data provider must be specified");
    if (config.authToken.trimmed().isEmpty())
        return QStringLiteral("Authorization token is required");
    if (config.maxConcurrentChunks <= 0)
        return QStringLiteral("maxConcurrentChunks must be greater than zero");
    if (config.maxConcurrentCompletes <= 0)
        return QStringLiteral("maxConcurrentCompletes must be greater than zero");
    if (config.jsonBody.trimmed().isEmpty())
        return QStringLiteral("JSON body is required");
    // Both POSTs carry the login token: it goes to no host that could be
    // read on the way.
    if (!cloudlinks::IsUsableLink(CloudEndpoints::Current().multipartHost))
        return QStringLiteral("Multipart host is not a trusted address");
    return QString();
}

void MultiPartUploaderPrivate::StartUpload()
{
    if (!m_started) {
        m_started = true;
        // The create and completion requests go on a lane of their own, as
        // the parts do, not through an access manager: Qt 5's writes a POST's
        // head and body apart on a socket that keeps Nagle's algorithm, so
        // the body waited for the server's delayed acknowledgement, some
        // 40 ms a request. The lane keeps its connection from the create
        // request to the completion, and its TLS session is the parts' to
        // resume where they go to the same host.
        m_tickets = std::make_shared<SessionTickets>();
        m_apiLane = std::make_unique<PartLane>(kRequestTransferTimeoutMs, m_tickets);
        m_cookies = std::make_unique<UploadCookies>();
        m_cancelWatch->start();
    }
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    Log(QStringLiteral("Prepared %1 file(s) for upload").arg(config.dataProviders.size()));
    Log(QStringLiteral("Sending initial upload request"));
    const HttpRequest request = InitialRequest(config.jsonBody, Headers());
    if (config.verboseLogging)
        Log(RequestDump(request));
    Send(request, [this](HttpResponse reply) { OnInitialReply(reply); });
}

void MultiPartUploaderPrivate::OnInitialReply(const HttpResponse& reply)
{
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    if (config.verboseLogging)
        Log(ReplyDump(reply));
    if (!CheckInitialReply(reply))
        return;
    if (!reply.text || reply.text->isEmpty())
        return Fail(QStringLiteral("Initial POST failed: empty response body"));
    QString parseError;
    const bool parsed = ParseInitialReply(*reply.text, m_resourceId, m_instructions, parseError);
    if (created && !m_resourceId.isEmpty())
        created(m_resourceId);
    if (!parsed)
        return Fail(parseError);
    const int fileCount = config.dataProviders.size();
    if (m_instructions.size() != fileCount) {
        return Fail(QStringLiteral("Response file count mismatch: response has %1 file(s), expected %2")
                        .arg(m_instructions.size())
                        .arg(fileCount));
    }
    m_files.clear();
    m_unitsTotal = fileCount;
    for (int i = 0; i < fileCount; ++i) {
        FileState file;
        file.fileIndex = i;
        file.partCount = m_instructions[i].parts.size();
        for (int p = 0; p < file.partCount; ++p) {
            ChunkState chunk;
            chunk.partIndex = p;
            file.chunks.append(chunk);
        }
        m_unitsTotal += file.partCount;
        m_files.append(file);
    }
    for (int i = 0; i < fileCount; ++i) {
        if (m_files[i].partCount < 1)
            return Fail(QStringLiteral("Server returned no multipart instructions for file: %1").arg(i));
        Log(QStringLiteral("File %1/%2: %3 part(s)").arg(i + 1).arg(fileCount).arg(m_files[i].partCount));
    }
    // Checked before any part goes: a refused address ends the upload with
    // nothing sent anywhere.
    for (int i = 0; i < fileCount; ++i) {
        for (const PartInstruction& part : m_instructions[i].parts) {
            if (cloudlinks::IsUsableLink(part.signedUrl))
                continue;
            Log(QStringLiteral("Refused part address for file %1: %2")
                    .arg(i)
                    .arg(cloudlinks::LoggableLink(part.signedUrl)));
            return Fail(QStringLiteral("Server returned invalid upload address for file: %1").arg(i));
        }
    }
    PumpChunks();
}

bool MultiPartUploaderPrivate::CheckInitialReply(const HttpResponse& reply)
{
    if (cancelRequested.load()) {
        EndCancelled();
        return false;
    }
    if (reply.Succeeded())
        return true;
    if (Retryable(reply) && m_initialAttempts < MaxRetries(reply)) {
        QTimer::singleShot(RetryDelay(m_initialAttempts), this, &MultiPartUploaderPrivate::StartUpload);
        ++m_initialAttempts;
        Retried();
        Log(QStringLiteral("Trying request to initial upload. Current Attempt: %1").arg(m_initialAttempts));
        return false;
    }
    Fail(FailureText(QStringLiteral("Fail at initial post request\n"), reply, Retryable(reply)), reply);
    return false;
}

void MultiPartUploaderPrivate::PumpChunks()
{
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    const qint64 now = Now();
    bool startedAny = true;
    bool startedInLastPass = false;
    while (startedAny) {
        startedAny = false;
        if (m_chunksInFlight >= config.maxConcurrentChunks)
            return; // the next reply pumps again
        for (int i = 0; i < m_files.size() && m_chunksInFlight < config.maxConcurrentChunks; ++i) {
            FileState& file = m_files[i];
            auto chunk = std::find_if(file.chunks.begin(), file.chunks.end(), [now](const ChunkState& c) {
                return !c.inFlight && !c.done && c.nextAttempt < now;
            });
            if (chunk == file.chunks.end())
                continue;
            const PartInstruction& part = m_instructions[i].parts[chunk->partIndex];
            const QByteArray data = config.dataProviders[i]->GetData();
            if (part.startByte < 0 || part.endByte <= part.startByte || part.endByte > data.size())
                return Fail(QStringLiteral("Server returned invalid byte range for file: %1").arg(i));
            // A provider that keeps its bytes (the array is shared with it)
            // lends them: the part points into them and holds them while it
            // flies. Bytes made for this call alone are cut out, so that no
            // whole file stays for each part in flight.
            const int length = part.endByte - part.startByte;
            const bool lent = !data.isDetached();
            const QByteArray bytes = lent ? QByteArray::fromRawData(data.constData() + part.startByte, length)
                                          : data.mid(part.startByte, length);
            chunk->source = lent ? data : QByteArray();
            const HttpRequest request = PartRequest(part.signedUrl, bytes);
            ++m_chunksInFlight;
            if (config.verboseLogging)
                Log(PutDump(request.url, bytes));
            chunk->inFlight = true;
            const int partIndex = chunk->partIndex;
            const int partNumber = part.partNumber;
            SendPart(request, [this, partIndex, i, partNumber](HttpResponse reply) {
                OnChunkReply(partIndex, i, partNumber, reply);
            });
            startedAny = true;
        }
        startedInLastPass = startedAny;
    }
    if (!startedInLastPass)
        QTimer::singleShot(kIdlePollMs, this, &MultiPartUploaderPrivate::PumpChunks);
}

void MultiPartUploaderPrivate::OnChunkReply(int partIndex, int fileIndex, int partNumber, const HttpResponse& reply)
{
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    if (config.verboseLogging)
        Log(ReplyDump(reply));
    if (fileIndex < 0 || fileIndex >= m_files.size())
        return Fail(QStringLiteral("Internal error: invalid file index while processing chunk response"));
    --m_chunksInFlight;
    FileState& file = m_files[fileIndex];
    ChunkState& chunk = file.chunks[partIndex];
    chunk.source = QByteArray();
    if (reply.Succeeded()) {
        const QString etag = EtagOf(reply);
        if (etag.isEmpty()) {
            return Fail(QStringLiteral("PUT chunk succeeded for part %1 but response header Etag is missing")
                            .arg(partNumber));
        }
        chunk.inFlight = false;
        chunk.done = true;
        file.etags.append(PartETag{etag, partNumber});
        ++m_unitsDone;
        ReportProgress();
    } else {
        if (Retryable(reply))
            Log(QStringLiteral("Trying PUT chunk. Current Attempt: %1").arg(chunk.attempts + 1));
        if (Retryable(reply) && chunk.attempts < MaxRetries(reply)) {
            chunk.inFlight = false;
            chunk.done = false;
            chunk.nextAttempt = Now() + RetryDelay(chunk.attempts);
            ++chunk.attempts;
            Retried();
        } else {
            return Fail(FailureText(QStringLiteral("Fail at chunk PUT upload\n"), reply, Retryable(reply)), reply);
        }
    }
    if (m_unitsDone < m_unitsTotal - m_files.size())
        PumpChunks();
    else
        PumpCompletes();
}

void MultiPartUploaderPrivate::PumpCompletes()
{
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    const qint64 now = Now();
    while (m_completesInFlight < config.maxConcurrentCompletes) {
        auto file = std::find_if(m_files.begin(), m_files.end(), [now](const FileState& f) {
            return !f.completeInFlight && !f.completed && f.nextCompleteAttempt < now;
        });
        if (file == m_files.end()) {
            QTimer::singleShot(kIdlePollMs, this, &MultiPartUploaderPrivate::PumpCompletes);
            return;
        }
        QMap<int, QString> etags;
        for (const PartETag& etag : file->etags)
            etags.insert(etag.partNumber, etag.etag);
        const HttpRequest request = CompleteRequest(m_instructions[file->fileIndex], etags, Headers());
        if (config.verboseLogging)
            Log(RequestDump(request));
        ++m_completesInFlight;
        file->completeInFlight = true;
        const int fileIndex = file->fileIndex;
        Send(request, [this, fileIndex](HttpResponse reply) { OnCompleteReply(fileIndex, reply); });
    }
}

void MultiPartUploaderPrivate::OnCompleteReply(int fileIndex, const HttpResponse& reply)
{
    if (cancelRequested.load())
        return EndCancelled();
    if (m_finished)
        return;
    if (config.verboseLogging)
        Log(ReplyDump(reply));
    --m_completesInFlight;
    FileState& file = m_files[fileIndex];
    if (!reply.Succeeded()) {
        if (Retryable(reply))
            Log(QStringLiteral("Trying multipart complete request. Current Attempt: %1").arg(file.completeAttempts + 1));
        if (Retryable(reply) && file.completeAttempts < MaxRetries(reply)) {
            file.completeInFlight = false;
            file.completed = false;
            file.nextCompleteAttempt = Now() + RetryDelay(file.completeAttempts);
            ++file.completeAttempts;
            Retried();
        } else {
            return Fail(FailureText(QStringLiteral("Fail at multipart complete request\n"), reply, Retryable(reply)), reply);
        }
    } else {
        Log(QStringLiteral("Completed file %1/%2").arg(fileIndex + 1).arg(m_files.size()));
        ++m_filesCompleted;
        ++m_unitsDone;
        file.completeInFlight = false;
        file.completed = true;
        ReportProgress();
    }
    if (m_filesCompleted < m_files.size())
        PumpCompletes();
    else
        Succeed();
}

void MultiPartUploaderPrivate::Send(const HttpRequest& request, std::function<void(HttpResponse)> onReply)
{
    if (!m_apiLane)
        return; // the upload has ended
    HttpRequest sent = request;
    m_cookies->AddTo(sent);
    // A reply that arrives after the worker is gone, or after the upload
    // ended, is never looked at.
    QPointer<MultiPartUploaderPrivate> self(this);
    const QString url = request.url;
    const bool accepted = m_apiLane->Send(sent, this, [self, url, onReply](HttpResponse head, QByteArray bytes) {
        if (!self || !self->m_apiLane)
            return;
        self->m_cookies->TakeFrom(url, head);
        onReply(WithBody(std::move(head), std::move(bytes), self->replyFilter));
    });
    if (!accepted)
        AnswerRefused(request, std::move(onReply));
}

void MultiPartUploaderPrivate::SendPart(const HttpRequest& request, std::function<void(HttpResponse)> onReply)
{
    if (!m_apiLane)
        return; // the upload has ended
    if (m_lanes.empty()) {
        const int count = std::min(config.maxConcurrentChunks, kMaxLanes);
        // The lanes of one upload resume each other's TLS sessions.
        for (int k = 0; k < count; ++k)
            m_lanes.push_back(std::make_unique<PartLane>(kTransferTimeoutMs, m_tickets));
    }
    PartLane* lane = std::min_element(m_lanes.begin(), m_lanes.end(), [](const auto& a, const auto& b) {
                         return a->InFlight() < b->InFlight();
                     })->get();
    // A reply that arrives after the worker is gone is never looked at; the
    // lanes end before the worker does, so none is posted after that.
    QPointer<MultiPartUploaderPrivate> self(this);
    const bool sent = lane->Send(request, this, [self, lane, onReply](HttpResponse head, QByteArray bytes) {
        if (!self || self->m_lanes.empty())
            return;
        lane->Ended();
        onReply(WithBody(std::move(head), std::move(bytes), self->replyFilter));
    });
    if (!sent)
        AnswerRefused(request, std::move(onReply));
}

void MultiPartUploaderPrivate::AnswerRefused(const HttpRequest& request, std::function<void(HttpResponse)> onReply)
{
    HttpResponse invalid;
    invalid.networkError = 301; // QNetworkReply::ProtocolUnknownError
    invalid.errorString = QStringLiteral("Invalid URL: %1").arg(UrlWithoutQuery(request.url));
    QPointer<MultiPartUploaderPrivate> self(this);
    QTimer::singleShot(0, this, [self, onReply = std::move(onReply), invalid]() {
        if (self)
            onReply(invalid);
    });
}

void MultiPartUploaderPrivate::StopLanes()
{
    // All lanes are told first and then waited for, so that their aborts
    // run side by side.
    for (const auto& lane : m_lanes)
        lane->Stop();
    if (m_apiLane)
        m_apiLane->Stop();
    m_lanes.clear();
    m_apiLane.reset();
}

void MultiPartUploaderPrivate::EndCancelled()
{
    if (m_finished)
        return;
    m_finished = true;
    result.success = false;
    result.cancelled = true;
    // As for a failure: the resource the initial request created (empty
    // before it answered), which the caller removes.
    result.uploadId = m_resourceId;
    result.errorMessage.clear();
    Finish();
}

void MultiPartUploaderPrivate::Fail(const QString& text)
{
    if (m_finished)
        return;
    if (cancelRequested.load())
        return EndCancelled();
    m_finished = true;
    result.success = false;
    // The resource the initial request created (empty before it answered):
    // the caller removes what was stored of it.
    result.uploadId = m_resourceId;
    result.errorMessage = text;
    Finish();
}

void MultiPartUploaderPrivate::Fail(const QString& text, const HttpResponse& reply)
{
    if (!m_finished && !cancelRequested.load()) {
        result.proxyFailure = reply.proxyFailure;
        result.proxyName = reply.proxyName;
    }
    Fail(text);
}

void MultiPartUploaderPrivate::Succeed()
{
    if (m_finished)
        return;
    if (cancelRequested.load())
        return EndCancelled();
    m_finished = true;
    result.success = true;
    result.uploadId = m_resourceId;
    result.errorMessage.clear();
    Finish();
}

void MultiPartUploaderPrivate::Finish()
{
    // Requests still in flight are abandoned: the lanes' ending aborts
    // them, and the guards in Send and SendPart keep their replies unread.
    m_cancelWatch->stop();
    StopLanes();
    m_cookies.reset();
    if (ownerThread)
        moveToThread(ownerThread);
    emit UploadFinished();
}

void MultiPartUploaderPrivate::Log(const QString& line)
{
    if (log)
        log(line);
}

void MultiPartUploaderPrivate::ReportProgress()
{
    if (progress)
        progress(m_unitsDone, m_unitsTotal, m_unitsTotal < 1 ? 0.0 : double(m_unitsDone) / m_unitsTotal);
}

void MultiPartUploaderPrivate::Retried()
{
    if (retry)
        retry();
}

qint64 MultiPartUploaderPrivate::RetryDelay(int attempts) const
{
    const qint64 exponential = std::min<qint64>((qint64(1) << std::min(attempts, 16)) * retryDelayUnitMs,
                                                qint64(64) * retryDelayUnitMs);
    const quint32 x = static_cast<quint32>(QRandomGenerator64::global()->generate());
    const qint64 jitter = static_cast<qint64>((quint64(x) * quint64(retryDelayUnitMs)) >> 32);
    return exponential + jitter;
}

QString MultiPartUploaderPrivate::FailureText(const QString& head, const HttpResponse& reply,
                                              bool attemptsExpired) const
{
    QString text = head;
    text += QStringLiteral("HTTP Status Code: %1\n").arg(reply.statusCode);
    text += QStringLiteral("Qt Network Reply Error Code: %1\n").arg(reply.networkError);
    text += QStringLiteral("Qt Network Reply Error Message: %1\n").arg(WithoutUrlQueries(reply.errorString));
    if (reply.proxyFailure != Proxy::Failure::none)
        text += QStringLiteral("Stopped at the proxy %1 (%2)\n").arg(reply.proxyName, ProxyFailureWord(reply.proxyFailure));
    if (attemptsExpired)
        text += QStringLiteral("Number of attempts expired\n");
    return text;
}

QHash<QString, QString> MultiPartUploaderPrivate::Headers() const
{
    return StandardHeaders(config.authScheme, config.authToken, config.userAgent);
}

} // namespace internal
} // namespace multipart
