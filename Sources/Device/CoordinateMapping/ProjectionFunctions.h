#pragma once

#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"

// Free projection functions over StreamCameraParams records. Arrays are
// plain floats: "points" and "triples" hold 3 floats per entry, "pixels" 2.
// All arithmetic is single precision, as the live mapping does it.
namespace coordmap {

struct Float2
{
    float x;
    float y;
};

// Brown-Conrady distortion of the normalised coordinates (a, b).
Float2 Distort(float a, float b, float k1, float k2, float k3, float p1, float p2);
// Inverse of Distort by fixed-point iteration: stops after the iteration
// that moved less than 1e-8, or after maxIterations.
Float2 Undistort(float a0, float b0, float k1, float k2, float k3, float p1, float p2, int maxIterations);

} // namespace coordmap

// x = (u - cx) / fx, y = (v - cy) / fy, out (x, y, 1); no distortion.
void PixelsToRays(const float* pixels, int count, float* out, const StreamCameraParams& params);
// Projects points with z > 0 through the lens; other entries of out stay as
// they were. No bounds test.
void ProjectPointsWithDistortion(const float* points, int count, float* outPixels, const StreamCameraParams& params);
// The same, writing (u, v, z) triples.
void ProjectPointsWithDistortionKeepDepth(const float* points, int count, float* outTriples,
                                          const StreamCameraParams& params);
// (u, v, z) -> camera point through the undistorted normalised pixel.
void UnprojectPixelIterative(const float in[3], float fx, float fy, float cx, float cy, int maxIterations, float k1,
                             float k2, float p1, float p2, float k3, float out[3]);

// Depth pixels (u, v, depth) to colour pixels; (-1, -1) for depth <= 0 and
// for positions outside [0, w - 1] x [0, h - 1] of the colour image.
// A: undistorted depth pixel, colour pose forward, pinhole colour.
void MapDepthPixelsToColor(const float* depthTriples, int count, float* outPixels, const StreamCameraParams& color,
                           const StreamCameraParams& depth);
// B: undistorted depth pixel, inverse colour pose, colour distortion.
void MapDepthPixelsToColorInverse(const float* depthTriples, int count, float* outPixels,
                                  const StreamCameraParams& color, const StreamCameraParams& depth);
// C: pinhole depth pixel, inverse colour pose, colour distortion.
void MapDepthPixelsToColorInverseLinear(const float* depthTriples, int count, float* outPixels,
                                        const StreamCameraParams& color, const StreamCameraParams& depth);
// D: pinhole depth pixel, colour pose forward, pinhole colour.
void MapDepthPixelsToColorLinear(const float* depthTriples, int count, float* outPixels,
                                 const StreamCameraParams& color, const StreamCameraParams& depth);

// For each point: Q = pose (column-major) x (p, 1); pixel through the lens.
// Mode 1: (u / (w - 1), v / (h - 1), Q.z); mode 2: the same mapped to
// [-1, 1]; any other mode: (u, v, Q.z). No depth or bounds test.
void TransformAndProjectPoints(const float* points, int count, float* outTriples, const float pose[16], int mode,
                               int32_t width, int32_t height, float fx, float fy, float cx, float cy, float k1,
                               float k2, float p1, float p2, float k3);

// The texturing names of the four depth-pixel-to-colour routes. Inputs are
// (depth-pixel x, depth-pixel y, depth) triples; outputs pixel pairs,
// (-1, -1) for depth <= 0 or outside [0, w - 1] x [0, h - 1] of the colour
// image. "Pinhole" skips removing the depth lens distortion; "WithModel"
// moves the point by the inverse of the colour pose and projects it through
// the colour camera's lens, the others by the pose and as a pinhole.
inline void ProjectPointsToPixels(const float* triples, int count, float* outPixels, const StreamCameraParams& colour,
                                  const StreamCameraParams& depth)
{
    MapDepthPixelsToColor(triples, count, outPixels, colour, depth);
}
inline void ProjectPointsToPixelsPinhole(const float* triples, int count, float* outPixels,
                                         const StreamCameraParams& colour, const StreamCameraParams& depth)
{
    MapDepthPixelsToColorLinear(triples, count, outPixels, colour, depth);
}
inline void ProjectPointsToPixelsWithModel(const float* triples, int count, float* outPixels,
                                           const StreamCameraParams& colour, const StreamCameraParams& depth)
{
    MapDepthPixelsToColorInverse(triples, count, outPixels, colour, depth);
}
inline void ProjectPointsToPixelsWithModelPinhole(const float* triples, int count, float* outPixels,
                                                  const StreamCameraParams& colour, const StreamCameraParams& depth)
{
    MapDepthPixelsToColorInverseLinear(triples, count, outPixels, colour, depth);
}
// (x, y, depth) -> the camera point (x_n depth, y_n depth, depth) through
// the undistorted normalised pixel; the distortion in Intel order.
inline void UndistortPoint(const float in[3], float out[3], float fx, float fy, float cx, float cy, int maxIterations,
                           float k1, float k2, float p1, float p2, float k3)
{
    UnprojectPixelIterative(in, fx, fy, cx, cy, maxIterations, k1, k2, p1, p2, k3, out);
}
