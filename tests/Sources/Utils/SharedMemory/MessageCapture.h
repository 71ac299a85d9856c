#pragma once

#include <string>
#include <vector>

namespace velmoratest {

// Collects the lines written to Qt's debug stream while it lives.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& line) const;
    bool ContainsStart(const std::string& start) const;
    void Clear();
};

} // namespace velmoratest
