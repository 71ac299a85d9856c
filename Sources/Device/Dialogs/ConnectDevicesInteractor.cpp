/*
 * Maps the two device switches to boolean entries in the shared user settings, asking for the
 * settings instance on each call instead of keeping a pointer to it.
 */
#include "Sources/Device/Dialogs/ConnectDevicesInteractor.h"

#include "Sources/Utils/UserSettings/UserSettings.h"

// Load and Save share these keys; renaming one orphans the value already stored under the old
// name.
ConnectDevicesInteractor::ConnectDevicesInteractor()
    : m_canonKey(QStringLiteral("EnableCanonSdk"))
    , m_turntableKey(QStringLiteral("EnablePhotomechanicsTurntable"))
{
}

ConnectDevicesFlags ConnectDevicesInteractor::Load() const
{
    ConnectDevicesFlags flags;
    if (UserSettings* settings = UserSettings::Instance()) {
        flags.canon = settings->GetBool(m_canonKey, false);
        flags.photomechanics = settings->GetBool(m_turntableKey, false);
    }
    return flags;
}

void ConnectDevicesInteractor::Save(bool canon, bool photomechanics) const
{
    if (UserSettings* settings = UserSettings::Instance()) {
        settings->SetValue(m_canonKey, canon);
        settings->SetValue(m_turntableKey, photomechanics);
    }
}
