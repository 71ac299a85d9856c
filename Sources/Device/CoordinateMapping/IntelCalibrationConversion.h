#pragma once

#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"

// Conversions from an Intel camera's per-stream calibration (as its SDK
// reports it) to the records and matrices the rest of the program uses.

// One stream's calibration: focal lengths, principal point, distortion in
// the order k1, k2, k3, p1, p2, and the stream's transformation (3
// translation values in millimetres, then 9 rotation values).
struct IntelStreamCalibration
{
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    float radial[3] = {0, 0, 0};
    float tangential[2] = {0, 0};
    float translation[3] = {0, 0, 0};
    float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The stream's record at the given image size; rotation value k goes to
// row k / 3, column k % 3 of the pose, the translation to column 3. Units
// stay the SDK's (pixels, millimetres).
StreamCameraParams StreamParamsFromCalibration(const IntelStreamCalibration& calibration, int width, int height);

// The colour stream's transformation as a column-major 4x4 in metres with
// the x and z axes turned: column 3 = (-t0, t1, -t2) / 1000. When the first
// rotation value is exactly 0 (no rotation reported) the rotation stays the
// identity; otherwise value k goes to row k % 3, column k / 3, negated where
// row + column is odd.
void ColorStreamTransformFromExtrinsic(const float translation[3], const float rotation[9], float out[16]);

// Unprojects (u, v, depth) triples with the five depth-stream coefficients
// of an Intel camera, c = (k1, k2, p1, p2, k3), applied forwards to the
// normalised pixel as the camera's inverse Brown-Conrady model prescribes.
// Entries with depth <= 0 leave their output untouched.
void UnprojectPointsIntel(const float* in, int count, float* out, const StreamCameraParams& depth,
                          const float c[5]);
// The same normalised-and-corrected ray for every entry, as (x, y, 1).
void UnprojectToUnitDepthIntel(const float* in, int count, float* out, const StreamCameraParams& depth,
                               const float c[5]);
