#include "Sources/Utils/BoundedJson/BoundedJson.h"

namespace vjson {

namespace {

using Json = nlohmann::json;

// The library's DOM builder with a depth limit and a failure flag.
class BoundedDomParser
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    BoundedDomParser(Json& result, int maxDepth) : m_dom(result, false), m_maxDepth(maxDepth) {}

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
        if (++m_depth > m_maxDepth) {
            m_failed = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    const int m_maxDepth;
    int m_depth = 0;
    bool m_failed = false;
};

} // namespace

Json DecodeBounded(const uint8_t* data, size_t size, Json::input_format_t format, int maxDepth)
{
    Json result;
    if (data == nullptr || size == 0)
        return Json(Json::value_t::discarded);
    BoundedDomParser parser(result, maxDepth);
    try {
        const bool parsed = Json::sax_parse(data, data + size, &parser, format, true);
        if (parsed && !parser.Failed())
            return result;
    } catch (const std::exception&) {
    }
    return Json(Json::value_t::discarded);
}

} // namespace vjson
