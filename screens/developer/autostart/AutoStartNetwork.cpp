#include "screens/developer/autostart/AutoStartNetwork.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/developer/autostart/AutoStartTimeScale.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QAbstractButton>

namespace {
// A client station skips the sign-in once per run, not every time the
// screen comes back after a logout.
bool g_firstStart = true;
} // namespace

AutoStartNetwork::AutoStartNetwork(QAbstractButton* startButton)
    : m_startButton(startButton)
{
    const GeneralParams& general = Settings::General();
    if (general.Client && general.Server) {
        VexaMessageBox box(QStringLiteral("Warning"),
                           QStringLiteral("vexasettings.xml: Server and Client flags conflict"));
        ExecMessageBox(&box);
    }
    ConnectTimers();
    if (g_firstStart && general.MultiCameraMode && general.Client) {
        m_started = true;
        LogHub::LogCString("AutoStartNetwork | work offline scheduled", false);
        m_startTimer.start(autostart::ScaledMs(kStartDelayMs));
    }
    g_firstStart = false;
}

AutoStartNetwork::AutoStartNetwork(QAbstractButton* clientButton, QAbstractButton* serverButton)
    : m_clientButton(clientButton)
    , m_serverButton(serverButton)
{
    ConnectTimers();
    const GeneralParams& general = Settings::General();
    if (!general.MultiCameraMode)
        return;
    if (general.Server)
        m_serverMode = true;
    else if (general.Client)
        m_serverMode = false;
    else
        return;
    m_started = true;
    LogHub::LogCString(m_serverMode ? "AutoStartNetwork | server scheduled" : "AutoStartNetwork | client scheduled",
                       false);
    m_networkTimer.start(autostart::ScaledMs(kNetworkDelayMs));
}

AutoStartNetwork::~AutoStartNetwork()
{
    m_startTimer.stop();
    m_networkTimer.stop();
}

int AutoStartNetwork::PendingDelayMs() const
{
    if (m_startTimer.isActive())
        return m_startTimer.interval();
    if (m_networkTimer.isActive())
        return m_networkTimer.interval();
    return -1;
}

void AutoStartNetwork::ResetFirstStartForTests()
{
    g_firstStart = true;
}

void AutoStartNetwork::ConnectTimers()
{
    m_startTimer.setSingleShot(true);
    m_networkTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &AutoStartNetwork::OnStartApplication);
    connect(&m_networkTimer, &QTimer::timeout, this, &AutoStartNetwork::OnStartNetwork);
}

void AutoStartNetwork::OnStartApplication()
{
    m_startTimer.stop();
    // The screen may have gone in the meantime.
    if (m_startButton)
        m_startButton->click();
}

void AutoStartNetwork::OnStartNetwork()
{
    m_networkTimer.stop();
    QAbstractButton* button = m_serverMode ? m_serverButton.data() : m_clientButton.data();
    if (button && !button->isChecked())
        button->click();
}
