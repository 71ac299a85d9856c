/*
 * Translates play bar signals into player calls, and player events back into timeline positions
 * and time labels. User slots call the player directly, while player events come through the
 * listener proxy, which re-emits them as Qt signals. Both directions end in ShowTime, which writes
 * the current and the total time together. m_wasPlaying carries the playing state from the grab of
 * a handle to its release.
 */
#include "widgets/videoplayer/VideoPlayBarBindings.h"

#include "video/engine/IVideoPlayer.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"

#include <utility>

namespace vexawidgets {

VideoPlayBarBindings::VideoPlayBarBindings(vvideo::SharedVideoPlayer player, PlayBar* playBar)
    : m_player(std::move(player))
    , m_playBar(playBar)
    , m_proxy(CreateQtVideoListenerProxy())
{
    m_player->AddListener(ListenerHandle());

    connect(m_playBar, &PlayBar::SignalPlayClicked, this, &VideoPlayBarBindings::OnPlayClick);
    connect(m_playBar, &PlayBar::SignalPauseClicked, this, &VideoPlayBarBindings::OnPauseClick);
    connect(m_playBar, &PlayBar::SignalStopClicked, this, &VideoPlayBarBindings::OnStopClick);

    Timeline* timeline = m_playBar->GetTimeline();
    connect(timeline, &Timeline::SignalValueChangedByUser, this, &VideoPlayBarBindings::OnValueChangedByUser);
    // The position handle and both trim marks share one slot, so holding one of them pauses
    // playback in the same way.
    connect(timeline, &Timeline::SignalGrabChanged, this, &VideoPlayBarBindings::OnGrabChanged);
    connect(timeline, &Timeline::SignalStartMarkGrabChanged, this, &VideoPlayBarBindings::OnGrabChanged);
    connect(timeline, &Timeline::SignalEndMarkGrabChanged, this, &VideoPlayBarBindings::OnGrabChanged);
    connect(timeline, &Timeline::SignalStartMarkChangedByUser, this, &VideoPlayBarBindings::OnMarkChangedByUser);
    connect(timeline, &Timeline::SignalEndMarkChangedByUser, this, &VideoPlayBarBindings::OnMarkChangedByUser);

    // The player calls the proxy on its own threads; the proxy emits these
    // on its (this) thread.
    connect(m_proxy.get(), &QtVideoListenerProxy::SignalFrameChangedDuringPlay, this,
            &VideoPlayBarBindings::OnFrameChangedDuringPlay);
    connect(m_proxy.get(), &QtVideoListenerProxy::SignalStartedOver, this, &VideoPlayBarBindings::OnStartedOver);
    connect(m_proxy.get(), &QtVideoListenerProxy::SignalPlaybackHasFinished, this,
            &VideoPlayBarBindings::OnPlaybackHasFinished);

    ShowTime(0);
}

VideoPlayBarBindings::~VideoPlayBarBindings()
{
    // This has to come before the reset: the handle is made from m_proxy, and an empty one would
    // not match the listener that was added.
    m_player->RemoveListener(ListenerHandle());
    m_proxy.reset();
    m_player.reset();
}

std::shared_ptr<vvideo::PlayerListener> VideoPlayBarBindings::ListenerHandle() const
{
    return std::static_pointer_cast<vvideo::PlayerListener>(m_proxy);
}

void VideoPlayBarBindings::ShowStartTime()
{
    ShowTime(m_player->GetStartTime());
}

void VideoPlayBarBindings::ShowTime(int64_t microseconds)
{
    PlayTime* playTime = m_playBar->GetPlayTime();
    playTime->SetCurrentTime(microseconds);
    // Zero counts as a set total; only a negative value, such as the initial -1, falls back to the
    // end time of the player's range.
    playTime->SetTotalTime(m_totalTime >= 0 ? m_totalTime : m_player->GetEndTime());
}

void VideoPlayBarBindings::SetTotalTime(int64_t microseconds)
{
    m_totalTime = microseconds;
    // The label changes at once, and the stored value lets later ShowTime calls repeat it.
    m_playBar->GetPlayTime()->SetTotalTime(microseconds >= 0 ? microseconds : m_player->GetEndTime());
}

void VideoPlayBarBindings::OnPlayClick()
{
    m_player->Play();
}

void VideoPlayBarBindings::OnPauseClick()
{
    m_player->Pause();
}

void VideoPlayBarBindings::OnStopClick()
{
    m_player->Stop();
    m_playBar->GetTimeline()->SetValue(int(m_player->GetStartFrame()));
    ShowTime(0);
}

void VideoPlayBarBindings::OnFrameChangedDuringPlay(vvideo::SharedVideoFrame /*frame*/)
{
    // The position is read from the player when the slot runs, not taken from the frame that
    // raised the signal.
    m_playBar->GetTimeline()->SetValue(int(m_player->GetCurrentFrameIndex()));
    ShowTime(m_player->GetCurrentTime());
}

void VideoPlayBarBindings::OnStartedOver()
{
    m_playBar->GetTimeline()->SetValue(int(m_player->GetStartFrame()));
    ShowStartTime();
}

void VideoPlayBarBindings::OnPlaybackHasFinished()
{
    // Playback ended without a click on the bar, so the button has to be switched back here.
    m_playBar->ShowPlayButton();
    m_playBar->GetTimeline()->SetValue(int(m_player->GetStartFrame()));
    ShowStartTime();
}

void VideoPlayBarBindings::OnValueChangedByUser(int value)
{
    // The label shows the time that Seek returns, not one worked out from the slider value.
    ShowTime(m_player->Seek(value));
}

void VideoPlayBarBindings::OnGrabChanged(bool state)
{
    // Playback pauses while the user holds a timeline handle.
    if (state) {
        m_wasPlaying = m_player->IsPlaying();
        if (m_wasPlaying)
            m_player->Pause();
    } else if (m_wasPlaying) {
        m_player->Play();
        // Cleared so that a further release without a new grab cannot start playback again.
        m_wasPlaying = false;
    }
}

void VideoPlayBarBindings::OnMarkChangedByUser(int /*value*/)
{
    const Timeline* timeline = m_playBar->GetTimeline();
    // The slot serves both marks and ignores its argument, so the whole range is sent even when
    // one mark moved. The labels come last because their times are read from the player's new
    // range.
    m_player->SetStartFrame(timeline->StartMark());
    m_player->SetEndFrame(timeline->EndMark());
    ShowStartTime();
}

} // namespace vexawidgets
