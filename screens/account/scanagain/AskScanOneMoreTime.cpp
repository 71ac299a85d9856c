#include "screens/account/scanagain/AskScanOneMoreTime.h"

#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <atomic>

namespace {
std::atomic<bool> g_signOutBeforeNextScan{false};
}

void AskScanOneMoreTime()
{
    if (!Settings::General().AutoRegistration || !RegService::Instance().GetCurrentUser())
        return;
    VexaMessageBoxYesNo box(QStringLiteral("#WantScanOneMoreTime"));
    if (!ExecMessageBoxAccepted(&box))
        g_signOutBeforeNextScan = true;
}

bool IsSignOutBeforeNextScan() { return g_signOutBeforeNextScan; }
void ClearSignOutBeforeNextScan() { g_signOutBeforeNextScan = false; }
