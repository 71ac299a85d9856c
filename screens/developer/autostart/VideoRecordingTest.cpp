#include "screens/developer/autostart/VideoRecordingTest.h"

#include "screens/developer/autostart/AutoStartTimeScale.h"

#include <QAbstractButton>

constexpr std::array<int, 5> VideoRecordingTest::kStepDelaysMs;

VideoRecordingTest::VideoRecordingTest(QAbstractButton* view3d, QAbstractButton* startVideo,
                                       QAbstractButton* stopVideo, QAbstractButton* backFromPlayer,
                                       QAbstractButton* back)
    : m_btn3dView(view3d)
    , m_btnStartVideo(startVideo)
    , m_btnStopVideo(stopVideo)
    , m_btnBackFromVideoPlayer(backFromPlayer)
    , m_btnBack(back)
{
    for (int step = 0; step < 5; ++step) {
        m_timers[step].setSingleShot(true);
        connect(&m_timers[step], &QTimer::timeout, this, [this, step] { RunStep(step); });
    }
}

VideoRecordingTest::~VideoRecordingTest()
{
    StopTimers();
}

void VideoRecordingTest::StartTest(int repeat)
{
    m_repeat = repeat != 0;
    m_stopped = false;
    Schedule(0);
}

void VideoRecordingTest::StopTest()
{
    m_stopped = true;
    StopTimers();
}

void VideoRecordingTest::StopTimers()
{
    for (QTimer& timer : m_timers)
        timer.stop();
}

void VideoRecordingTest::Schedule(int step)
{
    m_timers[step].start(autostart::ScaledMs(kStepDelaysMs[step]));
}

void VideoRecordingTest::RunStep(int step)
{
    if (m_stopped)
        return;
    m_timers[step].stop();
    switch (step) {
    case 0:
        if (IsTestButtonChecked(m_btn3dView)) {
            RunStep(1);
            return;
        }
        ClickTestButton(m_btn3dView);
        Schedule(1);
        break;
    case 1:
        ClickTestButton(m_btnStartVideo);
        Schedule(2);
        break;
    case 2:
        ClickTestButton(m_btnStopVideo);
        Schedule(3);
        break;
    case 3:
        ClickTestButton(m_btnBackFromVideoPlayer);
        Schedule(4);
        break;
    default:
        ClickTestButton(m_btnBack);
        if (m_repeat)
            Schedule(0);
        break;
    }
}
