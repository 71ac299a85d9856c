#pragma once

#include "formats/session/strategies/SessionScreens.h"

// The session strategies' view of the program's screens: the scan chooser
// (component 7) and the turntable chooser (component 8) read and set on the
// GUI thread, and the data-folder checks with their dialogs.
class SessionScreensImpl : public sessionstrategy::ISessionScreens
{
public:
    bool GetScanKind(int& kind) override;
    bool SetScanKind(int kind) override;
    void SetTurntableChoice(const QString& choice) override;
    bool EnsureFolder(sessionstrategy::SessionFolder folder) override;
    void ShowCantAccessPath(const QString& folder) override;
};

// Installs the screens for the session strategies (start-up).
void InstallSessionScreens();
