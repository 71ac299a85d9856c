#pragma once

#include "Sources/Device/RealSense/Scene/CameraPath.h"
#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Device/RealSense/Scene/Scene.h"

#include <cstdint>
#include <vector>

namespace simscene {

struct RenderOptions
{
    // Depth outside [minDepth, maxDepth] metres reads 0.
    double minDepth = 0.2;
    double maxDepth = 4.0;
    // Gaussian depth noise (millimetres, 0 = none) drawn from `seed`, the
    // frame number and the pixel alone, so a frame renders the same bytes
    // whatever the thread count.
    double noiseSigmaMm = 0.0;
    uint64_t seed = 0;
    // Worker threads (0 = the machine's cores, at most 8).
    int threads = 0;
};

// One view of the scene at a time: the camera at `pose` with `lens`.
struct View
{
    const Scene* scene = nullptr;
    double time = 0.0;
    int64_t frame = 0;
    Pose pose;
    Intrinsics lens;
};

// Z16 depth in millimetres along the optical axis, row by row.
std::vector<uint16_t> RenderDepth(const View& view, const RenderOptions& options);
// BGRA colour (alpha 255), row by row; the surface's albedo, black where the
// ray meets nothing.
std::vector<uint8_t> RenderColor(const View& view, const RenderOptions& options);
// Y8 infrared: the surface's brightness under a light at the camera, falling
// off with distance.
std::vector<uint8_t> RenderInfrared(const View& view, const RenderOptions& options);

// A standard normal number for (seed, frame, pixel): the same for the same
// three, independent of call order.
double SeededGaussian(uint64_t seed, int64_t frame, uint64_t pixel);

} // namespace simscene
