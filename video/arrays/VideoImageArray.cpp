/*
 * Serves a video's frames as converted images by driving the video's single read position. A
 * request for the frame after the last one reads straight on; a jump seeks first. The index and
 * image of the last read frame are kept between calls and decide which of the two happens.
 */
#include "video/arrays/VideoImageArray.h"

#include "video/arrays/FrameConversion.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"

#include <utility>

namespace vvideo {

VideoImageArrayImp::VideoImageArrayImp(SharedVideo video, SharedVideoFrameConverter converter, bool grayscale,
                                       bool flattenAlpha)
    : m_video(std::move(video))
    , m_converter(std::move(converter))
    , m_grayscale(grayscale)
    , m_flattenAlpha(flattenAlpha)
{
}

size_t VideoImageArrayImp::Count()
{
    const SharedVideoInfo info = m_video->GetInfo();
    // A negative frame count becomes 0 here instead of a huge size_t.
    return info && info->GetFrameCount() > 0 ? size_t(info->GetFrameCount()) : 0;
}

std::shared_ptr<vimage::IImage> VideoImageArrayImp::GetImage(size_t index)
{
    const auto wanted = int64_t(index);
    if (wanted == m_cachedIndex && m_cachedImage)
        return m_cachedImage;
    // The cached index starts at 0, so without m_started a first request for frame 1 would pass as
    // reading on. After frame 7, frame 8 is read directly, while 9 or 6 seeks.
    if (!m_started || wanted > m_cachedIndex + 1 || wanted < m_cachedIndex) {
        const SharedVideoReader reader = m_video->GetReader();
        m_started = true;
        if (!reader || !reader->SeekToFrame(wanted))
            return {};
    }
    const SharedVideoReader reader = m_video->GetReader();
    const SharedVideoFrame frame = reader ? reader->ReadFrame() : nullptr;
    if (!frame)
        return {};
    // The reader's own position: what the next request is measured from.
    m_cachedIndex = frame->GetIndex();
    m_cachedImage = ConvertForArray(*m_converter, frame, m_grayscale, m_flattenAlpha);
    return m_cachedImage;
}

std::shared_ptr<vimage::IImageArray> MakeFrameArray(SharedVideo video, SharedVideoFrameConverter converter,
                                                    bool grayscale, bool flattenAlpha)
{
    // The array uses both pointers unchecked, so empty ones stop here.
    if (!video || !converter)
        return {};
    return std::make_shared<VideoImageArrayImp>(std::move(video), std::move(converter), grayscale, flattenAlpha);
}

} // namespace vvideo
