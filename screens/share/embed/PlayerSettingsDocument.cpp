/*
 * Turns a cloud reply into a filled embed snippet. Parse reads the reply, takes out the template,
 * prefix and parameter descriptions, and copies each parameter's default into the current values.
 * Getters and setters then work on those values by name, and GenerateCode puts them into a copy of
 * the template. Template and descriptions stay unchanged by this, so ResetToDefaults can be called
 * again at any time after a good parse. When parsing or resetting fails, the reason is in the
 * error member.
 */
#include "screens/share/embed/PlayerSettingsDocument.h"

#include "Sources/Utils/BoundedJson/BoundedJson.h"
#include "Sources/Utils/Helpers/StringUtils.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

using nlohmann::json;

namespace {

const char* const kParseFailed = "Failed to parse input data";
// Parameters hold flat values; the limit only keeps a hostile reply from
// driving the recursive writer of the code too deep.
const int kMaxDepth = 64;

// A scalar counts as content, even 0 or an empty string; null, an empty object and an empty array
// do not.
bool NonEmpty(const json& value)
{
    return !value.is_null() && !value.empty();
}

// A number the type cannot hold is refused: converting it would be
// undefined, and a reply is outside input.
bool ToInt(const json& value, int& out)
{
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_float()) {
        // Cut toward zero before the range check: 2.9 gives 2 and -2.9 gives -2. On a refusal
        // `out` keeps its old value, here and in ToFloat.
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < double(std::numeric_limits<int>::min())
            || number > double(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(number);
    } else if (value.is_number_unsigned()) {
        // Tested before the signed case, since is_number_integer is true for unsigned numbers too,
        // and 18446744073709551615 read as signed would turn into -1.
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(number);
    } else {
        return false;
    }
    return true;
}

bool ToFloat(const json& value, float& out)
{
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1.0f : 0.0f;
    } else if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
            return false;
        out = static_cast<float>(number);
    } else {
        return false;
    }
    return true;
}

// Keeps a value inside the attribute or text the snippet puts it in.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just written is not escaped a second
    // time.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

const std::string& PlayerSettingName(PlayerSettingKey key)
{
    // Listed in the order of the enumeration's numbers, since the key is the index; a new key
    // needs its name at the same place.
    static const std::array<std::string, 22> names = {
        "width",          "height",         "autorun",       "closebutton",       "logo",
        "hidefullscreen", "enableimagezoom", "zoomquality",  "autorotate",        "autorotatetime",
        "autorotatedelay", "autorotatedir", "hidezoomopt",   "hideautorotateopt", "hidesettingsbtn",
        "analytics",      "arbutton",       "hidehints",     "uipady",            "uipadx",
        "enablestoreurl", "storeurl"};
    static const std::string none;
    const int index = static_cast<int>(key);
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : none;
}

bool PlayerSettingsDocument::Parse(const std::string& text)
{
    if (!ParseReply(text))
        return false;
    return ResetToDefaults();
}

// Needs a fresh document: a failure part way leaves the members set so far, and values of an
// earlier reply are not cleared.
bool PlayerSettingsDocument::ParseReply(const std::string& text)
{
    json parsed = vjson::DecodeBounded(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                       json::input_format_t::json, kMaxDepth);
    if (parsed.is_discarded()) {
        // The bounded reader gives no reason; the library's own parser
        // (which does not recurse) names it.
        try {
            // When the library accepts a text the bounded reader refused, such as one nested too
            // deep, just the general message is left.
            const json reparsed = json::parse(text);
            (void)reparsed;
            m_error = kParseFailed;
        } catch (const json::exception& e) {
            m_error = std::string(kParseFailed) + ": " + e.what();
        } catch (...) {
            m_error = kParseFailed;
        }
        return false;
    }
    try {
        m_reply = std::move(parsed);
        // at() throws when a member is missing or its parent is no object, so the handlers below
        // cover each level without tests here.
        const json& attributes = m_reply.at("data").at("attributes");
        const std::string status = attributes.at("status").get<std::string>();
        // These three states go on to the snippet, even "failed"; another state ends here with the
        // server's own error text or, without one, the state's name.
        if (status != "processed" && status != "processing" && status != "failed") {
            if (attributes.is_object() && attributes.contains("error"))
                m_error = attributes.at("error").get<std::string>();
            else
                m_error = "Server reply status error: " + status;
            return false;
        }
        const json& embed = attributes.at("embed");
        m_template = embed.at("code").get<std::string>();
        m_prefix = embed.at("ai").get<std::string>();
        m_params = embed.at("params");
        if (attributes.is_object() && attributes.contains("playerSettings")) {
            const json& stored = attributes.at("playerSettings");
            if (stored.is_object() && stored.contains("autorotatetime") && m_params.is_object()
                && m_params.contains("autorotatetime")) {
                // The stored time replaces the default itself, so it also survives
                // ResetToDefaults: default 10 and stored 15 give 15 after each reset.
                json& param = m_params.at("autorotatetime");
                if (param.is_object() && param.contains("default"))
                    param["default"] = stored.at("autorotatetime");
            }
        }
    } catch (const json::exception& e) {
        m_error = std::string(kParseFailed) + ": " + e.what();
        return false;
    } catch (const std::exception&) {
        m_error = kParseFailed;
        return false;
    }
    return true;
}

