/*
 * Builds the small videos the player tests run on and gives the tests control over the player's
 * threads. Video files are generated on demand, then opened through the engine, and a wrapper
 * around a loaded video counts seeks and can stall the thread that asks for the reader's state.
 * The manual clock does the same for callers of its time, and the listener turns notifications
 * into a list that Trace renders as text. Each helper guards its state with one mutex and one
 * condition variable, and its waits are bounded. Holds follow a fixed order: arm, wait until held,
 * act, release.
 */
#include "PlayerFixtures.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/SharedFixture.h"
#include "tests/support/ShellCommand.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace playertest {

namespace {

// Bounds every wait so that a fault fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

// The parameters form the file name, so each combination is encoded once and then reused: 25, 100,
// 64, 48 gives testsrc_25fps_100_64x48.mp4. A change to the encoding options below does not change
// the name, so files already made stay in use.
std::string GeneratedPath(int fps, int frames, int width, int height)
{
    const std::string folder = PLAYER_FIXTURE_DIR;
    QDir().mkpath(QString::fromStdString(folder));
    const std::string name = "testsrc_" + std::to_string(fps) + "fps_" + std::to_string(frames) + "_"
        + std::to_string(width) + "x" + std::to_string(height) + ".mp4";
    const std::string path = folder + "/" + name;
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        // The process id keeps test processes running side by side from writing the same scratch
        // file. The name still ends in .mp4 because ffmpeg picks the container from the extension.
        const std::string scratch = path + ".part" + std::to_string(getpid()) + ".mp4";
        bool made = false;
        // With -g 25 key frames are at most 25 frames apart, so seeks into the middle of a group,
        // such as to frame 97, have to decode forward from an earlier key frame.
        velmora_test::RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size="
                                 + std::to_string(width) + "x" + std::to_string(height)
                                 + ":rate=" + std::to_string(fps) + " -frames:v " + std::to_string(frames)
                                 + " -c:v libx264 -preset ultrafast -g 25 -x264-params log-level=error"
                                   " -pix_fmt yuv420p '"
                                 + scratch + "'",
                                 &made);
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, path, made));
    }
    return path;
}

} // namespace

// Each call loads a new video object, even when the file is already there. A failed load is
// recorded as a test failure but the video is still returned, since a fatal assertion cannot be
// used in a function that returns a value.
vvideo::SharedVideo LoadGenerated(int fps, int frames, int width, int height)
{
    vvideo::SharedVideo video = vvideo::CreateVideo();
    const auto stream = vstreams::OpenFileStream(GeneratedPath(fps, frames, width, height), vstreams::OpenMode::Read);
    EXPECT_TRUE(video->Load(nullptr, stream, 0, false));
    return video;
}

class SeekCountingVideo::Reader : public vvideo::IVideoReader
{
public:
    Reader(SeekCountingVideo& owner, vvideo::SharedVideoReader reader)
        : m_owner(owner)
        , m_reader(std::move(reader))
    {
    }

    vvideo::SharedVideoFrame ReadFrame() override { return m_reader->ReadFrame(); }
    int GetState() const override
    {
        // The hold comes before the state is read, so a released caller gets the state as it is
        // after the release, not the one from before the wait.
        m_owner.PassHold();
        return m_reader->GetState();
    }
    int64_t GetFrameCount() const override { return m_reader->GetFrameCount(); }
    int64_t GetFrameIndex(int64_t microseconds) const override { return m_reader->GetFrameIndex(microseconds); }
    int64_t GetFrameTime(int64_t index) const override { return m_reader->GetFrameTime(index); }
    bool SeekToStart() override { return Counted(m_reader->SeekToStart()); }
    bool SeekToFrame(int64_t index) override { return Counted(m_reader->SeekToFrame(index)); }
    bool SeekToTime(int64_t microseconds) override { return Counted(m_reader->SeekToTime(microseconds)); }
    bool SeekToSeconds(double seconds) override { return Counted(m_reader->SeekToSeconds(seconds)); }

private:
    // The real seek runs while the argument is evaluated, so it has returned by the time the count
    // goes up. Seeks that fail are counted too.
    bool Counted(bool sought)
    {
        m_owner.CountSeek();
        return sought;
    }

    // A plain reference, because the owner holds this reader and a shared pointer back would keep
    // both alive forever. The reader must therefore not be used after its video is gone.
    SeekCountingVideo& m_owner;
    const vvideo::SharedVideoReader m_reader;
};

