#pragma once

#include <QFrame>

class QPushButton;

namespace vexawidgets {

class PlayTime;
class Timeline;

// One row of playback controls: play (turning into pause while playing),
// stop, the timeline and the play time. It only presents and reports; the
// owner connects it to a player. Always 59 pixels tall.
class PlayBar : public QFrame
{
    Q_OBJECT
public:
    explicit PlayBar(QWidget* parent = nullptr);

    Timeline* GetTimeline() const { return m_timeline; }
    PlayTime* GetPlayTime() const { return m_playTime; }
    QPushButton* PlayButton() const { return m_play; }
    QPushButton* PauseButton() const { return m_pause; }
    QPushButton* StopButton() const { return m_stop; }

    // The timeline's range, with both marks moved to its ends (so a mark
    // set later never pairs with an end of the old range); the face stays.
    void SetRange(int minimum, int maximum);
    // Play visible, pause hidden; no signal.
    void ShowPlayButton();
    // Swaps the visibility of play and pause; no signal.
    void TogglePlayPause();

signals:
    void SignalPlayClicked();
    void SignalPauseClicked();
    void SignalStopClicked();

private slots:
    void OnPlayClick();
    void OnPauseClick();
    void OnStopClick();

private:
    Timeline* m_timeline = nullptr;
    PlayTime* m_playTime = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace vexawidgets
