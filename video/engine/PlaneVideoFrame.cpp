#include "video/engine/PlaneVideoFrame.h"

#include <utility>

namespace vvideo {

PlaneVideoFrame::PlaneVideoFrame(int width, int height, int pixelFormat)
    : m_width(width)
    , m_height(height)
    , m_pixelFormat(pixelFormat)
{
}

void PlaneVideoFrame::AddPlane(std::vector<uint8_t> bytes, int lineSize)
{
    m_planes.push_back({std::move(bytes), lineSize});
}

int PlaneVideoFrame::PlaneCount() const
{
    int count = 0;
    for (const Plane& plane : m_planes)
        if (plane.lineSize > 0)
            ++count;
    return count;
}

const uint8_t* PlaneVideoFrame::PlaneData(int plane) const
{
    if (plane < 0 || plane >= int(m_planes.size()))
        return nullptr;
    return m_planes[size_t(plane)].bytes.data();
}

int PlaneVideoFrame::LineSize(int plane) const
{
    if (plane < 0 || plane >= int(m_planes.size()))
        return 0;
    return m_planes[size_t(plane)].lineSize;
}

} // namespace vvideo
