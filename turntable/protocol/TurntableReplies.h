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
// line feed; the rest waits for the next chunk, and so does a reply begun
// there but not yet closed (its value may hold a line feed), so the replies
// found do not depend on how the text was split into chunks. A buffer that
// would reach the size bound is emptied and the chunk dropped.
class TurntableReplyParser
{
public:
    static constexpr int kMaxBufferSize = 999999;

    std::vector<TurntableReply> ParseReplies(const std::string& text);
    const std::string& PendingText() const { return m_receiveBuffer; }

private:
    std::string m_receiveBuffer;
    // How far the reply that opens m_receiveBuffer has been matched.
    int m_phase = 0;
    size_t m_scanned = 0;
};

// A reply value as a number: -1 unless it is all decimal digits and fits an int.
int ParseReplyNumber(const std::string& value);

// "#" name "." or "#" name ":" argument ".".
std::string FormatCommand(const std::string& name, const std::string& argument = std::string());

} // namespace turntable
