#include "render/fusionupdater/OrbitPose.h"

#include <cmath>

namespace orbitpose {

Mat4 Make(float angle, float distance, const std::array<float, 3>& origin)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Ry's columns: (c, 0, -s), (0, 1, 0), (s, 0, c); the translation
    // (0, 0, -distance) turned by it is (-s * distance, 0, -c * distance).
    Mat4 m{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    m[12] = -s * distance + origin[0] * 0.5f;
    m[13] = origin[1] * 0.5f;
    m[14] = -c * distance + origin[2] * 0.5f;
    return m;
}

} // namespace orbitpose
