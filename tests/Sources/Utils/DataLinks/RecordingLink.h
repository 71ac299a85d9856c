#pragma once

#include "Sources/Utils/DataLinks/BaseDataLink.h"

#include <string>
#include <vector>

namespace velmoratest {

// A base link that notes every value that reaches it, then behaves as the
// base link does (guard and forwarding included).
class RecordingLink : public vvar::BaseDataLink
{
public:
    struct Call
    {
        const vvar::IDataLink* sender;
        std::string kind; // "bool", "double" or "string"
        std::string value;
    };

    void OnBool(const vvar::IDataLink* sender, bool value) override
    {
        calls.push_back({sender, "bool", value ? "1" : "0"});
        BaseDataLink::OnBool(sender, value);
    }
    void OnDouble(const vvar::IDataLink* sender, double value) override
    {
        calls.push_back({sender, "double", std::to_string(value)});
        BaseDataLink::OnDouble(sender, value);
    }
    void OnString(const vvar::IDataLink* sender, const std::string& value) override
    {
        calls.push_back({sender, "string", value});
        BaseDataLink::OnString(sender, value);
    }

    std::vector<Call> calls;
};

} // namespace velmoratest
