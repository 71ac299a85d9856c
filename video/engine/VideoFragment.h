#pragma once

#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"

#include <cstdint>

namespace vvideo {

// A run of consecutive frames of one loaded video with the converter of
// that video's frames. Never changed once made; lists of fragments are
// copied by copying the shared pointers.
class VideoFragment
{
public:
    VideoFragment(SharedVideo video, int32_t error, SharedVideoFrameConverter converter, int64_t startFrame,
                  int64_t endFrame);

    // endFrame - startFrame + 1.
    int64_t GetFrameCount() const;
    // A video without loading error, 0 <= startFrame <= endFrame, and
    // endFrame a frame of the video's description.
    bool IsValid() const;

    SharedVideo video;
    // The loading error of the video; 0 when it loaded.
    int32_t error = 0;
    // May be empty.
    SharedVideoFrameConverter converter;
    // Frame numbers of the video's index, both inclusive.
    int64_t startFrame = 0;
    int64_t endFrame = -1;
};

// An end of exactly -1 becomes the video's last frame when the video has
// its description (and stays -1 otherwise); other values are kept as given.
SharedVideoFragment MakeVideoFragment(SharedVideo video, int32_t error, SharedVideoFrameConverter converter,
                                      int64_t startFrame, int64_t endFrame);

} // namespace vvideo
