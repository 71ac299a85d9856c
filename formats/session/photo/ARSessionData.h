#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vimage {
class IImageContainer;
}

// The AR attributes of a 3D View session, as the AR factory sets them and
// the container stores them ("armodelattributes").
struct ARSessionData
{
    std::vector<double> dimensions; // width, or width and height
    bool placeable = false;
    double scaling = 1.0;
    bool useMasksInAR = false;
    std::array<int32_t, 4> maskBoundary{{0, 0, 0, 0}}; // x, y, width, height; zeros: none
    bool autoRotation = false;
    // -1.0: never set. A stored object without the key reads as 10.0.
    double autoRotationTime = -1.0;
    // The user masks of the last mask import; kept by the session apart
    // from the attributes and never written with them.
    std::shared_ptr<vimage::IImageContainer> masks;
};

// The seven attributes as a JSON object, every key present.
nlohmann::json ARSessionDataToJson(const ARSessionData& data);
// The attributes of a JSON object (masks empty). A value of another JSON
// type than the attribute's, a boundary element beyond 32 bits or a value
// that is not an object makes ok false and gives the fresh record.
ARSessionData ARSessionDataFromJson(const nlohmann::json& value, bool* ok = nullptr);

// Compact JSON text (no spaces), keys in ascending order.
std::string WriteARSessionDataText(const ARSessionData& data);
// The JSON object as CBOR, as the container stores it.
std::vector<uint8_t> WriteARSessionDataCbor(const ARSessionData& data);

// Replace the seven attributes by those of the text or bytes; masks stay.
// False, with the record unchanged, when they do not parse or hold a value
// of the wrong type.
bool ReadARSessionDataText(ARSessionData& data, const std::string& text);
bool ReadARSessionDataCbor(ARSessionData& data, const std::vector<uint8_t>& bytes);
