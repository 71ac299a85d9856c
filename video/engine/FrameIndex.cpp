/*
 * Maps between times and frame numbers; the binary search needs the index sorted by time.
 */
#include "video/engine/IVideoReader.h"

#include <algorithm>

namespace vvideo {

int64_t FindFrameAtOrAfter(const FrameIndex& index, int64_t microseconds)
{
    const auto found = std::lower_bound(index.begin(), index.end(), microseconds,
                                        [](const FrameIndexEntry& entry, int64_t time) { return entry.timeUs < time; });
    // With times 0, 40000 and 80000, 40001 gives 2 and 80001 gives -1, as does an empty index.
    return found == index.end() ? -1 : int64_t(found - index.begin());
}

int64_t FrameTimeOf(const FrameIndex& index, int64_t position)
{
    if (position < 0 || position >= int64_t(index.size()))
        return -1;
    return index[size_t(position)].timeUs;
}

} // namespace vvideo
