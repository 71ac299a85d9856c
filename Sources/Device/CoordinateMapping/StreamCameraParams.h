#pragma once

#include <cstdint>

// The camera parameters of one stream of a camera. Copied by value.
struct StreamCameraParams
{
    int32_t width = 0;
    int32_t height = 0;
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    // Note the order: radial k1, k2, k3, then tangential p1, p2 (an Intel
    // depth stream lists its five as k1, k2, p1, p2, k3).
    float k1 = 0.0f;
    float k2 = 0.0f;
    float k3 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    // Column-major 4x4: columns 0..2 hold the rotation R, column 3 the
    // translation t; the pose maps p to R p + t.
    float pose[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
