/*
 * Holds a picture as two planes taken over from the caller's vectors, along with its size, time
 * and index. Both line sizes equal the width, so rows carry no padding.
 */
#include "video/nativehevc/HEVCVWinNativeFrameWrap.h"

#include <utility>

namespace vvideo::win {

HEVCVWinNativeFrameWrap::HEVCVWinNativeFrameWrap(std::vector<uint8_t> y, std::vector<uint8_t> uv, int64_t width,
                                                 int64_t height, int64_t time, int64_t index)
    : m_y(std::move(y))
    , m_uv(std::move(uv))
    , m_lineSizeY(width)
    , m_lineSizeUv(width)
    , m_width(width)
    , m_height(height)
    , m_time(time)
    , m_index(index)
{
}

int HEVCVWinNativeFrameWrap::GetLineSize(int plane) const
{
    if (plane == 0)
        return int(m_lineSizeY);
    if (plane == 1)
        return int(m_lineSizeUv);
    return 0;
}

// The pointer refers to this object's own storage, so it must not outlive the object. Planes other
// than 0 and 1 give null.
const uint8_t* HEVCVWinNativeFrameWrap::GetPlaneData(int plane) const
{
    if (plane == 0)
        return m_y.data();
    if (plane == 1)
        return m_uv.data();
    return nullptr;
}

} // namespace vvideo::win
