#include "imageprocessing/vimagecontainer/ContainerIndex.h"

#include "Sources/Utils/BoundedJson/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vimage {

namespace {

using Json = nlohmann::json;

// An index is three levels deep (array, entry, signature); the CBOR reader
// recurses once per level, so anything much deeper is refused before it can
// exhaust the stack.
constexpr int kMaxDepth = 16;

// An unreadable index is a null value: no entries.
Json ParseBounded(const uint8_t* data, size_t size, Json::input_format_t format)
{
    Json result = vjson::DecodeBounded(data, size, format, kMaxDepth);
    return result.is_discarded() ? Json() : result;
}

// Reading one element; each helper returns false for a value it cannot take.

bool ReadInt64(const Json& object, const char* key, int64_t& out)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return false;
    if (found->is_number_integer()) { // signed or unsigned, as the library converts
        out = found->get<int64_t>();
        return true;
    }
    const double value = found->get<double>();
    // Truncation is defined only inside the range.
    if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        return false;
    out = static_cast<int64_t>(value);
    return true;
}

// A number or a boolean, narrowed as the library narrows integers.
template <class Integer>
bool ReadNarrow(const Json& value, Integer& out)
{
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<Integer>(value.get<int64_t>());
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || number <= static_cast<double>(std::numeric_limits<Integer>::min()) - 1.0
            || number >= static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0)
            return false;
        out = static_cast<Integer>(number);
        return true;
    }
    return false;
}

bool ReadInt32(const Json& object, const char* key, int32_t& out)
{
    const auto found = object.find(key);
    return found != object.end() && ReadNarrow(*found, out);
}

bool ReadFormat(const Json& object, std::string& out)
{
    const auto found = object.find("format");
    if (found == object.end()) {
        out.clear();
        return true;
    }
    if (!found->is_string())
        return false;
    out = found->get<std::string>();
    return true;
}

bool ReadSignature(const Json& object, std::vector<uint8_t>& out)
{
    const auto found = object.find("signature");
    if (found == object.end() || !found->is_array())
        return false;
    out.clear();
    out.reserve(found->size());
    for (const Json& element : *found) {
        uint8_t byte = 0;
        if (!ReadNarrow(element, byte))
            return false;
        out.push_back(byte);
    }
    return true;
}

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

} // namespace

Json ContainerIndexToJson(const std::vector<ImageContainerEntry>& entries)
{
    Json index = Json::array();
    for (const ImageContainerEntry& entry : entries) {
        Json signature = Json::array();
        for (uint8_t byte : entry.signature)
            signature.push_back(static_cast<Json::number_unsigned_t>(byte));
        // The library's objects keep their keys in byte order.
        index.push_back(Json{{"offset", entry.offset},
                             {"size", entry.size},
                             {"width", entry.width},
                             {"height", entry.height},
                             {"channelsCount", entry.channelsCount},
                             {"format", entry.format},
                             {"signature", std::move(signature)}});
    }
    return index;
}

std::string ContainerIndexToText(const std::vector<ImageContainerEntry>& entries)
{
    // A format that is not UTF-8 cannot be JSON text; it is written with
    // replacement characters instead of failing the whole index.
    return ContainerIndexToJson(entries).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<uint8_t> WriteContainerIndex(const std::vector<ImageContainerEntry>& entries)
{
    return Json::to_cbor(ContainerIndexToJson(entries));
}

std::vector<ImageContainerEntry> ContainerIndexFromJson(const Json& value, int* error)
{
    SetError(error, 0);
    if (!value.is_array())
        return {};
    static const Json kNoKeys = Json::object();
    std::vector<ImageContainerEntry> entries;
    entries.reserve(value.size());
    for (const Json& element : value) {
        if (!element.is_object() && !element.is_null()) {
            SetError(error, kIndexErrorWrongElement);
            return {};
        }
        const Json& object = element.is_null() ? kNoKeys : element;
        ImageContainerEntry entry;
        if (!ReadInt64(object, "offset", entry.offset) || !ReadInt64(object, "size", entry.size)
            || !ReadInt32(object, "width", entry.width) || !ReadInt32(object, "height", entry.height)
            || !ReadInt32(object, "channelsCount", entry.channelsCount) || !ReadFormat(object, entry.format)
            || !ReadSignature(object, entry.signature)) {
            SetError(error, kIndexErrorWrongKey);
            return {};
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ImageContainerEntry> ParseContainerIndex(const std::string& text, int* error)
{
    SetError(error, 0);
    if (text.empty())
        return {};
    return ContainerIndexFromJson(ParseBounded(reinterpret_cast<const uint8_t*>(text.data()), text.size(), Json::input_format_t::json), error);
}

std::vector<ImageContainerEntry> ReadContainerIndex(const std::vector<uint8_t>& bytes, int* error)
{
    SetError(error, 0);
    if (bytes.empty())
        return {};
    return ContainerIndexFromJson(ParseBounded(bytes.data(), bytes.size(), Json::input_format_t::cbor), error);
}

} // namespace vimage
