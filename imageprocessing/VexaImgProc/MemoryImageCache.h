#pragma once

#include "imageprocessing/VexaImgProc/IImageCache.h"

#include <mutex>
#include <vector>

namespace VexaImgProc {

// A frame cache whose device is a byte block in memory. Frames are added in
// capture order, stored JPEG-compressed or as raw rows; the display order
// starts as the capture order and may be replaced.
class MemoryImageCacheImp : public IImageCache
{
public:
    // Appends a three-channel 8-bit frame; false for any other matrix, a
    // failed encoding or a closed device.
    bool AddFrame(const cv::Mat& bgr, bool compressed);
    // Capture indices in display order; false (nothing changed) when one is
    // not a frame record.
    bool SetDisplayOrder(const std::vector<int>& order);
    std::vector<int> DisplayOrder();
    // Closes the device: reads fail from now on.
    void Close();

    bool GetImage(int displayIndex, cv::Mat& out) override;
    bool GetImageByOriginalIndex(int index, cv::Mat& out) override;
    int Count() override;

private:
    struct FrameRecord
    {
        size_t offset = 0;
        size_t size = 0;
        int width = 0;
        int height = 0;
        bool compressed = false;
    };

    // With the lock held.
    bool ReadFrame(int recordIndex, cv::Mat& out) const;

    std::mutex m_mutex;
    std::vector<unsigned char> m_device;
    std::vector<FrameRecord> m_records;
    std::vector<int> m_displayOrder;
    bool m_open = true;
};

} // namespace VexaImgProc
