/*
 * Puts a video player, a picture widget and a play bar together into one playback unit, with start
 * and end marks and quarter-turn rotation. Either Init method creates a player and hands it to
 * Build, which drops the previous set, makes new widgets and wires them up. Frames reach the
 * picture through a listener proxy, while the bindings tie the player to the bar. The timeline
 * holds the marked range, and the player gets a copy of it whenever a mark is set. Release tears
 * down the whole set; Reset lets go of the player but leaves the widgets standing.
 */
#include "screens/videoplayer/VideoGUI.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoFragment.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/player/MultipleVideoPlayer.h"
#include "video/player/VideoPlayer.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/videoplayer/QtVideoListenerProxy.h"
#include "widgets/videoplayer/VideoPlayBarBindings.h"
#include "widgets/videowidget/VideoWidget.h"

#include <algorithm>

namespace revidovuz {

VideoGUI::VideoGUI(QObject* parent)
    : QObject(parent)
{
}

VideoGUI::~VideoGUI()
{
    Release();
}

// Returns false before Build is reached when the list is empty or no player can be made, so an
// earlier player and its widgets stay as they were.
bool VideoGUI::InitWithFragments(const std::vector<vvideo::SharedVideoFragment>& fragments)
{
    if (fragments.empty())
        return false;
    vvideo::SharedMultipleVideoPlayer player = vvideo::CreateMultipleVideoPlayer(fragments);
    if (!player)
        return false;
    // The timeline counts frames across the whole sequence: fragments of 100 and 200 frames give a
    // total of 300.
    int64_t total = 0;
    for (const vvideo::SharedVideoFragment& fragment : fragments)
        total += fragment->GetFrameCount();
    const vvideo::VideoFragment& first = *fragments.front();
    // The first fragment alone supplies the video info and the converter the widget starts with.
    Build(player, total, FragmentsDuration(fragments), first.video ? first.video->GetInfo() : nullptr,
          first.converter);
    return true;
}

bool VideoGUI::InitWithVideo(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter)
{
    const vvideo::SharedVideoReader reader = video ? video->GetReader() : nullptr;
    vvideo::SharedSingleVideoPlayer player = reader ? vvideo::CreateSingleVideoPlayer(video) : nullptr;
    if (!player)
        return false;
    const int64_t frames = reader->GetFrameCount();
    // The total time here is the time of the last frame, index frames - 1, not a figure worked out
    // from the frame rate as for fragments. A video without frames gets 0.
    Build(player, frames, frames > 0 ? reader->GetFrameTime(frames - 1) : 0, video->GetInfo(), std::move(converter));
    return true;
}

// Sums the fragments' lengths in microseconds, each at its own frame rate. 300 frames at
// 30000/1001 last about 10.01 seconds and add about 10,010,000.
int64_t VideoGUI::FragmentsDuration(const std::vector<vvideo::SharedVideoFragment>& fragments)
{
    int64_t microseconds = 0;
    for (const vvideo::SharedVideoFragment& fragment : fragments) {
        const vvideo::SharedVideoInfo info = fragment && fragment->video ? fragment->video->GetInfo() : nullptr;
        // A zero numerator or denominator would mean a division by zero below, so such a fragment
        // adds no time, though its frames still count in the caller's total.
        if (!info || info->GetFrameRateNum() == 0 || info->GetFrameRateDen() == 0)
            continue;
        const double seconds =
            double(fragment->GetFrameCount()) / (double(info->GetFrameRateNum()) / double(info->GetFrameRateDen()));
        microseconds += int64_t(seconds * 1000000.0);
    }
    return microseconds;
}

void VideoGUI::Build(vvideo::SharedVideoPlayer player, int64_t totalFrames, int64_t totalTime,
                     vvideo::SharedVideoInfo info, vvideo::SharedVideoFrameConverter converter)
{
    // Deletes the former widgets too, so pointers obtained earlier from GetVideoWidget or
    // GetPlayBar must be fetched again after a successful Init.
    Release();
    m_playBar = new vexawidgets::PlayBar();
    m_widget = new vexawidgets::VideoWidget();
    m_proxy = vexawidgets::CreateQtVideoListenerProxy();
    // The proxy emits these on this thread, after the player's threads.
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringPlay, m_widget.data(),
            &vexawidgets::VideoWidget::OnNewFrameReady);
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringSeek, m_widget.data(),
            &vexawidgets::VideoWidget::OnNewFrameReady);
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalSwitchedToAnotherVideo, m_widget.data(),
            &vexawidgets::VideoWidget::OnVideoSwitched);

    m_totalFrames = totalFrames;
    player->AddListener(std::static_pointer_cast<vvideo::PlayerListener>(m_proxy));
    player->SetLooped(true);
    // The parameter is empty after this move; everything below has to go through m_player.
    m_player = std::move(player);

    // The range is inclusive and zero-based: 300 frames give 0 to 299, and an empty video gives 0
    // to 0 instead of a negative end.
    m_playBar->SetRange(0, int(std::max<int64_t>(0, m_totalFrames - 1)));
    m_playBar->GetPlayTime()->SetCurrentTime(0);
    vexawidgets::Timeline* timeline = m_playBar->GetTimeline();
    timeline->SetSingleStep(1);
    timeline->SetWheelStep(10);
    timeline->SetPageStep(30);
    timeline->ResetMarks();
    timeline->HideMarks();
    m_bindings = std::make_unique<vexawidgets::VideoPlayBarBindings>(m_player, m_playBar.data());
    // The whole sequence's length stays shown while the marks narrow what
    // plays.
    m_bindings->SetTotalTime(totalTime);

    m_widget->SetVideoInfo(std::move(info));
    m_widget->SetLutSource(std::move(converter));
    // Comes last, when the listener, the bindings and the widget's video info are all in place.
    m_player->Stop();
}

