#include "Sources/Mesh/Fusion/OrbFusion.h"

const vmesh::ShotImage* OrbFusion::GetShot(int index) const
{
    if (index < 0 || index >= GetShotCount())
        return nullptr;
    return &m_shots[static_cast<size_t>(index)].image;
}

int64_t OrbFusion::GetShotByteCount(int index) const
{
    const vmesh::ShotImage* shot = GetShot(index);
    return shot != nullptr ? static_cast<int64_t>(m_shots[static_cast<size_t>(index)].pixels.size()) : 0;
}

int32_t OrbFusion::GetShotKind(int index) const { return GetShot(index) != nullptr ? kColourShotKind : 0; }

bool OrbFusion::AddShot(int64_t width, int64_t height, std::vector<uint8_t> pixels)
{
    if (width <= 0 || height <= 0 || width > (int64_t(1) << 20) || height > (int64_t(1) << 20)
        || static_cast<uint64_t>(pixels.size()) != static_cast<uint64_t>(width * height * 4))
        return false;
    m_shots.emplace_back();
    StoredShot& shot = m_shots.back();
    shot.pixels = std::move(pixels);
    shot.image.pixels = shot.pixels.data();
    shot.image.width = width;
    shot.image.height = height;
    return true;
}

void OrbFusion::ClearShots() { m_shots.clear(); }
