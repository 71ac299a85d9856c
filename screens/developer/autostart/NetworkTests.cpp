#include "screens/developer/autostart/NetworkTests.h"

#include "screens/developer/autostart/AutoStartTimeScale.h"

#include <QAbstractButton>
#include <QRandomGenerator>

#include <atomic>

namespace {
std::atomic<int> g_toggleIntervalMs{5};
}

int INetworkTest::ToggleInterval()
{
    return g_toggleIntervalMs.load();
}

void INetworkTest::SetToggleInterval(int milliseconds)
{
    g_toggleIntervalMs.store(milliseconds);
}

INetworkTest::INetworkTest(QAbstractButton* networkButton)
    : m_networkButton(networkButton)
{
    m_restoreTimer.setSingleShot(true);
    connect(&m_toggleTimer, &QTimer::timeout, this, &INetworkTest::OnTimer);
    connect(&m_restoreTimer, &QTimer::timeout, this, &INetworkTest::OnStopTimer);
}

INetworkTest::~INetworkTest()
{
    // Going away clicks nothing.
    m_restoreOnStop = false;
    Stop();
}

void INetworkTest::StartTest(int repeat)
{
    m_stopped = false;
    m_repeat = repeat != 0;
    m_toggleTimer.start(autostart::ScaledMs(ToggleInterval()));
}

void INetworkTest::StopTest()
{
    m_stopped = true;
    m_toggleTimer.stop();
    if (m_restoreOnStop)
        m_restoreTimer.start(autostart::ScaledMs(kRestoreDelayMs));
}

void INetworkTest::OnTimer()
{
    if (m_stopped)
        return;
    ClickTestButton(m_networkButton);
    if (!m_repeat)
        m_toggleTimer.stop();
}

void INetworkTest::OnStopTimer()
{
    m_restoreTimer.stop();
    if (m_restoreOnStop && m_networkButton && !m_networkButton->isChecked())
        m_networkButton->click();
}

ClientTest::ClientTest(QAbstractButton* clientButton)
    : INetworkTest(clientButton)
{
    SetToggleInterval(1000 * QRandomGenerator::system()->bounded(1, 11));
}
