#include "video/player/VideoPlayer.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoFragment.h"
#include "video/player/FrameQueue.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vvideo {

namespace {

void SleepOneMillisecond()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

SharedSingleVideoPlayer CreateSingleVideoPlayer(SharedVideo video, std::shared_ptr<IPlaybackClock> clock)
{
    if (!video || !video->IsLoaded() || !video->GetReader())
        return {};
    if (!clock)
        clock = MakeSteadyPlaybackClock();
    return std::make_shared<VideoPlayer>(std::move(video), std::move(clock));
}

VideoPlayer::Binding VideoPlayer::Bind(const SharedVideo& video)
{
    Binding binding;
    binding.reader = video ? video->GetReader() : nullptr;
    if (binding.reader) {
        binding.frameCount = binding.reader->GetFrameCount();
        binding.firstTime = binding.reader->GetFrameTime(0);
        binding.lastTime = binding.reader->GetFrameTime(binding.frameCount - 1);
    }
    return binding;
}

VideoPlayer::VideoPlayer(SharedVideo video, std::shared_ptr<IPlaybackClock> clock)
    : m_clock(std::move(clock))
    , m_binding(Bind(video))
{
    m_endFrame = std::max<int64_t>(m_binding.frameCount - 1, 0);
    // The decode thread's first request: frame 0.
    m_decodeThread = std::thread([this] { DecodeLoop(); });
    m_playbackThread = std::thread([this] { PlaybackLoop(); });
}

VideoPlayer::~VideoPlayer()
{
    m_stop = true;
    if (m_decodeThread.joinable())
        m_decodeThread.join();
    if (m_playbackThread.joinable())
        m_playbackThread.join();
}

bool VideoPlayer::Play()
{
    return m_playing.exchange(true);
}

bool VideoPlayer::Pause()
{
    return m_playing.exchange(false);
}

int64_t VideoPlayer::Stop()
{
    m_playing = false;
    return Seek(m_startFrame);
}

const VideoPlayer::Binding& VideoPlayer::TargetBinding() const
{
    return m_pendingBinding ? *m_pendingBinding : m_binding;
}

int64_t VideoPlayer::ClampFrame(int64_t frame) const
{
    if (frame < 0)
        return 0;
    return std::max<int64_t>(std::min(frame, TargetBinding().frameCount - 1), 0);
}

int64_t VideoPlayer::PublishSeek(int64_t time, int64_t frame)
{
    std::lock_guard<std::mutex> lock(m_seekMutex);
    const int64_t generation = ++m_seekGeneration;
    m_seekRequest = SeekRequest{generation, time, frame};
    return generation;
}

VideoPlayer::SeekRequest VideoPlayer::ReadSeekRequest() const
{
    std::lock_guard<std::mutex> lock(m_seekMutex);
    return m_seekRequest;
}

int64_t VideoPlayer::Seek(int64_t frameIndex)
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    const int64_t target = ClampFrame(frameIndex);
    PublishSeek(-1, target);
    const Binding& binding = TargetBinding();
    return binding.reader ? binding.reader->GetFrameTime(target) : -1;
}

int64_t VideoPlayer::SeekToTime(int64_t microseconds)
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    const Binding& binding = TargetBinding();
    const int64_t target = microseconds < binding.firstTime ? binding.firstTime
                                                            : std::min(microseconds, binding.lastTime);
    return PublishSeek(target, -1);
}

void VideoPlayer::SetStartFrame(int64_t frameIndex)
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    m_startFrame = ClampFrame(frameIndex);
}

void VideoPlayer::SetEndFrame(int64_t frameIndex)
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    m_endFrame = ClampFrame(frameIndex);
}

int64_t VideoPlayer::GetStartTime() const
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    return m_binding.reader ? m_binding.reader->GetFrameTime(m_startFrame) : -1;
}

int64_t VideoPlayer::GetEndTime() const
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    return m_binding.reader ? m_binding.reader->GetFrameTime(m_endFrame) : -1;
}

void VideoPlayer::AddListener(std::shared_ptr<PlayerListener> listener)
{
    m_listeners.Add(listener);
}

void VideoPlayer::RemoveListener(std::shared_ptr<PlayerListener> listener)
{
    m_listeners.Remove(listener);
}

SharedVideoFrame VideoPlayer::GetCurrentFrame() const
{
    std::lock_guard<std::mutex> lock(m_frameMutex);
    return m_currentFrame;
}

void VideoPlayer::SwitchVideo(SharedVideoFragment fragment)
{
    SwitchVideoAt(std::move(fragment), 0);
}

