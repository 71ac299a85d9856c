#include "screens/developer/autostart/MultiFusionTest.h"

#include "screens/developer/autostart/AutoStartTimeScale.h"

#include <QAbstractButton>

MultiFusionTest::MultiFusionTest(QAbstractButton* startServer, QAbstractButton* fusion, QAbstractButton* startScan,
                                 QAbstractButton* back)
    : m_btnStartServer(startServer)
    , m_btnFusion(fusion)
    , m_btnStartMF(startScan)
    , m_btnBackSM(back)
{
    for (QTimer* timer : {&m_startTimer, &m_openModeTimer, &m_scanTimer, &m_backTimer})
        timer->setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &MultiFusionTest::OnStart);
    connect(&m_openModeTimer, &QTimer::timeout, this, &MultiFusionTest::OnOpenMode);
    connect(&m_scanTimer, &QTimer::timeout, this, &MultiFusionTest::OnStartScan);
    connect(&m_backTimer, &QTimer::timeout, this, &MultiFusionTest::OnBack);
}

MultiFusionTest::~MultiFusionTest()
{
    Stop();
}

void MultiFusionTest::Begin(int repeat, int scanDuration)
{
    m_repeat = repeat != 0;
    m_stopped = false;
    m_scanDuration = scanDuration;
    m_startTimer.start(autostart::ScaledMs(kFirstStepMs));
}

void MultiFusionTest::StartTest(int repeat)
{
    Begin(repeat, kScanDurationMs);
}

void MultiFusionTest::StartShort(int repeat)
{
    RegisterObserver();
    Begin(repeat, kShortScanDurationMs);
}

void MultiFusionTest::StopTest()
{
    m_stopped = true;
    for (QTimer* timer : {&m_startTimer, &m_openModeTimer, &m_scanTimer, &m_backTimer})
        timer->stop();
}

void MultiFusionTest::OnStart()
{
    if (m_stopped)
        return;
    m_startTimer.stop();
    if (IsTestButtonChecked(m_btnStartServer)) {
        OnOpenMode();
        return;
    }
    ClickTestButton(m_btnStartServer);
    m_openModeTimer.start(autostart::ScaledMs(kOpenModeMs));
}

void MultiFusionTest::OnOpenMode()
{
    if (m_stopped)
        return;
    m_openModeTimer.stop();
    ClickTestButton(m_btnFusion);
    m_scanTimer.start(autostart::ScaledMs(kBeforeScanMs));
}

void MultiFusionTest::OnStartScan()
{
    if (m_stopped)
        return;
    m_scanTimer.stop();
    ClickTestButton(m_btnStartMF);
    if (m_repeat)
        m_backTimer.start(autostart::ScaledMs(m_scanDuration));
}

void MultiFusionTest::OnBack()
{
    if (m_stopped)
        return;
    m_backTimer.stop();
    ClickTestButton(m_btnBackSM);
    m_scanTimer.start(autostart::ScaledMs(kBetweenScansMs));
}
