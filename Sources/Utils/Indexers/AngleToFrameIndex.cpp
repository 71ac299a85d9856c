#include "Sources/Utils/Indexers/AngleToFrameIndex.h"

#include <cmath>

namespace vutil {

size_t AngleToFrameIndex(float angleDegrees, size_t frameCount)
{
    if (frameCount == 0 || !std::isfinite(angleDegrees))
        return 0;
    float angle = angleDegrees < 0.0f ? angleDegrees + 360.0f : angleDegrees;
    // Angles beyond one turn below zero, or too large for the rounding to
    // fit an index, are brought into a single turn first.
    if (angle < 0.0f || angle >= 1.0e6f) {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f)
            angle += 360.0f;
    }
    const float step = 360.0f / static_cast<float>(frameCount);
    const float nearest = std::floor(angle / step + 0.5f);
    // Only absurd frame counts give a position past what size_t holds.
    if (nearest < 1.0e19f)
        return static_cast<size_t>(nearest) % frameCount;
    return static_cast<size_t>(std::fmod(nearest, static_cast<float>(frameCount)));
}

} // namespace vutil
