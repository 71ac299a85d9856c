/*
 * Holds a region's faces in four level sets and moves a face up a level when a neighbour gains
 * colour; no method checks that a face sits in one set only, so whoever inserts must do it once.
 */
#include "Sources/Mesh/BlackFaces/BlackFaceComponent.h"

#include <cstddef>

int BlackFaceComponent::FaceCount(int level) const
{
    if (level == -1)
        return static_cast<int>(m_levels[0].size() + m_levels[1].size() + m_levels[2].size() + m_levels[3].size());
    if (level < 0 || level > 3)
        return 0;
    return static_cast<int>(m_levels[static_cast<std::size_t>(level)].size());
}

void BlackFaceComponent::Promote(int face, int level)
{
    if (level == -1) {
        for (int k = 3; k >= 0; --k) {
            if (m_levels[static_cast<std::size_t>(k)].count(face) != 0) {
                level = k;
                break;
            }
        }
        if (level == -1)
            return;
    }
    if (level < 0 || level > 3)
        return;
    // The erase doubles as the membership test, so a face not in the named level is never inserted
    // above it.
    if (m_levels[static_cast<std::size_t>(level)].erase(face) == 0)
        return;
    if (level < 3)
        m_levels[static_cast<std::size_t>(level) + 1].insert(face);
}

void BlackFaceComponent::EraseFace(int face)
{
    for (auto& level : m_levels)
        level.erase(face);
}
