#pragma once

#include "screens/developer/autostart/IAutoTest.h"

#include <QPointer>
#include <QTimer>

class QAbstractButton;

// Repeats multi-device fusion scans: switches the server on unless it is,
// opens the multi-device fusion screen, then scans and goes back in turn.
class MultiFusionTest : public IAutoTest
{
    Q_OBJECT
public:
    static constexpr int kFirstStepMs = 6000;
    static constexpr int kOpenModeMs = 6000;
    static constexpr int kBeforeScanMs = 2000;
    static constexpr int kBetweenScansMs = 6000;
    static constexpr int kScanDurationMs = 300000;
    static constexpr int kShortScanDurationMs = 70000;

    MultiFusionTest(QAbstractButton* startServer, QAbstractButton* fusion, QAbstractButton* startScan,
                    QAbstractButton* back);
    ~MultiFusionTest() override;

    void StartTest(int repeat) override;
    void StopTest() override;
    // As Start, with the short scans.
    void StartShort(int repeat);
    int ScanDuration() const { return m_scanDuration; }
    bool IsStopped() const { return m_stopped; }

private slots:
    void OnStart();
    void OnOpenMode();
    void OnStartScan();
    void OnBack();

private:
    void Begin(int repeat, int scanDuration);

    QTimer m_startTimer;
    QTimer m_openModeTimer;
    QTimer m_scanTimer;
    QTimer m_backTimer;
    QPointer<QAbstractButton> m_btnStartServer;
    QPointer<QAbstractButton> m_btnFusion;
    QPointer<QAbstractButton> m_btnStartMF;
    QPointer<QAbstractButton> m_btnBackSM;
    int m_scanDuration = kScanDurationMs;
    bool m_repeat = false;
    bool m_stopped = true;
};
