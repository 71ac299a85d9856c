#pragma once

#include "Sources/Utils/SettingsGroups/Base/SettingsFieldGroup.h"
#include "Sources/Utils/SettingsStore/SettingsNode.h"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace velmoratest {

// A field or node value in the form of its type.
using FieldValue = std::variant<bool, int, float, double, QString>;

struct VisitedField
{
    std::string key;
    FieldValue value;
};

// Every field of a record in key order, as the record itself walks them.
inline std::vector<VisitedField> FieldsOf(const SettingsFieldGroup& group)
{
    class Collector : public SettingsFieldReader
    {
    public:
        void Field(const char* key, const bool& value) override { fields.push_back({key, value}); }
        void Field(const char* key, const int& value) override { fields.push_back({key, value}); }
        void Field(const char* key, const float& value) override { fields.push_back({key, value}); }
        void Field(const char* key, const double& value) override { fields.push_back({key, value}); }
        void Field(const char* key, const QString& value) override { fields.push_back({key, value}); }
        std::vector<VisitedField> fields;
    } collector;
    group.VisitFields(collector);
    return collector.fields;
}

// The node's value in the form of a type named as in the files.
inline FieldValue NodeValue(const SettingsNode& node, const std::string& type)
{
    if (type == "bool")
        return node.GetBool();
    if (type == "int")
        return node.GetInt();
    if (type == "float")
        return node.GetFloat();
    if (type == "double")
        return node.GetDouble();
    return node.GetString();
}

inline const char* TypeName(const FieldValue& value)
{
    static const char* const names[] = {"bool", "int", "float", "double", "string"};
    return names[value.index()];
}

inline std::string Text(const FieldValue& value)
{
    switch (value.index()) {
    case 0: return std::get<bool>(value) ? "true" : "false";
    case 1: return std::to_string(std::get<int>(value));
    case 2: return QString::number(double(std::get<float>(value)), 'g', 9).toStdString();
    case 3: return QString::number(std::get<double>(value), 'g', 17).toStdString();
    default: return "\"" + std::get<QString>(value).toStdString() + "\"";
    }
}

// Empty when the value has the type ("bool", "int", "float", "double" or
// "string") and equals the expected text read as that type; otherwise what
// differs. Numbers are parsed in the C locale, floats straight to float as
// the XML reader does, so equality is exact.
inline std::string Mismatch(const FieldValue& actual, const std::string& type, const std::string& expected)
{
    if (type != TypeName(actual))
        return std::string("type ") + TypeName(actual) + ", expected " + type;
    bool same = false;
    switch (actual.index()) {
    case 0: same = std::get<bool>(actual) == (expected == "true"); break;
    case 1: same = std::get<int>(actual) == std::atoi(expected.c_str()); break;
    case 2: same = std::get<float>(actual) == std::strtof(expected.c_str(), nullptr); break;
    case 3: same = std::get<double>(actual) == std::strtod(expected.c_str(), nullptr); break;
    default: same = std::get<QString>(actual) == QString::fromStdString(expected); break;
    }
    return same ? std::string() : "value " + Text(actual) + ", expected " + expected;
}

} // namespace velmoratest