void VideoPlayer::SwitchVideoAt(SharedVideoFragment fragment, int64_t frameIndex)
{
    // Marked under the switch lock, from which the decode thread reads each
    // seek request: a request it reads with no switch marked was made for
    // the video it holds. A switch already waiting keeps the playing state
    // of its own call.
    std::lock_guard<std::mutex> lock(m_switchMutex);
    if (!m_switchPending.exchange(true))
        m_resumeAfterSwitch = m_playing.load();
    m_playing = false;
    if (fragment && fragment->IsValid() && fragment->video->GetReader()) {
        m_pendingFragment = fragment;
        {
            std::lock_guard<std::mutex> readerLock(m_readerMutex);
            m_pendingBinding = std::make_shared<Binding>(Bind(fragment->video));
        }
        Seek(frameIndex);
        return;
    }
    // Refused. Unless an earlier switch still waits, the player goes on
    // with its video as it was.
    if (!m_pendingFragment) {
        m_switchPending = false;
        m_playing = m_resumeAfterSwitch.load();
    }
}

bool VideoPlayer::ReadRequestUnlessSwitching(SeekRequest& request) const
{
    // One hold of the switch lock for both: SwitchVideo marks its switch and
    // publishes its seek under it, so a request read apart from the mark
    // could be the new video's seek served with the old video's reader, and
    // the new video's first frame went out as the old video's.
    std::lock_guard<std::mutex> lock(m_switchMutex);
    if (m_switchPending)
        return false;
    request = ReadSeekRequest();
    return true;
}

bool VideoPlayer::ApplyPendingSwitch(SharedVideoReader& reader)
{
    SharedVideoFragment fragment;
    {
        std::lock_guard<std::mutex> lock(m_switchMutex);
        fragment = std::move(m_pendingFragment);
        m_pendingFragment.reset();
        if (!fragment)
            return false;
        std::lock_guard<std::mutex> readerLock(m_readerMutex);
        if (m_pendingBinding)
            m_binding = *m_pendingBinding;
        m_pendingBinding.reset();
        reader = m_binding.reader;
        m_startFrame = ClampFrame(fragment->startFrame);
        m_endFrame = ClampFrame(fragment->endFrame);
    }
    // Before the notification: from here on no frame decoded from the
    // previous video starts to be shown, even one the playback thread took
    // out before the switch. Not under the frame lock, which a listener may
    // hold while it waits for the switch to be taken up.
    ++m_videoGeneration;
    // Outside the switch lock, so a listener may switch again.
    m_listeners.Notify(&PlayerListener::SwitchedToAnotherVideo, fragment);
    std::lock_guard<std::mutex> lock(m_switchMutex);
    if (!m_pendingFragment) {
        if (m_resumeAfterSwitch)
            m_playing = true;
        m_switchPending = false;
    }
    return true;
}

void VideoPlayer::DecodeStep(FrameQueue& queue, IVideoReader& reader)
{
    if (!queue.IsFull() && reader.GetState() == ReaderState::Reading) {
        // A frame the queue refuses is lost.
        if (SharedVideoFrame frame = reader.ReadFrame())
            queue.Push(std::move(frame));
        return;
    }
    SleepOneMillisecond();
}

void VideoPlayer::DecodeLoop()
{
    SharedVideoReader reader;
    {
        std::lock_guard<std::mutex> lock(m_readerMutex);
        reader = m_binding.reader;
    }
    auto queue = std::make_shared<FrameQueue>(FrameQueue::kPlayerBudget);
    int64_t seen = -1;
    while (!m_stop) {
        if (ApplyPendingSwitch(reader)) {
            // The new reader has not been sought yet, whichever request the
            // last seek answered.
            seen = -1;
            continue;
        }
        // While a switch waits nothing is decoded from the old video, and
        // the latest request (the switch's own seek) is for the new one.
        SeekRequest request;
        if (!reader || !ReadRequestUnlessSwitching(request)) {
            SleepOneMillisecond();
            continue;
        }
        if (request.generation == seen) {
            DecodeStep(*queue, *reader);
            continue;
        }
        if (request.time >= 0)
            reader->SeekToTime(request.time);
        else if (request.frame >= 0)
            reader->SeekToFrame(std::min(request.frame, reader->GetFrameCount() - 1));
        queue = std::make_shared<FrameQueue>(FrameQueue::kPlayerBudget);
        DecodeStep(*queue, *reader);
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            m_currentQueue = queue;
            m_currentQueueSeek = request.generation;
            m_currentQueueVideo = m_videoGeneration;
            ++m_queueGeneration;
        }
        seen = request.generation;
    }
}

