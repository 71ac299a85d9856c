#pragma once

#include "Sources/Device/RealSense/Simulated/PXCBase.h"

#include <vector>

// One picture of a stream with its time stamp (100 ns units).
class PXCImage : public PXCBase
{
public:
    enum PixelFormat : int {
        PIXEL_FORMAT_ANY = 0,
        PIXEL_FORMAT_RGB32 = 0x00010002, // BGRA bytes
        PIXEL_FORMAT_Y8 = 0x00010004,
        PIXEL_FORMAT_DEPTH = 0x00020000, // 16-bit millimetres
    };
    enum Access : int { ACCESS_READ = 1, ACCESS_WRITE = 2, ACCESS_READ_WRITE = 3 };

    struct ImageInfo
    {
        int32_t width = 0;
        int32_t height = 0;
        PixelFormat format = PIXEL_FORMAT_ANY;
        int32_t reserved = 0;
    };

    struct ImageData
    {
        PixelFormat format = PIXEL_FORMAT_ANY;
        int32_t reserved[3] = {0, 0, 0};
        int32_t pitches[4] = {0, 0, 0, 0};
        uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    };

    // A simulated image takes its pixels over. Rows lie `pitch` bytes apart
    // (0: tightly packed); a pitch wider than the row pads each row.
    PXCImage(const ImageInfo& info, int64_t timeStamp, std::vector<uint8_t> pixels, int pitch = 0);

    ImageInfo QueryInfo() const { return m_info; }
    int64_t QueryTimeStamp() const { return m_timeStamp; }
    // Maps the pixels; the other access kinds than read also work.
    pxcStatus AcquireAccess(Access access, ImageData* data);
    pxcStatus ReleaseAccess(ImageData* data);

    static int BytesPerPixel(PixelFormat format);

private:
    ImageInfo m_info;
    int64_t m_timeStamp = 0;
    std::vector<uint8_t> m_pixels;
    int m_pitch = 0;
    int m_accessCount = 0;
};