void VideoGUI::Release()
{
    // The bindings were built over both the player and the bar, so they go before either of them.
    m_bindings.reset();
    delete m_widget.data();
    delete m_playBar.data();
    // The listener can only be taken off while both pointers are still held, hence before the two
    // resets. After Reset the player is already gone and this is skipped.
    if (m_player && m_proxy)
        m_player->RemoveListener(std::static_pointer_cast<vvideo::PlayerListener>(m_proxy));
    m_player.reset();
    m_proxy.reset();
    m_totalFrames = 0;
}

// Detaches and drops the player while the widget, the bar and the proxy remain. From then on the
// mark setters and ClearSelection do nothing until another Init succeeds.
void VideoGUI::Reset()
{
    m_bindings.reset();
    m_totalFrames = 0;
    if (m_player && m_proxy)
        m_player->RemoveListener(std::static_pointer_cast<vvideo::PlayerListener>(m_proxy));
    m_player.reset();
    if (m_playBar)
        m_playBar->ShowPlayButton();
}

vexawidgets::VideoWidget* VideoGUI::GetVideoWidget() const
{
    return m_widget;
}

vexawidgets::PlayBar* VideoGUI::GetPlayBar() const
{
    return m_playBar;
}

int64_t VideoGUI::GetStartFrame() const
{
    return m_playBar ? m_playBar->GetTimeline()->StartMark() : 0;
}

int64_t VideoGUI::GetEndFrame() const
{
    return m_playBar ? m_playBar->GetTimeline()->EndMark() : 0;
}

// Needs a player: it is not checked here, so callers test for it first. Both ends are sent even if
// one mark moved, which keeps the player's range equal to the timeline's.
void VideoGUI::ApplyMarksToPlayer()
{
    m_player->SetStartFrame(GetStartFrame());
    m_player->SetEndFrame(GetEndFrame());
}

void VideoGUI::SetStartFrameToCurrent()
{
    if (!m_playBar || !m_player)
        return;
    vexawidgets::Timeline* timeline = m_playBar->GetTimeline();
    timeline->SetStartMark(timeline->Value());
    timeline->ShowMarks();
    ApplyMarksToPlayer();
}

void VideoGUI::SetEndFrameToCurrent()
{
    if (!m_playBar || !m_player)
        return;
    vexawidgets::Timeline* timeline = m_playBar->GetTimeline();
    timeline->SetEndMark(timeline->Value());
    timeline->ShowMarks();
    ApplyMarksToPlayer();
}

void VideoGUI::ClearSelection()
{
    if (!m_playBar || !m_player)
        return;
    m_playBar->GetTimeline()->ResetMarks();
    m_playBar->GetTimeline()->HideMarks();
    m_player->SetStartFrame(0);
    // The last frame is an index, so a total of 300 restores the range 0 to 299.
    m_player->SetEndFrame(std::max<int64_t>(0, m_totalFrames - 1));
}

int VideoGUI::GetRotation() const
{
    return m_widget ? m_widget->GetOrientation() : 0;
}

// Turns a quarter count into degrees; values outside 1 to 3 count as unrotated.
int VideoGUI::RotationDegrees(int quarter)
{
    switch (quarter) {
    case 1:
        return 90;
    case 2:
        return 180;
    case 3:
        return 270;
    default:
        return 0;
    }
}

int VideoGUI::GetRotationDegrees() const
{
    return RotationDegrees(GetRotation());
}

void VideoGUI::Rotate()
{
    if (!m_widget)
        return;
    const int current = m_widget->GetOrientation();
    // Steps down one quarter and wraps at zero: 0, 3, 2, 1, 0, which GetRotationDegrees reports as
    // 0, 270, 180, 90, 0. Zero is handled apart because (0 - 1) % 4 is -1 in C++.
    m_widget->SetOrientation(current == 0 ? 3 : (current - 1) % 4);
    m_widget->update();
}

} // namespace revidovuz
