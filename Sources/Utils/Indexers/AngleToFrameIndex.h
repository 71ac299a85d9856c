#pragma once

#include <cstddef>

namespace vutil {

// The frame nearest to an angle around the object, for frameCount frames
// shot at equal steps from 0 degrees: (-90, 36) gives 27, (359, 36) gives 0.
// 0 when there are no frames.
size_t AngleToFrameIndex(float angleDegrees, size_t frameCount);

} // namespace vutil
