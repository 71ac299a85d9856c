/*
 * Maps between one common frame numbering and the frames of several fragments played in a row.
 * Recompute builds two running sums, of microseconds and of frames, and the lookups read them only
 * while they match the fragments held. Locate turns a common frame into a fragment and a local
 * frame, GlobalFrame goes the other way, and Cut uses Locate on both ends of a range to build new
 * fragments. A list with an invalid fragment has no usable tables.
 */
#include "video/processing/loading/VideoFragmentSequence.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"

#include <utility>

namespace revidovuz {

namespace {

bool IsUsable(const vvideo::SharedVideoFragment& fragment)
{
    return fragment && fragment->IsValid();
}

int64_t FrameTime(const vvideo::VideoFragment& fragment, int64_t frame)
{
    const vvideo::SharedVideoReader reader = fragment.video ? fragment.video->GetReader() : nullptr;
    // Without a video or reader the time is -1, which callers here do not tell apart from a real
    // time stamp.
    return reader ? reader->GetFrameTime(frame) : -1;
}

} // namespace

VideoFragmentSequence::VideoFragmentSequence(std::vector<vvideo::SharedVideoFragment> fragments)
    : m_fragments(std::move(fragments))
{
    Recompute();
}

bool VideoFragmentSequence::Assign(const VideoFragmentSequence& other)
{
    if (&other == this)
        return Recompute();
    m_fragments = other.m_fragments;
    return Recompute();
}

bool VideoFragmentSequence::Recompute()
{
    if (!IsValid())
        return false;
    // Both tables start with 0 and get one entry more than there are fragments. Fragments of 100
    // and 50 frames at 25 frames per second give frames 0, 100, 150 and times 0, 4000000, 6000000.
    std::vector<int64_t> times{0};
    std::vector<int64_t> frames{0};
    for (const vvideo::SharedVideoFragment& fragment : m_fragments) {
        times.push_back(times.back() + int64_t(FragmentDuration(*fragment) * 1000000.0));
        frames.push_back(frames.back() + fragment->GetFrameCount());
    }
    // Built aside and moved in together, so an exception in the loop leaves the old pair intact.
    m_times = std::move(times);
    m_frames = std::move(frames);
    return HasTables();
}

bool VideoFragmentSequence::IsValid() const
{
    if (m_fragments.empty())
        return false;
    for (const vvideo::SharedVideoFragment& fragment : m_fragments)
        if (!IsUsable(fragment))
            return false;
    return true;
}

bool VideoFragmentSequence::TablesFit() const
{
    // Tables kept from an earlier list may be of another length: they are
    // read only when they describe the fragments held now.
    return !m_times.empty() && m_times.size() == m_frames.size() && m_frames.size() == m_fragments.size() + 1;
}

bool VideoFragmentSequence::HasTables() const
{
    return IsValid() && TablesFit();
}

int64_t VideoFragmentSequence::TotalTime() const
{
    return HasTables() ? m_times.back() : -1;
}

int64_t VideoFragmentSequence::TotalFrames() const
{
    return HasTables() ? m_frames.back() : -1;
}

LocatedFrame VideoFragmentSequence::Locate(int64_t commonFrame) const
{
    if (!HasTables())
        return {};
    for (size_t i = 0; i < m_fragments.size(); ++i) {
        // Frames from the wanted one to the end of fragment i, itself included; zero or less means
        // it lies further on.
        const int64_t remaining = m_frames[i + 1] - commonFrame;
        if (remaining <= 0)
            continue;
        const vvideo::VideoFragment& fragment = *m_fragments[i];
        LocatedFrame located;
        located.commonFrame = commonFrame;
        located.fragment = i;
        // Counted back from the fragment's end. With frames 0, 100, 150 and a second fragment of
        // local frames 10 to 59, common frame 120 leaves 30, so the local frame is 59 + 1 - 30 =
        // 30.
        located.localFrame = fragment.endFrame + 1 - remaining;
        located.localTimeStamp = FrameTime(fragment, located.localFrame);
        // The fragment's start comes from frame rates, the offset within it from the reader's time
        // stamps.
        located.commonTime = m_times[i] + TimeInFragment(fragment, located.localFrame);
        located.found = true;
        return located;
    }
    return {};
}

VideoFragmentCut VideoFragmentSequence::Cut(int64_t firstCommonFrame, int64_t lastCommonFrame) const
{
    VideoFragmentCut cut;
    // Negative frames are refused here because Locate would place them in the first fragment.
    if (!HasTables() || firstCommonFrame < 0 || lastCommonFrame < 0 || firstCommonFrame > lastCommonFrame)
        return cut;
    const LocatedFrame first = Locate(firstCommonFrame);
    const LocatedFrame last = Locate(lastCommonFrame);
    if (!first.found || !last.found)
        return cut;
    for (uint64_t c = first.fragment; c <= last.fragment; ++c) {
        const vvideo::VideoFragment& fragment = *m_fragments[c];
        // Only the outer fragments are trimmed, those between are taken whole; when both ends
        // share a fragment, both limits apply to it.
        const int64_t start = c == first.fragment ? first.localFrame : fragment.startFrame;
        const int64_t end = c == last.fragment ? last.localFrame : fragment.endFrame;
        cut.fragments.push_back(
            vvideo::MakeVideoFragment(fragment.video, fragment.error, fragment.converter, start, end));
        cut.sources.push_back(c);
    }
    return cut;
}

int64_t VideoFragmentSequence::GlobalFrame(uint64_t fragmentIndex, int64_t localFrame) const
{
    if (fragmentIndex >= m_fragments.size() || fragmentIndex >= m_frames.size() || !m_fragments[fragmentIndex])
        return -1;
    // For the second fragment above, local frame 30 gives 100 + 30 - 10 = 120. The local frame is
    // not checked against the fragment's range.
    return m_frames[fragmentIndex] + localFrame - m_fragments[fragmentIndex]->startFrame;
}

int64_t VideoFragmentSequence::TimeInFragment(const vvideo::VideoFragment& fragment, int64_t localFrame)
{
    if (!fragment.IsValid())
        return 0;
    return FrameTime(fragment, localFrame) - FrameTime(fragment, fragment.startFrame);
}

double VideoFragmentSequence::FragmentDuration(const vvideo::VideoFragment& fragment)
{
    const vvideo::SharedVideoInfo info = fragment.video ? fragment.video->GetInfo() : nullptr;
    if (!info || info->GetFrameRateNum() == 0 || info->GetFrameRateDen() == 0)
        return 0;
    return double(fragment.GetFrameCount()) * info->GetFrameRateDen() / info->GetFrameRateNum();
}

void VideoFragmentSequence::Clear()
{
    m_fragments.clear();
    m_times.clear();
    m_frames.clear();
}

} // namespace revidovuz