void VideoPlayer::PlaybackLoop()
{
    int64_t seenSeek = -1;
    int64_t seenQueue = 0;
    bool wasPlaying = false;
    std::shared_ptr<FrameQueue> taken;
    int64_t takenVideo = 0;
    int64_t base = 0;
    int64_t clockStart = m_clock->Now();
    while (!m_stop) {
        const int64_t seek = m_seekGeneration;
        if (seek != seenSeek) {
            // Frames of the queue before the seek are not played any more.
            taken.reset();
            seenSeek = seek;
            continue;
        }
        if (m_queueGeneration != seenQueue) {
            SharedVideoFrame first;
            {
                std::lock_guard<std::mutex> lock(m_frameMutex);
                seenQueue = m_queueGeneration;
                // A queue that a newer seek has overtaken is left alone: the
                // queue of that seek follows.
                const bool current = m_currentQueueSeek == m_seekGeneration;
                taken = current ? m_currentQueue : nullptr;
                takenVideo = m_currentQueueVideo;
                // Nor is the queue taken dropped for its own seek next pass.
                seenSeek = std::max(seenSeek, m_currentQueueSeek);
                if (taken)
                    first = taken->Pop();
            }
            if (first)
                ShowFrame(std::move(first), false, takenVideo);
            clockStart = m_clock->Now();
            base = m_currentTime;
            continue;
        }
        const bool playing = m_playing;
        if (playing != wasPlaying) {
            clockStart = m_clock->Now();
            base = m_currentTime;
            wasPlaying = playing;
            continue;
        }
        if (playing && taken && !m_switchPending) {
            const StepOutcome outcome = ShowNextIfDue(*taken, takenVideo, base, clockStart);
            if (outcome.handled) {
                if (outcome.done)
                    taken.reset();
                continue;
            }
        }
        m_clock->Idle();
    }
}

VideoPlayer::StepOutcome VideoPlayer::ShowNextIfDue(FrameQueue& queue, int64_t video, int64_t base,
                                                    int64_t clockStart)
{
    if (queue.IsEmpty()) {
        // The decoder is behind: wait, unless the range is through.
        if (m_currentIndex < m_endFrame)
            return {false, false};
        EndOfRange();
        return {true, true};
    }
    const int64_t index = queue.GetFrontIndex();
    if (index < 0 || index > m_endFrame) {
        EndOfRange();
        return {true, true};
    }
    if (index < m_startFrame) {
        Seek(m_startFrame);
        return {true, true};
    }
    const int64_t elapsed = (m_clock->Now() - clockStart) / 1000;
    if (base + elapsed < queue.GetFrontTime())
        return {false, false};
    SharedVideoFrame frame = queue.Pop();
    if (!frame)
        return {false, false};
    const bool last = frame->GetIndex() == m_endFrame;
    // A listener may seek or switch the video from the frame's notification
    // (a timeline starting over at its end does). The range this frame ended
    // is then gone, and finishing it would seek away from where that
    // listener sent the player.
    const int64_t seekBeforeShow = m_seekGeneration;
    // A frame of a video switched away from meanwhile is dropped with its
    // queue, and so is the range it would have ended.
    if (!ShowFrame(std::move(frame), true, video))
        return {true, true};
    if (last) {
        if (m_seekGeneration == seekBeforeShow)
            EndOfRange();
        return {true, true};
    }
    return {true, false};
}

bool VideoPlayer::ShowFrame(SharedVideoFrame frame, bool duringPlay, int64_t video)
{
    std::lock_guard<std::mutex> lock(m_frameMutex);
    if (video != m_videoGeneration)
        return false;
    m_currentFrame = frame;
    m_currentTime = frame->GetTime();
    m_currentIndex = frame->GetIndex();
    m_listeners.Notify(duringPlay ? &PlayerListener::FrameChangedDuringPlay : &PlayerListener::FrameChangedDuringSeek,
                       frame);
    return true;
}

void VideoPlayer::EndOfRange()
{
    if (m_switchPending)
        return;
    if (m_looped) {
        Seek(m_startFrame);
        m_listeners.ForEachLive([](PlayerListener& listener) { listener.StartedOver(); });
        return;
    }
    m_playing = false;
    Seek(m_startFrame);
    m_listeners.ForEachLive([](PlayerListener& listener) { listener.PlaybackHasFinished(); });
}

} // namespace vvideo
