#pragma once

#include <array>
#include <cstddef>
#include <set>

// One connected region of black faces. Level k holds the faces that had
// exactly k coloured edge neighbours when the region was found.
class BlackFaceComponent
{
public:
    // One level's size (0..3), the total for -1, 0 for any other level.
    int FaceCount(int level) const;
    // Moves the face one level up (from level 3 it only leaves). Level -1
    // looks the face's level up first (3, 2, 1, 0); a face in no level is
    // left alone.
    void Promote(int face, int level);
    void EraseFace(int face);

    std::set<int>& Level(int level) { return m_levels[static_cast<std::size_t>(level)]; }
    const std::set<int>& Level(int level) const { return m_levels[static_cast<std::size_t>(level)]; }

private:
    std::array<std::set<int>, 4> m_levels;
};
