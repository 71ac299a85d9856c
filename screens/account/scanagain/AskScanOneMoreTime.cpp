#include "screens/account/scanagain/AskScanOneMoreTime.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/logout/VexaLogout.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <atomic>

namespace {
std::atomic<bool> g_pendingLogout{true};
}

void AskScanOneMoreTime()
{
    if (!Settings::General().AutoRegistration || SignInGate::Instance().State() == 0)
        return;
    VexaMessageBoxYesNo box(QStringLiteral("#WantScanOneMoreTime"));
    g_pendingLogout = !ExecMessageBoxAccepted(&box);
}

bool EnsureSignedInForScan(QWidget* parent)
{
    if (!Settings::General().AutoRegistration)
        return true;
    if (g_pendingLogout)
        DoLogout(true);
    if (SignInGate::Instance().State() != 0)
        return true;
    SimpleSignIn dialog(parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    g_pendingLogout = false;
    return accepted;
}

void SetPendingLogout(bool pending) { g_pendingLogout = pending; }
bool IsSignOutBeforeNextScan() { return g_pendingLogout; }
void ClearSignOutBeforeNextScan() { g_pendingLogout = false; }
