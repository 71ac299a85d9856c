#pragma once

#include "video/engine/VideoShared.h"

#include <cstdint>

namespace vvideo {

// A stretch of one video as a player of several videos plays it.
class VideoFragment
{
public:
    // An end frame of -1 becomes the video's last frame (when its info is
    // known).
    VideoFragment(SharedVideo video, int index, SharedColorTable colorTable, int64_t startFrame, int64_t endFrame);

    SharedVideo video;
    int index = 0;
    SharedColorTable colorTable;
    int64_t startFrame = 0;
    int64_t endFrame = -1;
};

} // namespace vvideo
