#pragma once

#include "Sources/Device/Dialogs/ConnectDevicesFlags.h"

#include <QString>

// Reads and writes the two switches in the per-user settings. Without a
// settings store both read as off and nothing is written.
class ConnectDevicesInteractor
{
public:
    ConnectDevicesInteractor();
    virtual ~ConnectDevicesInteractor() = default;

    // A missing key reads as off.
    ConnectDevicesFlags Load() const;
    // Writes both keys; each write rewrites "usersettings.xml".
    void Save(bool canon, bool photomechanics) const;

private:
    const QString m_canonKey;
    const QString m_turntableKey;
};
