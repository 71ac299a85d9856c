/*
 * Checks a cut and turns its inclusive frame range into seconds, using the frame rate of a video
 * loaded from the stream.
 */
#include "video/arrays/VideoCut.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/ffmpeg/VideoLoading.h"

#include <algorithm>

namespace vvideo {

bool VideoCut::IsValid() const
{
    return firstFrame >= 0 && lastFrame >= firstFrame && !frames.empty()
        && std::none_of(frames.begin(), frames.end(), [](int64_t frame) { return frame < 0; });
}

double GetCutDuration(const std::shared_ptr<vstreams::IStream>& stream, const VideoCut& cut)
{
    // Tested before the cut, so an invalid cut on a closed stream gives -1.0, not 0.0.
    if (!stream || !stream->IsOpen())
        return -1.0;
    if (!cut.IsValid())
        return 0.0;
    stream->Seek(0);
    const SharedVideo video = CreateVideo();
    if (!video->Load(nullptr, stream, 0, false))
        return -1.0;
    const SharedVideoInfo info = video->GetInfo();
    if (!info || info->GetFrameRateNum() <= 0 || info->GetFrameRateDen() <= 0)
        return -1.0;
    const double rate = double(info->GetFrameRateNum()) / double(info->GetFrameRateDen());
    // Both ends count: frames 10 to 39 are 30 frames, 1.001 s at 30000/1001.
    return double(cut.lastFrame - cut.firstFrame + 1) / rate;
}

} // namespace vvideo
