/*
 * Turns global frame indices into places in a list of fragments and steers one inner player
 * through them. Seek and SwitchToFragment work out a position with Locate, store it under
 * m_positionMutex and then command the inner player. Its callbacks return through ListenerHelper
 * on its own threads, where frame numbers are mapped back to global ones and the end of a fragment
 * leads to the next. A switch sets m_awaitedFragment, and until InnerSwitched clears it, incoming
 * frames are dropped.
 */
#include "video/player/MultipleVideoPlayer.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoFragment.h"
#include "video/engine/IVideoFrame.h"
#include "video/player/VideoPlayer.h"

#include <algorithm>
#include <utility>

namespace vvideo {

namespace {

// The fragment's length on the global time axis, from its frame rate.
int64_t NominalDuration(const VideoFragment& fragment)
{
    const SharedVideoInfo info = fragment.video ? fragment.video->GetInfo() : nullptr;
    // Without a usable rate the length is 0, so the next fragment begins at the same global time.
    if (!info || info->GetFrameRateNum() == 0 || info->GetFrameRateDen() == 0)
        return 0;
    const double rate = double(info->GetFrameRateNum()) / double(info->GetFrameRateDen());
    // 250 frames at 25/1 make 10000000 microseconds.
    return int64_t(double(fragment.GetFrameCount()) / rate * 1000000.0);
}

} // namespace

SharedMultipleVideoPlayer CreateMultipleVideoPlayer(std::vector<SharedVideoFragment> fragments,
                                                    std::shared_ptr<IPlaybackClock> clock)
{
    if (fragments.empty())
        return {};
    // The constructor dereferences the fragments without asking, so a bad one has to stop here.
    for (const SharedVideoFragment& fragment : fragments)
        if (!fragment || !fragment->IsValid())
            return {};
    return std::make_shared<MultipleVideoPlayer>(std::move(fragments), std::move(clock));
}

// As in the other forwards, the pointer is read once into a local, so the test and the call see
// the same value even when Detach runs in between.
void MultipleVideoPlayer::ListenerHelper::FrameChangedDuringPlay(SharedVideoFrame frame)
{
    if (MultipleVideoPlayer* player = m_player)
        player->FrameChangedDuringPlay(std::move(frame));
}

void MultipleVideoPlayer::ListenerHelper::FrameChangedDuringSeek(SharedVideoFrame frame)
{
    if (MultipleVideoPlayer* player = m_player)
        player->FrameChangedDuringSeek(std::move(frame));
}

void MultipleVideoPlayer::ListenerHelper::StartedOver()
{
    if (MultipleVideoPlayer* player = m_player)
        player->StartedOver();
}

void MultipleVideoPlayer::ListenerHelper::PlaybackHasFinished()
{
    if (MultipleVideoPlayer* player = m_player)
        player->PlaybackHasFinished();
}

void MultipleVideoPlayer::ListenerHelper::SwitchedToAnotherVideo(SharedVideoFragment fragment)
{
    if (MultipleVideoPlayer* player = m_player)
        player->InnerSwitched(fragment);
}

MultipleVideoPlayer::MultipleVideoPlayer(std::vector<SharedVideoFragment> fragments,
                                         std::shared_ptr<IPlaybackClock> clock)
    : m_fragments(std::move(fragments))
    , m_helper(std::make_shared<ListenerHelper>(this))
{
    // Running sums with a leading 0: fragments of 10 and 5 frames give frame starts 0, 10, 15. The
    // closing entry lets Locate read i + 1 for the last fragment.
    m_frameStarts.push_back(0);
    m_timeStarts.push_back(0);
    for (const SharedVideoFragment& fragment : m_fragments) {
        m_total += fragment->GetFrameCount();
        m_frameStarts.push_back(m_total);
        m_timeStarts.push_back(m_timeStarts.back() + NominalDuration(*fragment));
    }
    m_endIndex = m_total - 1;
    // Needs both tables complete.
    m_position = Locate(0);
    const SharedVideoFragment& first = m_fragments.front();
    if (!first->IsValid())
        return;
    // The factory's player is this class: the timeline switches it with its
    // first seek in one request (SwitchVideoAt).
    m_innerOwner = std::static_pointer_cast<VideoPlayer>(CreateSingleVideoPlayer(first->video, std::move(clock)));
    m_inner = m_innerOwner.get();
    if (!m_inner)
        return;
    m_inner->SetStartFrame(first->startFrame);
    m_inner->SetEndFrame(first->endFrame);
    // Looping belongs to the timeline, which relies on the inner player reporting the end of each
    // fragment to move on.
    m_inner->SetLooped(false);
    m_inner->AddListener(m_helper);
    // The first frame shown is the timeline's first, not the video's.
    m_inner->Seek(first->startFrame);
}

MultipleVideoPlayer::~MultipleVideoPlayer()
{
    m_helper->Detach();
    if (m_innerOwner) {
        m_innerOwner->Stop();
        m_innerOwner.reset();
    }
}

int64_t MultipleVideoPlayer::ClampIndex(int64_t globalIndex) const
{
    return globalIndex < 0 ? 0 : std::min(globalIndex, m_total - 1);
}

uint64_t MultipleVideoPlayer::CurrentFragment() const
{
    std::lock_guard<std::mutex> lock(m_positionMutex);
    return m_position.fragmentIndex;
}

// Finds the fragment whose range holds the index and counts back from its end. With frame starts
// 0, 10, 15 and a second fragment of video frames 100 to 104, index 12 gives 104 - (15 - 12) + 1 =
// 102. An index at or past the total is returned as not found.
MultipleVideoPlayer::PlayPosition MultipleVideoPlayer::Locate(int64_t globalIndex) const
{
    PlayPosition position;
    if (m_fragments.empty())
        return position;
    size_t i = 0;
    while (i < m_fragments.size() && m_frameStarts[i + 1] <= globalIndex)
        ++i;
    if (i == m_fragments.size())
        return position;
    const VideoFragment& fragment = *m_fragments[i];
    position.videoFrame = fragment.endFrame - (m_frameStarts[i + 1] - globalIndex) + 1;
    const SharedVideoReader reader = fragment.video ? fragment.video->GetReader() : nullptr;
    int64_t offset = 0;
    if (reader) {
        position.videoTime = reader->GetFrameTime(position.videoFrame);
        if (fragment.IsValid())
            offset = position.videoTime - reader->GetFrameTime(fragment.startFrame);
    }
    // The fragment's start comes from nominal rates, the offset within it from the reader's frame
    // times. Without a reader the offset stays 0.
    position.globalTime = m_timeStarts[i] + offset;
    position.globalIndex = globalIndex;
    position.fragmentIndex = i;
    position.found = true;
    return position;
}

bool MultipleVideoPlayer::Play()
{
    // m_playing records what the timeline is meant to do. It outlives pauses of the inner player,
    // so Seek and SwitchToFragment can tell whether to start it again.
    const bool previous = m_playing.exchange(true);
    return m_inner ? m_inner->Play() : previous;
}

bool MultipleVideoPlayer::Pause()
{
    const bool previous = m_playing.exchange(false);
    return m_inner ? m_inner->Pause() : previous;
}

int64_t MultipleVideoPlayer::Stop()
{
    // Cleared before the seek, which would otherwise start the inner player again.
    m_playing = false;
    if (m_inner)
        m_inner->Pause();
    return Seek(m_startIndex);
}

int64_t MultipleVideoPlayer::Seek(int64_t frameIndex)
{
    const PlayPosition target = Locate(ClampIndex(frameIndex));
    if (!target.found)
        return -1;
    bool otherFragment;
    {
        // Held just for the exchange of the position: the inner player's callbacks take this mutex
        // too, so it must not be held while that player is called.
        std::lock_guard<std::mutex> lock(m_positionMutex);
        otherFragment = target.fragmentIndex != m_position.fragmentIndex;
        m_position = target;
    }
    if (!otherFragment) {
        if (m_inner) {
            m_inner->Seek(target.videoFrame);
            // The inner player may have paused itself at its fragment's end.
            if (m_playing)
                m_inner->Play();
        }
    } else {
        SwitchToFragment(target.fragmentIndex, target.videoFrame);
    }
    return target.globalTime;
}

void MultipleVideoPlayer::SetStartFrame(int64_t frameIndex)
{
    m_startIndex = ClampIndex(frameIndex);
}

void MultipleVideoPlayer::SetEndFrame(int64_t frameIndex)
{
    m_endIndex = ClampIndex(frameIndex);
}

int64_t MultipleVideoPlayer::GetStartTime() const
{
    const PlayPosition position = Locate(m_startIndex);
    return position.found ? position.globalTime : 0;
}

int64_t MultipleVideoPlayer::GetEndTime() const
{
    const PlayPosition position = Locate(m_endIndex);
    return position.found ? position.globalTime : 0;
}

void MultipleVideoPlayer::AddListener(std::shared_ptr<PlayerListener> listener)
{
    m_listeners.Add(listener);
}

void MultipleVideoPlayer::RemoveListener(std::shared_ptr<PlayerListener> listener)
{
    m_listeners.Remove(listener);
}

SharedVideoFrame MultipleVideoPlayer::GetCurrentFrame() const
{
    return m_inner ? m_inner->GetCurrentFrame() : nullptr;
}

int64_t MultipleVideoPlayer::GetCurrentTime() const
{
    std::lock_guard<std::mutex> lock(m_positionMutex);
    return m_position.globalTime;
}

int64_t MultipleVideoPlayer::GetCurrentFrameIndex() const
{
    std::lock_guard<std::mutex> lock(m_positionMutex);
    return m_position.globalIndex;
}

bool MultipleVideoPlayer::SwitchToFragment(uint64_t fragmentIndex, int64_t videoFrame)
{
    PlayPosition target;
    if (fragmentIndex < m_fragments.size()) {
        const VideoFragment& fragment = *m_fragments[fragmentIndex];
        // videoFrame counts in the fragment's own video: frame 102 of a fragment that begins at
        // 100 and has global start 10 is global index 12.
        target = Locate(m_frameStarts[fragmentIndex] + videoFrame - fragment.startFrame);
    }
    // With no such place the timeline stops and goes back to its start frame instead of keeping a
    // half-made switch.
    if (!target.found) {
        m_playing = false;
        if (m_inner)
            m_inner->Pause();
        Seek(m_startIndex);
        return false;
    }
    // Taken from the located target, not from the argument: a frame past the fragment's end falls
    // into a later one, as 105 does for a fragment ending at 104.
    const SharedVideoFragment& current = m_fragments[target.fragmentIndex];
    {
        std::lock_guard<std::mutex> lock(m_positionMutex);
        m_position = target;
        // Set before the inner player hears of the switch, so its confirmation always finds the
        // mark it has to clear.
        m_awaitedFragment = current;
    }
    // The switch sets the inner player's range from the fragment and seeks
    // to the target with no earlier seek in the new video, whose frame
    // would have been shown first.
    if (m_inner)
        m_inner->SwitchVideoAt(current, target.videoFrame);
    m_listeners.Notify(&PlayerListener::SwitchedToAnotherVideo, current);
    // The inner player may have stopped at the end of the fragment just left.
    if (m_playing && m_inner)
        m_inner->Play();
    return true;
}

void MultipleVideoPlayer::InnerSwitched(const SharedVideoFragment& fragment)
{
    std::lock_guard<std::mutex> lock(m_positionMutex);
    // An earlier switch taken up late is not the one awaited.
    if (fragment == m_awaitedFragment)
        m_awaitedFragment.reset();
}

// Reads index and mark under one lock, so the answer belongs to the index returned with it.
bool MultipleVideoPlayer::PlayingFragment(uint64_t& fragmentIndex) const
{
    std::lock_guard<std::mutex> lock(m_positionMutex);
    fragmentIndex = m_position.fragmentIndex;
    return !m_awaitedFragment;
}

void MultipleVideoPlayer::FrameChangedDuringPlay(SharedVideoFrame frame)
{
    // Mapped by the position's fragment only once the inner player plays
    // it: a frame of the fragment left, counted in the new one, fell past
    // the end index and sent the timeline back to its start.
    uint64_t fragmentIndex = 0;
    if (!PlayingFragment(fragmentIndex))
        return;
    // The reverse of Locate: video frame 102 with global start 10 and first frame 100 gives 12.
    const int64_t globalIndex
        = frame->GetIndex() + m_frameStarts[fragmentIndex] - m_fragments[fragmentIndex]->startFrame;
    if (globalIndex >= m_endIndex) {
        // The end index is never shown: play goes on from the start.
        Seek(m_startIndex);
        return;
    }
    // Located outside the lock, as this asks the reader for frame times; the position is therefore
    // checked again before it is stored.
    const PlayPosition position = Locate(globalIndex);
    {
        std::lock_guard<std::mutex> lock(m_positionMutex);
        // Switched away while the frame was mapped: it is the fragment left.
        if (m_awaitedFragment || m_position.fragmentIndex != fragmentIndex)
            return;
        if (position.found)
            m_position = position;
    }
    // Sent after the lock is released, because a listener that asks for the current time or index
    // takes the same mutex, which is not recursive.
    m_listeners.Notify(&PlayerListener::FrameChangedDuringPlay, frame);
}

// Passes the frame on without touching the position, which Seek or SwitchToFragment has already
// stored.
void MultipleVideoPlayer::FrameChangedDuringSeek(SharedVideoFrame frame)
{
    uint64_t fragmentIndex = 0;
    if (PlayingFragment(fragmentIndex))
        m_listeners.Notify(&PlayerListener::FrameChangedDuringSeek, frame);
}

void MultipleVideoPlayer::NotifyStartedOver()
{
    m_listeners.ForEachLive([](PlayerListener& listener) { listener.StartedOver(); });
}

void MultipleVideoPlayer::StartedOver()
{
    NotifyStartedOver();
}

// Runs at the end of each fragment, not just of the timeline. Listeners hear of the finish only
// after the last fragment and without looping.
void MultipleVideoPlayer::PlaybackHasFinished()
{
    const uint64_t fragmentIndex = CurrentFragment();
    if (fragmentIndex + 1 < m_fragments.size()) {
        SwitchToFragment(fragmentIndex + 1, m_fragments[fragmentIndex + 1]->startFrame);
        return;
    }
    if (m_looped) {
        // m_playing is still set here, so the seek also gets the inner player going again.
        Seek(m_startIndex);
        NotifyStartedOver();
        return;
    }
    // Cleared first, so the seek back to the start stays paused and listeners told of the finish
    // find IsPlaying false.
    m_playing = false;
    if (m_inner)
        m_inner->Pause();
    Seek(m_startIndex);
    m_listeners.ForEachLive([](PlayerListener& listener) { listener.PlaybackHasFinished(); });
}

} // namespace vvideo
