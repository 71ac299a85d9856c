#include "video/engine/VideoFragment.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <utility>

namespace vvideo {

VideoFragment::VideoFragment(SharedVideo video_, int index_, SharedColorTable colorTable_, int64_t startFrame_,
                             int64_t endFrame_)
    : video(std::move(video_))
    , index(index_)
    , colorTable(std::move(colorTable_))
    , startFrame(startFrame_)
    , endFrame(endFrame_)
{
    if (endFrame == -1 && video) {
        if (const SharedVideoInfo info = video->GetInfo())
            endFrame = info->GetFrameCount() - 1;
    }
}

} // namespace vvideo
