#pragma once

#include <string>
#include <vector>

namespace turntable {

// One reply of the device: "[#" command [":" argument] "." value "]".
struct TurntableReply {
    std::string command;
    std::string argument;
    std::string value;
};

// Cuts the replies out of received text. Text is handled up to the last
// line feed; the rest waits for the next chunk. A buffer that would reach
// the size bound is emptied and the chunk dropped.
class TurntableReplyParser
{
public:
    static constexpr int kMaxBufferSize = 999999;

    std::vector<TurntableReply> ParseReplies(const std::string& text);
    const std::string& PendingText() const { return m_receiveBuffer; }

private:
    std::string m_receiveBuffer;
};

// A reply value as a number: -1 unless it is all decimal digits and fits an int.
int ParseReplyNumber(const std::string& value);

// "#" name "." or "#" name ":" argument ".".
std::string FormatCommand(const std::string& name, const std::string& argument = std::string());

} // namespace turntable
