/*
 * Sends the mail in two dependent steps: a separate upload service stores the picture, and the
 * address it yields goes into a JSON body that is sent through the retry loop. A failure in either
 * step leaves its error in m_lastError. SendMail does not clear that on success, so read it only
 * after SendMail has returned false.
 */
#include "Module/Cloud/Common/MailService/MailService.h"

#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/RegService/RegService.h"

#include <nlohmann/json.hpp>

MailService::MailService() = default;

MailService::~MailService() = default;

orbqApi::OrbError MailService::GetLastError() const
{
    return m_lastError;
}

void MailService::HandleErrorReply(const QByteArray& body, const VexaNetworkStatus& status)
{
    m_lastError = cloud::MakeLastError(body, status);
}

QByteArray MailService::MakeMailBody(const QString& imageUri, const QString& sendTo)
{
    using nlohmann::json;
    const json document{{"data", json{{"attributes", json{{"imageUri", imageUri.toUtf8().toStdString()},
                                                          {"sendTo", sendTo.toUtf8().toStdString()}}},
                                      {"type", "completed_model"}}}};
    // Replacing invalid UTF-8 keeps dump from throwing on it; the indent of -1 puts everything on
    // one line.
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

QString MailService::UploadImage(const QImage* image)
{
    UploadService upload;
    upload.SetUserInfo(RegService::Instance().GetCurrentUser());
    // A missing picture is not refused here: the upload reports what the
    // cloud makes of it.
    if (!upload.UploadPreview(image ? *image : QImage())) {
        // The upload service ends with this method, so its error is taken over here.
        m_lastError = upload.GetLastError();
        return QString();
    }
    const QStringList urls = upload.GetDownloadUrls(upload.GetModelId());
    if (urls.isEmpty() || urls.first().isEmpty()) {
        m_lastError = upload.GetLastError();
        return QString();
    }
    return urls.first();
}

bool MailService::SendMail(const QImage* image, const QString& token, const QString& sendTo)
{
    const QString address = UploadImage(image);
    if (address.isEmpty())
        return false;
    const QByteArray body = MakeMailBody(address, sendTo);
    QByteArray reply;
    const VexaNetworkStatus status = RetryWithWaiting(
        [&] {
            // Each attempt starts with an empty reply, so the error below is read from the last
            // attempt's body alone.
            reply.clear();
            return orbqApi::SendMail(body, token, QString(), reply);
        },
        false, 5);
    if (!status.IsOk())
        HandleErrorReply(reply, status);
    return status.IsOk();
}
