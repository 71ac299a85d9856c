#include "imageprocessing/vimagecontainer/ContainerIndex.h"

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

// The library's DOM builder with a depth limit and without exceptions.
class BoundedDomParser
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit BoundedDomParser(Json& result) : m_dom(result, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool value) { return m_dom.boolean(value); }
    bool number_integer(number_integer_t value) { return m_dom.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return m_dom.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return m_dom.number_float(value, text); }
    bool string(string_t& value) { return m_dom.string(value); }
    bool binary(binary_t& value) { return m_dom.binary(value); }
    bool key(string_t& value) { return m_dom.key(value); }

    bool start_object(std::size_t count)
    {
        // The DOM builder throws for counts it cannot hold; ParseBounded
        // catches that.
        return Enter() && m_dom.start_object(count);
    }
    bool end_object()
    {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t count) { return Enter() && m_dom.start_array(count); }
    bool end_array()
    {
        --m_depth;
        return m_dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        m_failed = true;
        return m_dom.parse_error(position, token, error);
    }

    bool Failed() const { return m_failed || m_dom.is_errored(); }

private:
    bool Enter()
    {
        if (++m_depth > kMaxDepth) {
            m_failed = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_depth = 0;
    bool m_failed = false;
};

template <class Input>
Json ParseBounded(const Input& input, nlohmann::json::input_format_t format)
{
    Json result;
    BoundedDomParser parser(result);
    try {
        const bool parsed = Json::sax_parse(input.begin(), input.end(), &parser, format);
        if (!parsed || parser.Failed())
            return Json(); // null: no entries
    } catch (const std::exception&) {
        return Json();
    }
    return result;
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
    return ContainerIndexFromJson(ParseBounded(text, Json::input_format_t::json), error);
}

std::vector<ImageContainerEntry> ReadContainerIndex(const std::vector<uint8_t>& bytes, int* error)
{
    SetError(error, 0);
    if (bytes.empty())
        return {};
    return ContainerIndexFromJson(ParseBounded(bytes, Json::input_format_t::cbor), error);
}

} // namespace vimage
