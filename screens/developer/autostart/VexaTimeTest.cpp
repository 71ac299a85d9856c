#include "screens/developer/autostart/VexaTimeTest.h"

#include "screens/developer/autostart/AutoStartTimeScale.h"
#include "screens/developer/autostart/IAutoTest.h"

VexaTimeTest::VexaTimeTest()
{
    m_runTimer.setSingleShot(true);
    m_pauseTimer.setSingleShot(true);
    connect(&m_runTimer, &QTimer::timeout, this, &VexaTimeTest::OnTimer);
    connect(&m_pauseTimer, &QTimer::timeout, this, &VexaTimeTest::OnTimerTimeout);
}

VexaTimeTest::~VexaTimeTest()
{
    m_stopped = true;
}

void VexaTimeTest::AddTest(std::shared_ptr<IAutoTest> test, int durationMs, int argument)
{
    if (test)
        m_entries.push_back({std::move(test), durationMs, argument});
}

void VexaTimeTest::Start()
{
    m_stopped = false;
    StartFirst();
}

void VexaTimeTest::StartFirst()
{
    if (m_entries.empty())
        return;
    const Entry& entry = m_entries.front();
    entry.test->Start(entry.argument);
    m_runTimer.start(autostart::ScaledMs(entry.durationMs));
}

void VexaTimeTest::OnTimer()
{
    if (m_stopped)
        return;
    m_runTimer.stop();
    m_pauseTimer.start(autostart::ScaledMs(kPauseMs));
}

void VexaTimeTest::OnTimerTimeout()
{
    if (m_stopped)
        return;
    m_pauseTimer.stop();
    if (m_entries.empty())
        return;
    const std::shared_ptr<IAutoTest> test = m_entries.front().test;
    m_entries.pop_front();
    test->Stop();
    StartFirst();
}
