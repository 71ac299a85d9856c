#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The AR attributes of a 3D View session, as the AR factory sets them and
// the container stores them ("armodelattributes").
struct ARSessionData
{
    std::vector<double> dimensions;
    bool placeable = false;
    double scaling = 1.0;
    bool useMasksInAR = false;
    std::array<int32_t, 4> maskBoundary{{0, 0, 0, 0}};
    bool autoRotation = false;
    double autoRotationTime = -1.0;

    // Takes the attributes from JSON text; false, with the defaults kept,
    // when the text is not a JSON object or a known key has the wrong type.
    bool FromJson(const std::string& text);
    // The attributes as the container's section bytes (CBOR of the object).
    std::vector<uint8_t> ToJson() const;
};
