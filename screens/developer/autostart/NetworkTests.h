#pragma once

#include "screens/developer/autostart/IAutoTest.h"

#include <QPointer>
#include <QTimer>

class QAbstractButton;

// Switches a multi-device network mode by clicking its button: once, or
// every toggle interval with repeat. Stopping leaves the station with its
// network mode on: 5000 ms later the button is clicked again when it is off.
class INetworkTest : public IAutoTest
{
    Q_OBJECT
public:
    static constexpr int kRestoreDelayMs = 5000;

    explicit INetworkTest(QAbstractButton* networkButton);
    ~INetworkTest() override;

    void StartTest(int repeat) override;
    void StopTest() override;
    bool IsStopped() const { return m_stopped; }
    bool IsToggling() const { return m_toggleTimer.isActive(); }
    bool IsRestorePending() const { return m_restoreTimer.isActive(); }

    // The process-wide toggle interval (ms); 5 at program start.
    static int ToggleInterval();
    static void SetToggleInterval(int milliseconds);

private slots:
    void OnTimer();
    void OnStopTimer();

private:
    QTimer m_toggleTimer;
    QTimer m_restoreTimer;
    QPointer<QAbstractButton> m_networkButton;
    bool m_repeat = false;
    bool m_stopped = true;
    bool m_restoreOnStop = true;
};

// The client's button ("btnStartClient"). Making one draws a new toggle
// interval: a whole number of seconds from 1 to 10.
class ClientTest : public INetworkTest
{
    Q_OBJECT
public:
    explicit ClientTest(QAbstractButton* clientButton);
};

// The server's button ("btnStartServer").
class ServerTest : public INetworkTest
{
    Q_OBJECT
public:
    using INetworkTest::INetworkTest;
};
