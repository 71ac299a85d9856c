#include "video/engine/VideoFragment.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"

#include <memory>
#include <utility>

namespace vvideo {

VideoFragment::VideoFragment(SharedVideo video_, int32_t error_, SharedVideoFrameConverter converter_,
                             int64_t startFrame_, int64_t endFrame_)
    : video(std::move(video_))
    , error(error_)
    , converter(std::move(converter_))
    , startFrame(startFrame_)
    , endFrame(endFrame_)
{
}

int64_t VideoFragment::GetFrameCount() const
{
    return endFrame - startFrame + 1;
}

bool VideoFragment::IsValid() const
{
    if (!video || error != 0 || startFrame < 0 || endFrame < 0 || endFrame < startFrame)
        return false;
    // The last frame must be one the reader can seek to; a run merely as
    // long as the video but shifted past its end is not.
    const SharedVideoInfo info = video->GetInfo();
    return info && endFrame <= info->GetFrameCount() - 1;
}

SharedVideoFragment MakeVideoFragment(SharedVideo video, int32_t error, SharedVideoFrameConverter converter,
                                      int64_t startFrame, int64_t endFrame)
{
    if (endFrame == -1 && video) {
        if (const SharedVideoInfo info = video->GetInfo())
            endFrame = info->GetFrameCount() - 1;
    }
    return std::make_shared<VideoFragment>(std::move(video), error, std::move(converter), startFrame, endFrame);
}

} // namespace vvideo
