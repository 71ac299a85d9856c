/*
 * Holds the pixels of one picture and lends them out through AcquireAccess, counting the loans so
 * that ReleaseAccess can refuse a surplus return.
 */
#include "Sources/Device/RealSense/Simulated/PXCImage.h"

PXCImage::PXCImage(const ImageInfo& info, int64_t timeStamp, std::vector<uint8_t> pixels, int pitch)
    : m_info(info)
    , m_timeStamp(timeStamp)
    , m_pixels(std::move(pixels))
    , m_pitch(pitch > 0 ? pitch : info.width * BytesPerPixel(info.format))
{
}

int PXCImage::BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PIXEL_FORMAT_RGB32: return 4;
    case PIXEL_FORMAT_DEPTH: return 2;
    case PIXEL_FORMAT_Y8: return 1;
    default: return 0;
    }
}

// The planes point straight into the image's own buffer, so they must not be used after the image
// is released. An image without pixels is refused.
pxcStatus PXCImage::AcquireAccess(Access, ImageData* data)
{
    if (!data || m_pixels.empty())
        return PXC_STATUS_HANDLE_INVALID;
    *data = ImageData();
    data->format = m_info.format;
    data->pitches[0] = m_pitch;
    data->planes[0] = m_pixels.data();
    ++m_accessCount;
    return PXC_STATUS_NO_ERROR;
}

pxcStatus PXCImage::ReleaseAccess(ImageData* data)
{
    if (!data || m_accessCount <= 0)
        return PXC_STATUS_HANDLE_INVALID;
    --m_accessCount;
    *data = ImageData();
    return PXC_STATUS_NO_ERROR;
}
