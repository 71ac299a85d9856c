#pragma once

#include "screens/developer/autostart/IAutoTest.h"

#include <QPointer>
#include <QTimer>

#include <array>

class QAbstractButton;

// Repeats 3D View video recordings: opens the 3D View unless it is open,
// records for 20 s, leaves the player and goes back.
class VideoRecordingTest : public IAutoTest
{
    Q_OBJECT
public:
    // Before each of the five steps.
    static constexpr std::array<int, 5> kStepDelaysMs{{5000, 2000, 20000, 20000, 2000}};

    VideoRecordingTest(QAbstractButton* view3d, QAbstractButton* startVideo, QAbstractButton* stopVideo,
                       QAbstractButton* backFromPlayer, QAbstractButton* back);
    ~VideoRecordingTest() override;

    void StartTest(int repeat) override;
    void StopTest() override;
    bool IsStopped() const { return m_stopped; }

private:
    void RunStep(int step);
    void Schedule(int step);
    void StopTimers();

    std::array<QTimer, 5> m_timers;
    QPointer<QAbstractButton> m_btn3dView;
    QPointer<QAbstractButton> m_btnStartVideo;
    QPointer<QAbstractButton> m_btnStopVideo;
    QPointer<QAbstractButton> m_btnBackFromVideoPlayer;
    QPointer<QAbstractButton> m_btnBack;
    bool m_repeat = false;
    bool m_stopped = true;
};
