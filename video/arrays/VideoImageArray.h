#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>

namespace vvideo {

// The frames of one video as images. Keeps the last image: asking for it
// again decodes nothing, and reading on frame by frame never seeks. No
// lock: one thread at a time, and nobody else moves the video's reader
// meanwhile.
class VideoImageArrayImp : public vimage::IImageArray
{
public:
    VideoImageArrayImp(SharedVideo video, SharedVideoFrameConverter converter, bool grayscale, bool flattenAlpha);

    // The frame count of the video's description; 0 without one.
    size_t Count() override;
    // Empty when the reader cannot seek to or read the frame, or the frame
    // does not convert.
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    SharedVideo m_video;
    SharedVideoFrameConverter m_converter;
    bool m_grayscale = false;
    bool m_flattenAlpha = false;
    int64_t m_cachedIndex = 0;
    std::shared_ptr<vimage::IImage> m_cachedImage;
    bool m_started = false;
};

// Empty when the video or the converter is empty.
std::shared_ptr<vimage::IImageArray> MakeFrameArray(SharedVideo video, SharedVideoFrameConverter converter,
                                                    bool grayscale, bool flattenAlpha);

} // namespace vvideo
