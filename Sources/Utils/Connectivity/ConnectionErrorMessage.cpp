#include "Sources/Utils/Connectivity/ProxyChecks.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/VexaMessageBox.h"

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
        VexaMessageBox box(TranslatorMessage::Tr(QStringLiteral("#ProxyConnectionError")), nullptr);
        ExecMessageBox(&box);
    }
    return answered;
}

} // namespace Proxy
