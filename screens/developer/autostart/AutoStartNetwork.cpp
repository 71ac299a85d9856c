#include "screens/developer/autostart/AutoStartNetwork.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QAbstractButton>

AutoStartNetwork::AutoStartNetwork(QAbstractButton* clientButton, QAbstractButton* serverButton, QObject* parent)
    : QObject(parent)
{
    m_networkTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    connect(&m_networkTimer, &QTimer::timeout, this, &AutoStartNetwork::OnNetworkTimer);

    const GeneralParams& general = Settings::General();
    if (!general.MultiCameraMode)
        return;
    if (general.Server)
        m_target = serverButton;
    else if (general.Client)
        m_target = clientButton;
    if (!m_target)
        return;
    m_pending = true;
    LogHub::LogCString(general.Server ? "AutoStartNetwork | server pending" : "AutoStartNetwork | client pending",
                       false);
    m_networkTimer.start(kNetworkDelayMs);
}

AutoStartNetwork::AutoStartNetwork(QAbstractButton* clientButton, QObject* parent)
    : QObject(parent)
{
    m_networkTimer.setSingleShot(true);
    connect(&m_networkTimer, &QTimer::timeout, this, &AutoStartNetwork::OnNetworkTimer);

    static bool s_firstStart = true;
    const GeneralParams& general = Settings::General();
    if (!s_firstStart || !general.MultiCameraMode || general.Server || !general.Client || !clientButton)
        return;
    s_firstStart = false;
    m_target = clientButton;
    m_pending = true;
    LogHub::LogCString("AutoStartNetwork | client sign-in pending", false);
    m_networkTimer.start(kSignInDelayMs);
}

void AutoStartNetwork::OnNetworkTimer()
{
    // The button may have gone with its window in the meantime.
    if (!m_target || m_target->isChecked())
        return;
    m_target->click();
}
