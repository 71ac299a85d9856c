/*
 * Sends JSON text and CBOR through one depth-limited decoder and turns values back into CBOR or
 * text. Failure travels as a discarded value, which both encoders map to an empty result, so a
 * caller can chain the calls and test the end.
 */
#include "formats/vxmutils/JsonBounded.h"

#include "Sources/Utils/BoundedJson/BoundedJson.h"

namespace vexaformat {

namespace {

using Json = nlohmann::json;

Json ParseBounded(const uint8_t* data, size_t size, Json::input_format_t format)
{
    return vjson::DecodeBounded(data, size, format, kMaxJsonDepth);
}

} // namespace

Json ParseJsonText(const std::string& text)
{
    if (text.empty())
        return Json(Json::value_t::discarded);
    return ParseBounded(reinterpret_cast<const uint8_t*>(text.data()), text.size(), Json::input_format_t::json);
}

Json DecodeCbor(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return Json(Json::value_t::discarded);
    return ParseBounded(bytes.data(), bytes.size(), Json::input_format_t::cbor);
}

Json DecodeCbor(const std::vector<char>& bytes)
{
    return ParseBounded(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Json::input_format_t::cbor);
}

std::vector<uint8_t> EncodeCbor(const Json& value)
{
    if (value.is_discarded())
        return {};
    try {
        return Json::to_cbor(value);
    } catch (const std::exception&) {
        return {};
    }
}

std::string DumpCompact(const Json& value)
{
    // For a discarded value dump would print a placeholder word that is not JSON.
    if (value.is_discarded())
        return {};
    // Indent -1 keeps everything on one line; the false leaves non-ASCII characters as UTF-8
    // instead of escaping them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace vexaformat
