#include "formats/session/photo/ARSessionData.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <new>

namespace {

bool ReadBool(const nlohmann::json& object, const char* key, bool& out)
{
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_boolean())
        return false;
    out = it->get<bool>();
    return true;
}

bool ReadNumber(const nlohmann::json& object, const char* key, double& out)
{
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_number())
        return false;
    out = it->get<double>();
    return true;
}

bool ReadInt32(const nlohmann::json& value, int32_t& out)
{
    if (value.is_number_unsigned()) {
        const auto wide = value.get<uint64_t>();
        if (wide > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        out = static_cast<int32_t>(wide);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    const auto wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool ReadInto(const nlohmann::json& object, ARSessionData& data)
{
    if (!ReadBool(object, "placeable", data.placeable) || !ReadNumber(object, "scaling", data.scaling)
        || !ReadBool(object, "useMasksInAR", data.useMasksInAR) || !ReadBool(object, "autoRotation", data.autoRotation)
        || !ReadNumber(object, "autoRotationTime", data.autoRotationTime))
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
        if (!boundary->is_array())
            return false;
        std::array<int32_t, 4> read{{0, 0, 0, 0}};
        size_t index = 0;
        for (const auto& value : *boundary) {
            int32_t element = 0;
            if (!ReadInt32(value, element))
                return false;
            if (index < read.size())
                read[index] = element;
            ++index;
        }
        // Only a whole rectangle is a boundary; any other length means none.
        if (index == read.size())
            data.maskBoundary = read;
    }
    return true;
}

} // namespace

nlohmann::json ARSessionDataToJson(const ARSessionData& data)
{
    nlohmann::json object = nlohmann::json::object();
    object["dimensions"] = nlohmann::json::array();
    for (double value : data.dimensions)
        object["dimensions"].push_back(value);
    object["placeable"] = data.placeable;
    object["scaling"] = data.scaling;
    object["useMasksInAR"] = data.useMasksInAR;
    object["maskBoundary"] = data.maskBoundary;
    object["autoRotation"] = data.autoRotation;
    object["autoRotationTime"] = data.autoRotationTime;
    return object;
}

ARSessionData ARSessionDataFromJson(const nlohmann::json& value, bool* ok)
{
    ARSessionData data;
    data.autoRotationTime = 10.0;
    const bool read = value.is_object() && ReadInto(value, data);
    if (ok)
        *ok = read;
    return read ? data : ARSessionData();
}

std::string WriteARSessionDataText(const ARSessionData& data)
{
    // Replacement rather than an exception for text that is not UTF-8:
    // the record holds no text, but the writer must never throw.
    return ARSessionDataToJson(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<uint8_t> WriteARSessionDataCbor(const ARSessionData& data)
{
    return nlohmann::json::to_cbor(ARSessionDataToJson(data));
}

namespace {

bool ReadParsed(ARSessionData& data, const nlohmann::json& parsed)
{
    if (parsed.is_discarded())
        return false;
    bool ok = false;
    ARSessionData read = ARSessionDataFromJson(parsed, &ok);
    if (!ok)
        return false;
    read.masks = std::move(data.masks);
    data = std::move(read);
    return true;
}

// The parser throws even when told not to for an array or a map that
// declares more entries than a container can hold: that is a damaged
// record like any other.
template <typename Parse>
bool ReadGuarded(ARSessionData& data, Parse parse)
{
    try {
        return ReadParsed(data, parse());
    } catch (const nlohmann::json::exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool ReadARSessionDataText(ARSessionData& data, const std::string& text)
{
    return ReadGuarded(data, [&] { return nlohmann::json::parse(text, nullptr, false); });
}

bool ReadARSessionDataCbor(ARSessionData& data, const std::vector<uint8_t>& bytes)
{
    return ReadGuarded(data, [&] { return nlohmann::json::from_cbor(bytes, true, false); });
}
