#pragma once

#include <array>

namespace orbitpose {

using Mat4 = std::array<float, 16>; // column-major, translation in the last column

// The camera of an orbit around a volume: moved back by `distance` along
// z, turned by `angle` radians about y, then shifted by half the volume's
// origin: Ry(angle) * T(0, 0, -distance) + origin / 2.
Mat4 Make(float angle, float distance, const std::array<float, 3>& origin);

} // namespace orbitpose
