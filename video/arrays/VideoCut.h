#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vstreams {
class IStream;
}

namespace vvideo {

// The frames a session keeps of one of its videos.
struct VideoCut
{
    int64_t firstFrame = -1;
    // Inclusive.
    int64_t lastFrame = -1;
    std::vector<int64_t> frames;

    // 0 <= first <= last, and a non-empty frame list without negatives.
    bool IsValid() const;
};

// Seconds the cut runs at the video's frame rate: 0.0 for an invalid cut,
// -1.0 when the stream is missing or closed, the video does not load or has
// no frame rate. The stream is read from position 0 and stays open.
double GetCutDuration(const std::shared_ptr<vstreams::IStream>& stream, const VideoCut& cut);

} // namespace vvideo
