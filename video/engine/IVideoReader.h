#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>
#include <vector>

namespace vvideo {

// One packet of the video stream in the frame index that loading builds.
struct FrameIndexEntry
{
    int64_t timeUs = 0; // presentation time, microseconds
    int64_t pts = 0;    // presentation timestamp in stream time-base units
    int64_t bytePos = -1;
};

// Sorted by timeUs, no negative and no repeated times; frame i is entry i.
using FrameIndex = std::vector<FrameIndexEntry>;

// The first entry at or after the time (binary search); -1 when all are
// earlier.
int64_t FindFrameAtOrAfter(const FrameIndex& index, int64_t microseconds);
// The entry's time; -1 outside the index.
int64_t FrameTimeOf(const FrameIndex& index, int64_t position);

enum ReaderState : int
{
    Reading = 0,
    EndOfStream = 1,
    Failed = 2,
};

// Decoded pictures of one stream in presentation order, with exact seeking
// to any frame of the index. No lock: its users take turns.
class IVideoReader
{
public:
    virtual ~IVideoReader() = default;

    // Empty at the end, on an error or when a conversion fails.
    virtual SharedVideoFrame ReadFrame() = 0;
    virtual int GetState() const = 0;
    virtual bool SeekToStart() = 0;
    virtual int64_t GetFrameCount() const = 0;
    virtual bool SeekToFrame(int64_t index) = 0;
    virtual bool SeekToTime(int64_t microseconds) = 0;
    virtual bool SeekToSeconds(double seconds) = 0;
    // The first entry at or after the time; -1 when all are earlier.
    virtual int64_t GetFrameIndex(int64_t microseconds) const = 0;
    // -1 outside the index.
    virtual int64_t GetFrameTime(int64_t index) const = 0;
};

} // namespace vvideo
