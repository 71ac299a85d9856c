// Waiting for the cloud's post-processing and picking export links.
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Module/Cloud/Common/RetryDeadline.h"
#include "Module/Cloud/Common/UploadService/UploadDocuments.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Qt returns an empty object for each missing or mistyped step, so an empty or malformed body
// gives the callers empty strings and never an error.
QJsonObject Attributes(const QByteArray& body)
{
    return QJsonDocument::fromJson(cloud::UncompressReply(body))
        .object()
        .value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("attributes"))
        .toObject();
}

} // namespace

UploadService::FileStatus UploadService::ParseFileStatus(const QByteArray& body)
{
    static const std::pair<const char*, FileStatus> kStatuses[] = {
        {"pending", Pending},       {"uploaded", Uploaded}, {"processed", Processed},
        {"processing", Processing}, {"failed", Failed},
    };
    // The match is exact, including case. A body without a status, such as that of a failed
    // request, becomes Unknown, which does not end the polling.
    const QString text = Attributes(body).value(QStringLiteral("status")).toString();
    for (const auto& entry : kStatuses) {
        if (text == QLatin1String(entry.first))
            return entry.second;
    }
    LogHub::Log(QStringLiteral("Unknown status = ") + text, false);
    return Unknown;
}

QString UploadService::ParseFailureText(const QByteArray& body)
{
    return Attributes(body).value(QStringLiteral("error")).toString();
}

const char* UploadService::FileStatusLogText(FileStatus status)
{
    switch (status) {
    case Pending: return "Pending";
    case Processing: return "Processing";
    case Uploaded: return "Uploaded";
    case Processed: return "Processed";
    case Failed: return "Failed";
    case Canceled: return "Canceled";
    default: return "Unknown";
    }
}

// Needs the model id that InitUpload stored. It polls until the model is processed or failed, the
// user cancels or the attempts run out. With 4 attempts the progress goes 0.25, 0.5, 0.75, 1.0;
// with 0 or fewer there is still one poll, reported as 1.0.
UploadService::FileStatus UploadService::WaitForPostProcessing(int attempts, const QString& pendingText)
{
    SetStatusText(TranslatorStatus::Tr(QStringLiteral("#PostProcessingStatus")));
    const QString modelId = GetModelId();
    FileStatus status = Unknown;
    QByteArray body;
    VexaNetworkStatus network;
    for (int poll = 1;; ++poll) {
        // On the window's thread its events go on between polls, so a
        // Cancel given meanwhile is seen here and sends no further request.
        RetryDeadline::Pause(kPollPauseMs);
        if (m_cancelled)
            break;
        // A failed request does not stop the loop, so a short loss of connection costs one
        // attempt. The last network status is looked at only after the loop.
        network = RequestModelInfo(modelId, body);
        status = ParseFileStatus(body);
        LogHub::Log(QStringLiteral("Id: %1 Status: %2").arg(modelId, QLatin1String(FileStatusLogText(status))),
                    false);
        const float fraction = attempts > 0 ? static_cast<float>(poll) / static_cast<float>(attempts) : 1.0f;
        if (fraction >= 0.0f)
            Report(fraction, PostProcessing);
        if (m_cancelled || status == Processed || status == Failed || poll >= attempts)
            break;
    }
    // A cancel that comes after the cloud has given its final answer does not replace it: a
    // Processed model is still returned as Processed.
    if (m_cancelled && status != Processed && status != Failed)
        status = Canceled;
    Report(1.0f, PostProcessing);
    switch (status) {
    case Canceled:
        SetStatusText(TranslatorStatus::Tr(QStringLiteral("#UploadingCanceled")));
        break;
    case Pending:
        RecordLocalError(pendingText);
        break;
    case Failed: {
        // The cloud's own error text serves for both texts of the error, and it is empty if the
        // reply has none.
        const QString text = ParseFailureText(body);
        SetLastError(orbqApi::OrbError(text, text, network.HttpCode()));
        break;
    }
    case Processed:
        break;
    default:
        // Reached with Uploaded, Processing or Unknown after the last poll. If that request itself
        // succeeded, the cloud simply did not finish in time or sent an unfamiliar status, so the
        // reply is logged; otherwise the network error is reported.
        if (network.IsOk()) {
            RecordLocalError(QStringLiteral("Post-processing failed"));
            LogHub::LogCString("Reply data:", false);
            LogHub::Log(QString::fromUtf8(cloud::UncompressReply(body)), false);
        } else {
            HandleErrorReply(body, network);
        }
        break;
    }
    return status;
}

// An empty result covers both a failed request and a reply without a matching archive.
QString UploadService::FindExportUrl(const QString& modelId, int format)
{
    QByteArray reply;
    if (!RequestDownloadLinks(modelId, reply))
        return QString();
    return PickExportUrl(reply, format);
}

QString UploadService::PickExportUrl(const QByteArray& downloadReply, int format)
{
    const QString wanted = uploaddocs::ExportFormatText(format) + QStringLiteral(".zip");
    const QJsonArray urls = Attributes(downloadReply).value(QStringLiteral("urls")).toArray();
    for (const QJsonValue& value : urls) {
        const QString url = value.toString();
        // QUrl leaves the query out of the file name, so parameters after "?" cannot affect the
        // match.
        const QString fileName = QUrl(url).fileName(QUrl::FullyDecoded);
        const int dot = fileName.indexOf(QLatin1Char('.'));
        const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
        // The suffix starts at the first dot, so a name with more dots needs contains and not
        // equality: "a.b.stl.zip" gives "b.stl.zip", which still holds "stl.zip". The first match
        // in the cloud's order is returned.
        if (suffix.contains(wanted))
            return url;
    }
    return QString();
}
