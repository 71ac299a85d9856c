#pragma once

#include <opencv2/core/mat.hpp>

namespace VexaImgProc {

// One frame cache of the image-processing engine: frame records in capture
// order, a display order over them, and a device that holds each frame as
// JPEG or as raw three-channel rows. Every operation holds the cache's own
// lock, so concurrent readers are serialised here.
class IImageCache
{
public:
    virtual ~IImageCache() = default;
    // The frame the display order names at the index, as three-channel
    // B, G, R; false when the device is closed or the index is not below the
    // display order's length.
    virtual bool GetImage(int displayIndex, cv::Mat& out) = 0;
    // The frame by its capture index; the same bounds.
    virtual bool GetImageByOriginalIndex(int index, cv::Mat& out) = 0;
    // The number of frame records.
    virtual int Count() = 0;
};

} // namespace VexaImgProc
