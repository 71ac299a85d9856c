#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>

class IAutoTest;

// Runs a queue of self tests one after the other, each for its time, then
// 5000 ms more before it is stopped. Each entry runs once.
class VexaTimeTest : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPauseMs = 5000;

    struct Entry
    {
        std::shared_ptr<IAutoTest> test;
        int durationMs = 0;
        int argument = 0;
    };

    VexaTimeTest();
    ~VexaTimeTest() override;

    void AddTest(std::shared_ptr<IAutoTest> test, int durationMs, int argument);
    void Start();
    int PendingCount() const { return static_cast<int>(m_entries.size()); }
    bool IsIdle() const { return !m_runTimer.isActive() && !m_pauseTimer.isActive(); }

private slots:
    void OnTimer();
    void OnTimerTimeout();

private:
    void StartFirst();

    std::deque<Entry> m_entries;
    QTimer m_runTimer;
    QTimer m_pauseTimer;
    bool m_stopped = true;
};
