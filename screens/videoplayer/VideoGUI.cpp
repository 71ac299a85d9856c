#include "screens/videoplayer/VideoGUI.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoFragment.h"
#include "video/player/MultipleVideoPlayer.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/playbar/PlayTime.h"
#include "widgets/playbar/Timeline.h"
#include "widgets/videoplayer/QtVideoListenerProxy.h"
#include "widgets/videoplayer/VideoPlayBarBindings.h"
#include "widgets/videowidget/VideoWidget.h"

#include <algorithm>

namespace revidovuz {

namespace {

int64_t FragmentMicroseconds(const vvideo::VideoFragment& fragment)
{
    const vvideo::SharedVideoInfo info = fragment.video ? fragment.video->GetInfo() : nullptr;
    if (!info || info->GetFrameRateNum() == 0 || info->GetFrameRateDen() == 0)
        return 0;
    const double seconds =
        double(fragment.GetFrameCount()) * info->GetFrameRateDen() / double(info->GetFrameRateNum());
    return int64_t(seconds * 1000000.0);
}

} // namespace

VideoGUI::VideoGUI(QObject* parent)
    : QObject(parent)
{
}

VideoGUI::~VideoGUI()
{
    Release();
}

bool VideoGUI::InitWithFragments(const std::vector<vvideo::SharedVideoFragment>& fragments)
{
    if (fragments.empty())
        return false;
    vvideo::SharedMultipleVideoPlayer player = vvideo::CreateMultipleVideoPlayer(fragments);
    if (!player)
        return false;
    Release();
    m_playBar = new vexawidgets::PlayBar();
    m_widget = new vexawidgets::VideoWidget();
    m_proxy = vexawidgets::CreateQtVideoListenerProxy();
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringPlay, m_widget.data(),
            &vexawidgets::VideoWidget::OnNewFrameReady, Qt::QueuedConnection);
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringSeek, m_widget.data(),
            &vexawidgets::VideoWidget::OnNewFrameReady, Qt::QueuedConnection);
    connect(m_proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalSwitchedToAnotherVideo, m_widget.data(),
            &vexawidgets::VideoWidget::OnVideoSwitched, Qt::QueuedConnection);

    m_totalFrames = 0;
    int64_t totalTime = 0;
    for (const vvideo::SharedVideoFragment& fragment : fragments) {
        m_totalFrames += fragment->GetFrameCount();
        totalTime += FragmentMicroseconds(*fragment);
    }
    player->AddListener(std::static_pointer_cast<vvideo::PlayerListener>(m_proxy));
    player->SetLooped(true);
    m_player = player;

    m_playBar->SetRange(0, int(std::max<int64_t>(0, m_totalFrames - 1)));
    m_playBar->GetPlayTime()->SetCurrentTime(0);
    m_playBar->GetPlayTime()->SetTotalTime(totalTime);
    vexawidgets::Timeline* timeline = m_playBar->GetTimeline();
    timeline->SetSingleStep(1);
    timeline->SetWheelStep(10);
    timeline->SetPageStep(30);
    timeline->ResetMarks();
    m_bindings = std::make_unique<vexawidgets::VideoPlayBarBindings>(m_player, m_playBar.data());

    const vvideo::VideoFragment& first = *fragments.front();
    m_widget->SetVideoInfo(first.video ? first.video->GetInfo() : nullptr);
    m_widget->SetLutSource(first.converter);
    m_player->Stop();
    return true;
}

void VideoGUI::Release()
{
    m_bindings.reset();
    delete m_widget.data();
    delete m_playBar.data();
    if (m_player && m_proxy)
        m_player->RemoveListener(std::static_pointer_cast<vvideo::PlayerListener>(m_proxy));
    m_player.reset();
    m_proxy.reset();
    m_totalFrames = 0;
}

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
    m_player->SetStartFrame(0);
    m_player->SetEndFrame(std::max<int64_t>(0, m_totalFrames - 1));
}

int VideoGUI::GetRotation() const
{
    return m_widget ? m_widget->GetOrientation() : 0;
}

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
    m_widget->SetOrientation(current == 0 ? 3 : (current - 1) % 4);
    m_widget->update();
}

} // namespace revidovuz
