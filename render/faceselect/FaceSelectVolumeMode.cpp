/*
 * Holds one process-wide copy of the latest mask, which SetMask replaces and GetMask copies out
 * under the same mutex.
 */
#include "render/faceselect/FaceSelectVolumeMode.h"

FaceSelectVolumeMode& FaceSelectVolumeMode::Instance()
{
    static FaceSelectVolumeMode mode;
    return mode;
}

void FaceSelectVolumeMode::SetMask(const std::uint8_t* bytes, int width, int height)
{
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_count;
    if (bytes == nullptr || width <= 0 || height <= 0) {
        m_mask.clear();
        m_width = m_height = 0;
        return;
    }
    m_mask.assign(bytes, bytes + static_cast<size_t>(width) * static_cast<size_t>(height));
    m_width = width;
    m_height = height;
}

bool FaceSelectVolumeMode::GetMask(std::vector<std::uint8_t>& bytes, int& width, int& height) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The count tells "no mask yet" from "cleared": a clearing call counts too, so afterwards this
    // answers true with an empty vector and a 0 by 0 size.
    if (m_count == 0)
        return false;
    bytes = m_mask;
    width = m_width;
    height = m_height;
    return true;
}

long long FaceSelectVolumeMode::MaskCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_count;
}
