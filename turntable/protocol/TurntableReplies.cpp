#include "turntable/protocol/TurntableReplies.h"

#include <charconv>
#include <regex>

namespace turntable {

namespace {

// The argument may carry a sign: backward moves and the jog's return answer
// "[#RotateSteps:-1.Success]" and must end like forward ones.
const std::regex& ReplyPattern()
{
    static const std::regex pattern(R"(\[#[A-Za-z]+:?-?[0-9]*\.[\w\s=]+\])", std::regex::ECMAScript);
    return pattern;
}

TurntableReply SplitReply(const std::string& match)
{
    TurntableReply reply;
    const std::string body = match.substr(2, match.size() - 3);
    const size_t dot = body.find('.');
    reply.command = body.substr(0, dot);
    reply.value = body.substr(dot + 1);
    const size_t colon = reply.command.find(':');
    if (colon != std::string::npos) {
        reply.argument = reply.command.substr(colon + 1);
        reply.command.resize(colon);
    }
    return reply;
}

} // namespace

std::vector<TurntableReply> TurntableReplyParser::ParseReplies(const std::string& text)
{
    const size_t limit = kMaxBufferSize;
    if (m_receiveBuffer.size() >= limit || text.size() >= limit || m_receiveBuffer.size() + text.size() >= limit) {
        m_receiveBuffer.clear();
        return {};
    }
    m_receiveBuffer += text;

    const size_t lastLineFeed = m_receiveBuffer.rfind('\n');
    if (lastLineFeed == std::string::npos)
        return {};
    const std::string complete = m_receiveBuffer.substr(0, lastLineFeed + 1);
    m_receiveBuffer.erase(0, lastLineFeed + 1);

    std::vector<TurntableReply> replies;
    for (auto it = std::sregex_iterator(complete.begin(), complete.end(), ReplyPattern()); it != std::sregex_iterator();
         ++it)
        replies.push_back(SplitReply(it->str()));
    return replies;
}

int ParseReplyNumber(const std::string& value)
{
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    int number = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
    if (result.ec != std::errc() || result.ptr != value.data() + value.size())
        return -1;
    return number;
}

std::string FormatCommand(const std::string& name, const std::string& argument)
{
    if (argument.empty())
        return "#" + name + ".";
    return "#" + name + ":" + argument + ".";
}

} // namespace turntable