bool PlayerSettingsDocument::ResetToDefaults()
{
    if (!m_params.is_object() || m_params.empty()) {
        m_error = kParseFailed;
        return false;
    }
    // Every parameter of the reply is copied, also one PlayerSettingKey does not know, so its
    // placeholder gets filled too. A missing default stops the loop with the earlier ones already
    // reset.
    for (const auto& item : m_params.items()) {
        const json& description = item.value();
        if (!description.is_object() || !description.contains("default")) {
            m_error = "Failed to find " + item.key() + " default parameter";
            return false;
        }
        if (m_values.is_null())
            m_values = json::object();
        m_values[item.key()] = description.at("default");
    }
    return true;
}

bool PlayerSettingsDocument::IsValid() const
{
    return NonEmpty(m_reply) && NonEmpty(m_params) && NonEmpty(m_values);
}

std::string PlayerSettingsDocument::GenerateCode() const
{
    if (!IsValid() || !m_values.is_object())
        return std::string();
    std::string code = m_template;
    for (const auto& item : m_values.items()) {
        const json& value = item.value();
        // A string goes in without quotes, other values as JSON text: 1, 10.0, true. With the
        // replace handler dump does not throw on broken UTF-8.
        const std::string text =
            value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, json::error_handler_t::replace);
        code = StringUtils::ReplaceAll(code, "{{ " + item.key() + " }}", EscapeHtml(text));
    }
    // The prefix is added after the filling, so its own text is neither escaped nor searched for
    // placeholders.
    return m_prefix.empty() ? code : m_prefix + code;
}

// Null when the reply did not name the parameter. The pointer leads into m_values and is good only
// while that entry exists.
const json* PlayerSettingsDocument::Value(PlayerSettingKey key) const
{
    const std::string& name = PlayerSettingName(key);
    if (name.empty() || !m_values.is_object())
        return nullptr;
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &*found;
}

// Looks up without inserting, which is why the setters cannot add a parameter.
json* PlayerSettingsDocument::MutableValue(PlayerSettingKey key)
{
    const std::string& name = PlayerSettingName(key);
    if (name.empty() || !m_values.is_object())
        return nullptr;
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &*found;
}

// Reads the reply's description and not the current value, so a setter's change does not show
// here.
bool PlayerSettingsDocument::GetDefaultInt(PlayerSettingKey key, int& value) const
{
    if (!IsValid() || !m_params.is_object())
        return false;
    const auto found = m_params.find(PlayerSettingName(key));
    if (found == m_params.end() || !found->is_object() || !found->contains("default"))
        return false;
    return ToInt(found->at("default"), value);
}

bool PlayerSettingsDocument::GetInt(PlayerSettingKey key, int& value) const
{
    const json* member = Value(key);
    return member && ToInt(*member, value);
}

bool PlayerSettingsDocument::GetFloat(PlayerSettingKey key, float& value) const
{
    const json* member = Value(key);
    return member && ToFloat(*member, value);
}

// No conversion: a width given as the number 640 yields false.
bool PlayerSettingsDocument::GetString(PlayerSettingKey key, std::string& value) const
{
    const json* member = Value(key);
    if (!member || !member->is_string())
        return false;
    value = member->get<std::string>();
    return true;
}

bool PlayerSettingsDocument::SetInt(PlayerSettingKey key, int value)
{
    json* member = MutableValue(key);
    if (!member)
        return false;
    *member = static_cast<std::int64_t>(value);
    return true;
}

bool PlayerSettingsDocument::SetFloat(PlayerSettingKey key, float value)
{
    // Stored as a floating number, so 10 is written into the snippet as 10.0.
    json* member = MutableValue(key);
    if (!member)
        return false;
    *member = static_cast<double>(value);
    return true;
}

bool PlayerSettingsDocument::SetString(PlayerSettingKey key, const std::string& value)
{
    json* member = MutableValue(key);
    if (!member)
        return false;
    *member = value;
    return true;
}
