#pragma once

#include "video/engine/VideoShared.h"

namespace vvideo {

// An opened video.
class IVideo
{
public:
    virtual ~IVideo() = default;

    // Taken under the video's own lock; may be empty while it still loads.
    virtual SharedVideoInfo GetInfo() const = 0;
};

} // namespace vvideo
