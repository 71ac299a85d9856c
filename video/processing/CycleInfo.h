#pragma once

#include <cstdint>

namespace vcv {

// One turn found in the frames of a video.
struct CycleInfo
{
    int32_t start = 0;         // first frame of the turn (index into the frames)
    int32_t end = 0;           // last frame of the turn, inclusive
    int32_t firstPosition = 0; // which of the N evenly spaced frames goes first
    bool reversed = false;     // the motion along the mode's axis has the mode's sign
};

inline bool operator==(const CycleInfo& a, const CycleInfo& b)
{
    return a.start == b.start && a.end == b.end && a.firstPosition == b.firstPosition && a.reversed == b.reversed;
}

} // namespace vcv
