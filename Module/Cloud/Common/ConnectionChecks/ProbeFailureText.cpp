#include "Module/Cloud/Common/ConnectionChecks/ProbeFailureText.h"

#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QUrl>

namespace NetworkCheck {

QString ProbeFailureText(const QString& url, const VexaNetworkStatus& status)
{
    const QString proxy = Proxy::ShownNameFor(QUrl(url));
    if (proxy.isEmpty())
        return TranslatorMessage::Tr(QStringLiteral("#ConnectionProblem"));
    // An answer with a status came from the far side of the proxy; without
    // one the access manager's code tells how the proxy stopped the check,
    // and a check that simply got nothing in time failed on its way
    // through the proxy all the same.
    Proxy::Failure failure = status.HttpCode() == 0 ? Proxy::FailureOfReply(status.NetworkError()) : Proxy::Failure::none;
    if (failure == Proxy::Failure::none)
        failure = Proxy::Failure::failed;
    return Proxy::FailureMessage(failure, proxy);
}

} // namespace NetworkCheck
