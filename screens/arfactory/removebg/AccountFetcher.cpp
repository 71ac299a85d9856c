/*
 * Asks the service for the account behind an API key and blocks until there is an outcome. Fetch
 * first checks the address, then lets RetryWithWaiting repeat RequestAccount, and finally turns
 * the last status and body into either account info or an error.
 */
#include "screens/arfactory/removebg/AccountFetcher.h"

#include "screens/arfactory/removebg/RemoveBGService.h"
#include "screens/arfactory/removebg/ServiceReplies.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Module/Cloud/Common/VexaNetworkReply.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>

namespace removeBG {
namespace {

// Makes one attempt. The body is written only when a reply object exists; otherwise a default
// status is returned and the body stays as the caller left it.
VexaNetworkStatus RequestAccount(const ServiceConfig& config, const QByteArray& key, QByteArray& body)
{
    QNetworkRequest request(ResourceUrl(config, QStringLiteral("account")));
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("X-API-Key", key);
    VexaNetworkManager manager(config.accountTimeoutMs);
    const std::shared_ptr<VexaNetworkReply> reply = manager.Get(request);
    if (!reply)
        return VexaNetworkStatus();
    body = reply->GetBody() ? *reply->GetBody() : QByteArray();
    return reply->GetStatus();
}

} // namespace

AccountFetcher::~AccountFetcher() = default;

AccountFetchResult AccountFetcher::Fetch(const QString& apiKey)
{
    AccountFetchResult result;
    const ServiceConfig config = ServiceConfig::Current();
    // Checked ahead of the retry loop, so an unusable address ends at once without a request. The
    // reason goes into both the status and the error.
    if (!ResourceUrl(config, QStringLiteral("account")).isValid()) {
        result.status = VexaNetworkStatus(QVariant(), InsecureAddressReason(), 0);
        result.error.code = 0;
        result.error.title = InsecureAddressReason();
        return result;
    }
    const QByteArray key = apiKey.toUtf8();
    QByteArray body;
    result.status = RetryWithWaiting(
        [&]() {
            // An attempt without a reply does not write the body, so text from an earlier attempt
            // would otherwise be taken for this one's.
            body.clear();
            return RequestAccount(config, key, body);
        },
        false, config.failuresBeforeWaiting);
    if (result.status.IsOk()) {
        // An answer that is not a JSON object is no account: zero credits
        // would read as a valid account without credit.
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        // A body of [] parses without an error but is an array, so it is refused too. The status
        // stays OK in this case, and only the error tells the caller that there is no account
        // info.
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            result.error.code = 0;
            result.error.title = QStringLiteral("The service's account reply is not readable");
            return result;
        }
        result.info = ParseAccountJson(body);
        return result;
    }
    result.error = ErrorOfFailedStatus(result.status, body);
    return result;
}

} // namespace removeBG
