/*
 * Creates and opens videos, answers two yes-or-no questions about one, and thins an image array to
 * one picture per second. Both questions read the video's info once and answer false when the
 * video or its info is missing. The sampler needs no video: it works from a duration and a ratio
 * alone.
 */
#include "video/ffmpeg/VideoLoading.h"

#include "Sources/Utils/Indexers/Indexers.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/ffmpeg/Video.h"

#include <algorithm>
#include <vector>

namespace vvideo {

namespace {

constexpr int kLargestDisplaySide = 7000;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

} // namespace

SharedVideo CreateVideo()
{
    return std::make_shared<Video>();
}

SharedVideo OpenVideo(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream)
{
    if (!keepAlive || !stream)
        return {};
    SharedVideo video = CreateVideo();
    if (!video->Load(std::move(keepAlive), std::move(stream), 0, false))
        return {};
    return video;
}

bool IsVideoTooLarge(const SharedVideo& video)
{
    const SharedVideoInfo info = video ? video->GetInfo() : nullptr;
    return info && std::max(info->GetDisplayWidth(), info->GetDisplayHeight()) > kLargestDisplaySide;
}

bool IsHevcVideo(const SharedVideo& video)
{
    const SharedVideoInfo info = video ? video->GetInfo() : nullptr;
    return info && info->GetCodec() == CodecKind::Hevc;
}

std::shared_ptr<vimage::IImageArray> SampleFramesPerSecond(std::shared_ptr<vimage::IImageArray> array,
                                                           int64_t durationUs, int64_t numerator, int64_t denominator)
{
    if (!array || durationUs < 1 || numerator < 1 || denominator < 1 || numerator < denominator)
        return {};
    const uint64_t count = array->Count();
    if (count < 1)
        return {};
    // The product of duration and numerator can pass 64 bits, so it is formed in 128. For 10000000
    // us and 3 / 2 the total is 15000000, which gives 15 picks.
    const __int128 total = __int128(durationUs) * numerator / denominator;
    if (total < kMicrosecondsPerSecond)
        return {};
    const uint64_t seconds = uint64_t(total / kMicrosecondsPerSecond);
    // A table this long would come only from a nonsensical duration.
    const uint64_t picks = seconds;
    // Checked before the vector is sized, as its length follows directly from the caller's
    // duration.
    if (picks > uint64_t(1) << 32)
        return {};
    std::vector<size_t> positions(static_cast<size_t>(picks));
    // Since i stays below picks, each position stays below count. With 300 images and 15 picks the
    // step is 20 and the last position 280; with 2 images and 4 picks the positions repeat as 0,
    // 0, 1, 1.
    for (uint64_t i = 0; i < picks; ++i)
        positions[size_t(i)] = static_cast<size_t>(static_cast<unsigned __int128>(i) * count / picks);
    return vimage::CreateIndexedImageArray(array,
                                           vutil::MakeRemappedIndexer(vutil::MakeIdentityIndexer(size_t(count)),
                                                                      positions));
}

} // namespace vvideo
