#include "formats/session/photo/ARSessionData.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadInto(const nlohmann::json& object, ARSessionData& data)
{
    const auto readBool = [&](const char* key, bool& out) {
        const auto it = object.find(key);
        if (it == object.end())
            return true;
        if (!it->is_boolean())
            return false;
        out = it->get<bool>();
        return true;
    };
    const auto readNumber = [&](const char* key, double& out) {
        const auto it = object.find(key);
        if (it == object.end())
            return true;
        if (!it->is_number())
            return false;
        out = it->get<double>();
        return true;
    };
    if (!readBool("placeable", data.placeable) || !readNumber("scaling", data.scaling)
        || !readBool("useMasksInAR", data.useMasksInAR) || !readBool("autoRotation", data.autoRotation)
        || !readNumber("autoRotationTime", data.autoRotationTime))
        return false;
    const auto dimensions = object.find("dimensions");
    if (dimensions != object.end()) {
        if (!dimensions->is_array())
            return false;
        for (const auto& value : *dimensions) {
            if (!value.is_number())
                return false;
            data.dimensions.push_back(value.get<double>());
        }
    }
    const auto boundary = object.find("maskBoundary");
    if (boundary != object.end()) {
        if (!boundary->is_array() || boundary->size() != 4)
            return false;
        for (size_t i = 0; i < 4; ++i) {
            const auto& value = (*boundary)[i];
            if (!value.is_number_integer())
                return false;
            const auto wide = value.get<int64_t>();
            if (wide < INT32_MIN || wide > INT32_MAX)
                return false;
            data.maskBoundary[i] = static_cast<int32_t>(wide);
        }
    }
    return true;
}

} // namespace

bool ARSessionData::FromJson(const std::string& text)
{
    const auto object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object())
        return false;
    ARSessionData parsed;
    if (!ReadInto(object, parsed))
        return false;
    *this = std::move(parsed);
    return true;
}

std::vector<uint8_t> ARSessionData::ToJson() const
{
    nlohmann::json object;
    object["dimensions"] = dimensions;
    object["placeable"] = placeable;
    object["scaling"] = scaling;
    object["useMasksInAR"] = useMasksInAR;
    object["maskBoundary"] = maskBoundary;
    object["autoRotation"] = autoRotation;
    object["autoRotationTime"] = autoRotationTime;
    return nlohmann::json::to_cbor(object);
}
