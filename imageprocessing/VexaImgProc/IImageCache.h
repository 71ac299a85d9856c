#pragma once

#include <opencv2/core/mat.hpp>

#include <cstdint>

namespace VexaImgProc {

// Read access to one frame cache of the image-processing engine: frame
// records in capture order and a display order over them. Frames come back
// as three-channel 8-bit B, G, R. Reads may run from several threads at once.
class IImageCache
{
public:
    virtual ~IImageCache() = default;
    // The frame the display order names at the index; false (out unchanged)
    // when the cache is closed or the index is not below the order's length.
    virtual bool GetImage(int displayIndex, cv::Mat& out) = 0;
    // The frame by its capture index; the same bounds.
    virtual bool GetImageByOriginalIndex(int index, cv::Mat& out) = 0;
    // The first and last frame in capture order; false when there is none.
    virtual bool GetFirst(cv::Mat& out) = 0;
    virtual bool GetLast(cv::Mat& out) = 0;
    // The number of frame records.
    virtual int64_t Count() = 0;
    // The size of the frame the display order names at the index, without
    // reading its pixels where the cache knows it; the same bounds as
    // GetImage. This form reads the frame.
    virtual bool GetImageSize(int displayIndex, int& width, int& height)
    {
        cv::Mat frame;
        if (!GetImage(displayIndex, frame))
            return false;
        width = frame.cols;
        height = frame.rows;
        return true;
    }
};

} // namespace VexaImgProc
