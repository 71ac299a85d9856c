#pragma once

#include "video/engine/VideoFragment.h"

#include <cstdint>
#include <vector>

namespace revidovuz {

// What a cut of a fragment sequence gives: the new fragments and, for each,
// the index of the sequence fragment it was cut from.
struct VideoFragmentCut
{
    std::vector<vvideo::SharedVideoFragment> fragments;
    std::vector<uint64_t> sources;
};

// A common frame number placed in its fragment; all zero and not found
// when it lies in no fragment.
struct LocatedFrame
{
    int64_t commonFrame = 0;
    int64_t commonTime = 0; // microseconds
    uint64_t fragment = 0;
    int64_t localFrame = 0; // frame number in that fragment's video
    int64_t localTimeStamp = 0; // as the video's reader gives it
    bool found = false;
};

// Fragments played one after the other as one video, numbered on one
// common timeline: the sequence keeps their cumulative frame counts and
// playing times, places a common frame in its fragment and cuts a range of
// common frames out as new fragments. Not thread-safe.
class VideoFragmentSequence
{
public:
    VideoFragmentSequence() = default;
    explicit VideoFragmentSequence(std::vector<vvideo::SharedVideoFragment> fragments);

    // Takes the other's fragments; with a valid list recomputes the tables
    // and answers whether they are consistent, else false (tables kept).
    bool Assign(const VideoFragmentSequence& other);
    bool Recompute();
    // Not empty, and every fragment valid.
    bool IsValid() const;
    bool HasTables() const;
    // Microseconds and frames of the whole sequence; -1 without tables.
    int64_t TotalTime() const;
    int64_t TotalFrames() const;

    // A negative frame falls into the first fragment (before its first
    // frame); a frame at or past the end is not found.
    LocatedFrame Locate(int64_t commonFrame) const;
    // The common frames first..last (both included) as new fragments; empty
    // unless the sequence has its tables, 0 <= first <= last and both frames
    // lie in the sequence.
    VideoFragmentCut Cut(int64_t firstCommonFrame, int64_t lastCommonFrame) const;
    // -1 for a fragment index outside the sequence.
    int64_t GlobalFrame(uint64_t fragmentIndex, int64_t localFrame) const;
    // Microseconds from the fragment's first frame to the local frame, by
    // its reader's time stamps; 0 for an invalid fragment.
    static int64_t TimeInFragment(const vvideo::VideoFragment& fragment, int64_t localFrame);
    // Seconds at the video's frame rate; 0 without a video or frame rate.
    static double FragmentDuration(const vvideo::VideoFragment& fragment);
    void Clear();

    const std::vector<vvideo::SharedVideoFragment>& Fragments() const { return m_fragments; }
    // times[0] = 0, times[i + 1] = where what follows fragment i starts.
    const std::vector<int64_t>& Times() const { return m_times; }
    // frames[0] = 0, frames[i + 1] = frames of fragments 0..i.
    const std::vector<int64_t>& Frames() const { return m_frames; }

private:
    bool TablesFit() const;

    std::vector<vvideo::SharedVideoFragment> m_fragments;
    std::vector<int64_t> m_times;
    std::vector<int64_t> m_frames;
};

} // namespace revidovuz
