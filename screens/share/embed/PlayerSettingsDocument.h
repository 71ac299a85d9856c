#pragma once

#include "screens/share/embed/PlayerSettingKey.h"

#include <nlohmann/json.hpp>

#include <string>

// A cloud model's embed reply: the snippet with "{{ key }}" placeholders,
// the text put before it and the player's parameters with their defaults.
// It keeps the current value of each parameter and fills the snippet with
// them. Values are HTML-escaped as they go in, so whatever a value holds
// (the cloud's defaults, a typed link) stays one attribute value or text
// and reads back as given. A plain value object for one thread; it throws
// nothing.
class PlayerSettingsDocument
{
public:
    // One reply (UTF-8 JSON) into a fresh document; false with Error set.
    bool Parse(const std::string& text);
    // Every parameter back to its default; false with Error set.
    bool ResetToDefaults();
    bool IsValid() const;
    // Prefix and filled snippet; empty while the document is not usable.
    std::string GenerateCode() const;

    bool GetDefaultInt(PlayerSettingKey key, int& value) const;
    bool GetInt(PlayerSettingKey key, int& value) const;
    bool GetFloat(PlayerSettingKey key, float& value) const;
    bool GetString(PlayerSettingKey key, std::string& value) const;
    // Setters change only parameters the reply named.
    bool SetInt(PlayerSettingKey key, int value);
    bool SetFloat(PlayerSettingKey key, float value);
    bool SetString(PlayerSettingKey key, const std::string& value);

    const std::string& Error() const { return m_error; }

private:
    bool ParseReply(const std::string& text);
    const nlohmann::json* Value(PlayerSettingKey key) const;
    nlohmann::json* MutableValue(PlayerSettingKey key);

    nlohmann::json m_reply;
    nlohmann::json m_values;
    nlohmann::json m_params;
    std::string m_template;
    std::string m_prefix;
    std::string m_error;
};
