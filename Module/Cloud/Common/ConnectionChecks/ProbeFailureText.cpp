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
    // The status tells how the proxy stopped the check, by the rule every
    // reply's status follows; a check that got nothing in time, or an
    // answer from the far side, failed on its way through the proxy all
    // the same.
    const Proxy::Failure failure =
        status.ProxyFailure() != Proxy::Failure::none ? status.ProxyFailure() : Proxy::Failure::failed;
    return Proxy::FailureMessage(failure, proxy);
}

} // namespace NetworkCheck
