/*
 * Keeps planes in the order they are added, which fixes their numbers; the getters answer a number
 * out of range with null or 0.
 */
#include "video/engine/PlaneVideoFrame.h"

#include <utility>

namespace vvideo {

PlaneVideoFrame::PlaneVideoFrame(int width, int height, int formatKind, int64_t timeUs, int64_t index)
    : m_width(width)
    , m_height(height)
    , m_formatKind(formatKind)
    , m_timeUs(timeUs)
    , m_index(index)
{
}

void PlaneVideoFrame::AddPlane(std::vector<uint8_t> bytes, int lineSize)
{
    m_planes.push_back({std::move(bytes), lineSize});
}

int PlaneVideoFrame::GetPlaneCount() const
{
    int count = 0;
    for (const Plane& plane : m_planes)
        if (plane.lineSize > 0)
            ++count;
    // Can be less than the highest plane number plus one: line sizes 16, 0, 8 count as 2, yet the
    // last plane is still number 2.
    return count;
}

const uint8_t* PlaneVideoFrame::GetPlaneData(int plane) const
{
    if (plane < 0 || plane >= int(m_planes.size()))
        return nullptr;
    return m_planes[size_t(plane)].bytes.data();
}

int PlaneVideoFrame::GetLineSize(int plane) const
{
    if (plane < 0 || plane >= int(m_planes.size()))
        return 0;
    return m_planes[size_t(plane)].lineSize;
}

int64_t PlaneVideoFrame::GetDataSize() const
{
    // Missing planes add 0. Height 5 with line sizes 8, 4, 4 gives 40 + 3 x 8 = 64.
    return int64_t(m_height) * GetLineSize(0) + int64_t((m_height + 1) / 2) * (GetLineSize(1) + GetLineSize(2));
}

} // namespace vvideo
