#pragma once

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Mesh/RecMesh2/RecMesh2.h"

#include <cstdint>

// The colour image that RecMesh2::GenerateTexCoords textures a mesh from:
// its size, the colour camera's intrinsics and lens distortion, the camera
// pose (4x4, column-major; its translation is in millimetres and is scaled
// by 0.001 before use) and the mesh-to-sensor transform (4x4, column-major).
struct ColourView
{
    int32_t width = 0;
    int32_t height = 0;
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    float k1 = 0.0f;
    float k2 = 0.0f;
    float k3 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float pose[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float meshToSensor[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
