/*
 * Keeps a failed request from carrying a success or redirect code: 200 to 399 become 0, while a
 * code such as 402 passes through with the service's own text.
 */
#include "screens/arfactory/removebg/ServiceReplies.h"

namespace removeBG {

RemoveBGError ErrorOfFailedStatus(const VexaNetworkStatus& status, const QByteArray& body)
{
    RemoveBGError error = ParseErrorJson(body, status.HttpCode());
    if (error.code >= 200 && error.code < 400) {
        error.code = 0;
        if (error.title.isEmpty())
            error.title = status.Reason().isEmpty() ? QStringLiteral("The service's reply is incomplete")
                                                    : status.Reason();
    }
    return error;
}

} // namespace removeBG
