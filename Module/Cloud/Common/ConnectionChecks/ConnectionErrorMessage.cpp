#include "Module/Cloud/Common/ConnectionChecks/ProxyChecks.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"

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
        // The box translates the key itself, in the message context.
        operatorprompt::ShowMessage(QStringLiteral("#ProxyConnectionError"));
    }
    return answered;
}

} // namespace Proxy
