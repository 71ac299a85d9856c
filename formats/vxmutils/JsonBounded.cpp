#include "formats/vxmutils/JsonBounded.h"

namespace vexaformat {

namespace {

using Json = nlohmann::json;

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
    bool start_object(std::size_t count) { return Enter() && m_dom.start_object(count); }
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
        if (++m_depth > kMaxJsonDepth) {
            m_failed = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_depth = 0;
    bool m_failed = false;
};

template <class Iterator>
Json ParseBounded(Iterator begin, Iterator end, Json::input_format_t format)
{
    Json result;
    BoundedDomParser parser(result);
    try {
        // Strict: CBOR must end with its value, text may not carry more.
        const bool parsed = Json::sax_parse(begin, end, &parser, format, true);
        if (parsed && !parser.Failed())
            return result;
    } catch (const std::exception&) {
    }
    return Json(Json::value_t::discarded);
}

} // namespace

Json ParseJsonText(const std::string& text)
{
    if (text.empty())
        return Json(Json::value_t::discarded);
    return ParseBounded(text.begin(), text.end(), Json::input_format_t::json);
}

Json DecodeCbor(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return Json(Json::value_t::discarded);
    return ParseBounded(bytes.begin(), bytes.end(), Json::input_format_t::cbor);
}

Json DecodeCbor(const std::vector<char>& bytes)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    return DecodeCbor(std::vector<uint8_t>(begin, begin + bytes.size()));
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
    if (value.is_discarded())
        return {};
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace vexaformat
