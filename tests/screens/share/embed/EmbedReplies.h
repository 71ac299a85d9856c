#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Embed replies as the cloud sends them, built for the tests.
namespace embedtest {

inline nlohmann::json Reply(const std::string& status, const nlohmann::json& params, const std::string& code,
                            const std::string& prefix = std::string())
{
    nlohmann::json attributes = {{"status", status}, {"embed", {{"code", code}, {"ai", prefix}, {"params", params}}}};
    return {{"data", {{"attributes", attributes}}}};
}

// Every parameter the player knows, with the defaults of a simple model.
inline nlohmann::json FullParams()
{
    const nlohmann::json defaults = {
        {"width", "100%"},       {"height", "480"},       {"autorun", 0},          {"closebutton", 1},
        {"logo", 1},             {"hidefullscreen", 0},   {"enableimagezoom", 1},  {"zoomquality", 2},
        {"autorotate", 1},       {"autorotatetime", 10.0}, {"autorotatedelay", 2.0}, {"autorotatedir", 1},
        {"hidezoomopt", 0},      {"hideautorotateopt", 0}, {"hidesettingsbtn", 0},  {"analytics", "UA-7"},
        {"arbutton", 0},         {"hidehints", 0},        {"uipady", 0},           {"uipadx", 0},
        {"enablestoreurl", 0},   {"storeurl", ""}};
    nlohmann::json params = nlohmann::json::object();
    for (const auto& item : defaults.items())
        params[item.key()] = {{"default", item.value()}, {"type", "any"}};
    return params;
}

// "key=[value]" lines for every parameter, so a test reads each back.
inline std::string FullTemplate()
{
    std::string code;
    const nlohmann::json params = FullParams();
    for (const auto& item : params.items())
        code += item.key() + "=[{{ " + item.key() + " }}]\n";
    return code;
}

// The value the code shows for a key, or "<absent>".
inline std::string ValueIn(const std::string& code, const std::string& key)
{
    const std::string start = "\n" + key + "=[";
    const std::string text = "\n" + code;
    const size_t at = text.find(start);
    if (at == std::string::npos)
        return "<absent>";
    const size_t from = at + start.size();
    return text.substr(from, text.find("]\n", from) - from);
}

} // namespace embedtest
