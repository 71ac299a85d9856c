#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QUrl>

namespace Proxy {

namespace {

const int kProbeTimeoutMs = 1000;
const int kProbeAttempts = 3;

} // namespace

bool ShowConnectionError()
{
    VexaNetworkStatus status;
    const bool answered = VexaNetworkManager::CheckSpecConnection(status, kProbeTimeoutMs, kProbeAttempts);
    if (!answered) {
        // The operator is told which proxy did not carry the check (its
        // host and port, never its user or password); without one that the
        // check went through, the box translates the plain key itself.
        const QString proxy = Proxy::ShownNameFor(QUrl(CloudEndpoints::Current().probeSite));
        operatorprompt::ShowMessage(proxy.isEmpty()
                                        ? QStringLiteral("#ProxyConnectionError")
                                        : TranslatorMessage::Tr(QStringLiteral("#ProxyConnectionErrorAt")).arg(proxy));
    }
    return answered;
}

} // namespace Proxy