SeekCountingVideo::SeekCountingVideo(vvideo::SharedVideo video)
    : m_video(std::move(video))
{
    // The reader is taken only here, so the video has to be loaded before it is wrapped; otherwise
    // GetReader gives null and IsLoaded stays false.
    if (vvideo::SharedVideoReader reader = m_video->GetReader())
        m_reader = std::make_shared<Reader>(*this, std::move(reader));
}

void SeekCountingVideo::AddListener(std::shared_ptr<vvideo::LoadingListener> listener)
{
    m_video->AddListener(std::move(listener));
}

void SeekCountingVideo::RemoveListener(std::shared_ptr<vvideo::LoadingListener> listener)
{
    m_video->RemoveListener(std::move(listener));
}

bool SeekCountingVideo::Load(std::shared_ptr<const vstreams::ITempFolder> keepAlive,
                             std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware)
{
    return m_video->Load(std::move(keepAlive), std::move(stream), decoderThreads, hardware);
}

void SeekCountingVideo::LoadAsync(std::shared_ptr<const vstreams::ITempFolder> keepAlive,
                                  std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware)
{
    m_video->LoadAsync(std::move(keepAlive), std::move(stream), decoderThreads, hardware);
}

bool SeekCountingVideo::IsLoaded() const
{
    return m_video->IsLoaded() && m_reader;
}

vvideo::SharedVideoInfo SeekCountingVideo::GetInfo() const
{
    return m_video->GetInfo();
}

vvideo::SharedVideoReader SeekCountingVideo::GetReader() const
{
    return m_reader;
}

void SeekCountingVideo::CountSeek()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seeks;
    }
    m_changed.notify_all();
}

int64_t SeekCountingVideo::Seeks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seeks;
}

// Read Seeks() before the action that causes the seek and pass that value: with 3 seen, the wait
// ends at 4. A seek made before this call begins is then not missed.
bool SeekCountingVideo::WaitForSeekAfter(int64_t seen)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool met = m_changed.wait_for(lock, kPatience, [&] { return m_seeks > seen; });
    EXPECT_TRUE(met) << "no seek after " << seen;
    return met;
}

void SeekCountingVideo::HoldDecoding()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdArmed = true;
}

bool SeekCountingVideo::WaitUntilDecodingHeld()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool met = m_changed.wait_for(lock, kPatience, [&] { return m_held; });
    EXPECT_TRUE(met) << "the decode thread did not look at the reader";
    return met;
}

// Clearing both flags also cancels a hold that no thread has reached yet.
void SeekCountingVideo::ReleaseDecoding()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdArmed = false;
        m_held = false;
    }
    m_changed.notify_all();
}

void SeekCountingVideo::PassHold()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_holdArmed)
        return;
    // Disarmed at once, so one arming stops one caller and later ones pass straight through.
    m_holdArmed = false;
    m_held = true;
    m_changed.notify_all();
    EXPECT_TRUE(m_changed.wait_for(lock, kPatience, [&] { return !m_held; })) << "the reader was never released";
    // Matters after a timeout: a flag left set would let the next WaitUntilDecodingHeld return
    // with nobody held.
    m_held = false;
}

int64_t ManualClock::Now()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_holdArmed) {
        m_holdArmed = false;
        m_held = true;
        m_changed.notify_all();
        EXPECT_TRUE(m_changed.wait_for(lock, kPatience, [&] { return !m_held; })) << "the clock was never released";
        m_held = false;
    }
    // Read after the hold, so a held caller gets the time ReleaseHeld moved on to: from
    // 1000000000, a release with 40 returns 1040000000.
    return m_now;
}

void ManualClock::HoldNextNow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdArmed = true;
}

bool ManualClock::WaitUntilHeld()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool met = m_changed.wait_for(lock, kPatience, [&] { return m_held; });
    EXPECT_TRUE(met) << "the playback thread did not look at the time";
    return met;
}

// Call it after WaitUntilHeld. Unlike ReleaseDecoding it leaves an armed hold in place, so an
// early release would move time on and still stop the next caller.
void ManualClock::ReleaseHeld(int64_t milliseconds)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += milliseconds * 1000000;
        m_held = false;
    }
    m_changed.notify_all();
}

void ManualClock::Idle()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_idles;
    }
    m_changed.notify_all();
    // Only to keep the poll from spinning; no decision rests on it.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Nobody is notified, because no wait here depends on the time; the playback thread finds the new
// value at its next look.
void ManualClock::AdvanceMs(int64_t milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now += milliseconds * 1000000;
}

