#pragma once

#include <cstdint>
#include <vector>

// The mesh record a scanning scene keeps beside its component mesh: the
// vertex, normal, colour and index arrays the scanning and fusion screens
// fill, and the three scale factors they map the mesh with.
struct SceneMeshData
{
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<std::uint8_t> colours;
    std::vector<std::int32_t> indices;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleZ = 1.0f;
};
