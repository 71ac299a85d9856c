#pragma once

#include "widgets/videoplayer/QtVideoListenerProxy.h"

#include "video/engine/VideoShared.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace vexawidgets {

class PlayBar;

// Ties one play bar to one player: the buttons drive the player, the
// player's position drives the timeline and the time labels, dragging the
// timeline seeks (pausing playback while a handle is held), and moving a
// trim mark sets the player's playing range. Both must be non-null; the
// owner of the play bar destroys the bindings first. GUI thread only.
class VideoPlayBarBindings : public QObject
{
    Q_OBJECT
public:
    VideoPlayBarBindings(vvideo::SharedVideoPlayer player, PlayBar* playBar);
    // Unregisters the listener before it is released.
    ~VideoPlayBarBindings() override;

    // Shows this total time from now on in place of the time of the
    // player's range end; a negative value goes back to that.
    void SetTotalTime(int64_t microseconds);

private slots:
    void OnPlayClick();
    void OnPauseClick();
    void OnStopClick();
    void OnFrameChangedDuringPlay(vvideo::SharedVideoFrame frame);
    void OnStartedOver();
    void OnPlaybackHasFinished();
    void OnValueChangedByUser(int value);
    void OnGrabChanged(bool state);
    void OnMarkChangedByUser(int value);

private:
    void ShowStartTime();
    void ShowTime(int64_t microseconds);
    std::shared_ptr<vvideo::PlayerListener> ListenerHandle() const;

    vvideo::SharedVideoPlayer m_player;
    PlayBar* m_playBar = nullptr;
    std::shared_ptr<QtVideoListenerProxy> m_proxy;
    bool m_wasPlaying = false;
    int64_t m_totalTime = -1;
};

} // namespace vexawidgets