void ManualClock::WaitForIdlePasses(int passes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counted from now: at 7 idles, two passes wait for 9. The first of them may end a pass begun
    // before the call, which is why one is not enough to prove a whole pass.
    const int64_t target = m_idles + passes;
    EXPECT_TRUE(m_changed.wait_for(lock, kPatience, [&] { return m_idles >= target; }));
}

void RecordingListener::SetAfterEvent(std::function<void(const PlayerEvent&)> afterEvent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_afterEvent = std::move(afterEvent);
}

void RecordingListener::Add(PlayerEvent event)
{
    std::function<void(const PlayerEvent&)> afterEvent;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        // Copied under the lock, so the call below is unaffected if SetAfterEvent replaces the
        // function meanwhile.
        afterEvent = m_afterEvent;
    }
    m_changed.notify_all();
    // Outside the lock: what it holds the notifying thread for may be
    // another event.
    if (afterEvent)
        afterEvent(event);
}

void RecordingListener::FrameChangedDuringPlay(vvideo::SharedVideoFrame frame)
{
    // The index is the frame's own within its video, not the timeline's: timeline frame 120 is
    // recorded as 20 when the second video starts at 100.
    Add({PlayerEvent::Play, frame->GetIndex(), frame->GetWidth(), {}});
}

void RecordingListener::FrameChangedDuringSeek(vvideo::SharedVideoFrame frame)
{
    Add({PlayerEvent::Seek, frame->GetIndex(), frame->GetWidth(), {}});
}

void RecordingListener::StartedOver()
{
    Add({PlayerEvent::StartedOver, -1, 0, {}});
}

void RecordingListener::PlaybackHasFinished()
{
    Add({PlayerEvent::Finished, -1, 0, {}});
}

void RecordingListener::SwitchedToAnotherVideo(vvideo::SharedVideoFragment fragment)
{
    Add({PlayerEvent::Switched, -1, 0, std::move(fragment)});
}

// The condition runs with the mutex held, so it must read m_events directly; calling Count or
// Events from it would lock the same mutex twice.
bool RecordingListener::WaitUntil(const std::function<bool()>& ready)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool met = m_changed.wait_for(lock, kPatience, ready);
    EXPECT_TRUE(met) << "still waiting after " << Trace(m_events);
    return met;
}

bool RecordingListener::WaitForCount(size_t count)
{
    return WaitUntil([&] { return m_events.size() >= count; });
}

// Pass a Count() taken before the action as from, so that an older event of the same kind and
// index does not end the wait. Positions taken before a Clear no longer apply.
bool RecordingListener::WaitFor(PlayerEvent::Kind kind, int64_t index, size_t from)
{
    return WaitUntil([&] {
        for (size_t i = from; i < m_events.size(); ++i)
            if (m_events[i].kind == kind && m_events[i].index == index)
                return true;
        return false;
    });
}

std::vector<PlayerEvent> RecordingListener::Events()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

size_t RecordingListener::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

void RecordingListener::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

void WaitForFirstFrame(vvideo::IVideoPlayer& player, ManualClock& clock, RecordingListener& listener)
{
    // The frame is made current and notified under the player's frame lock,
    // which GetCurrentFrame takes: once it is seen, its notification is over.
    for (int pass = 0; pass < 20000 && !player.GetCurrentFrame(); ++pass)
        clock.WaitForIdlePasses(1);
    EXPECT_TRUE(player.GetCurrentFrame());
    // Whether the first frame was recorded depends on when the listener was added; clearing makes
    // every trace start from the same empty list.
    listener.Clear();
}

// Width and fragment are left out, so tests check those on the events themselves. Events W, S47,
// P48 read from position 1 give "S47 P48", and a position at or past the end gives an empty
// string.
std::string Trace(const std::vector<PlayerEvent>& events, size_t from)
{
    std::string trace;
    for (size_t i = from; i < events.size(); ++i) {
        if (!trace.empty())
            trace += ' ';
        const PlayerEvent& e = events[i];
        switch (e.kind) {
        case PlayerEvent::Play: trace += "P" + std::to_string(e.index); break;
        case PlayerEvent::Seek: trace += "S" + std::to_string(e.index); break;
        case PlayerEvent::StartedOver: trace += "O"; break;
        case PlayerEvent::Finished: trace += "F"; break;
        case PlayerEvent::Switched: trace += "W"; break;
        }
    }
    return trace;
}

} // namespace playertest
