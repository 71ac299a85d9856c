#include "turntable/protocol/TurntableReplies.h"

#include <charconv>

namespace turntable {

namespace {

// The reply grammar as a small automaton, one byte at a time, so a line of
// any length costs one pass and no recursion, and a reply cut by a read
// resumes where it stopped. The argument may carry a sign: backward moves
// and the jog's return answer "[#RotateSteps:-1.Success]" and must end like
// forward ones.
enum Phase : int {
    kSeekOpen = 0,
    kHash,
    kFirstLetter,
    kLetters,
    kAfterColon,
    kAfterMinus,
    kDigits,
    kFirstValue,
    kValue,
    kFailed,
    kComplete,
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Word characters, white space and '='.
bool IsValueChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '=' || c == ' ' || (c >= '\t' && c <= '\r');
}

int Step(int phase, char c)
{
    switch (phase) {
    case kHash:
        return c == '#' ? kFirstLetter : kFailed;
    case kFirstLetter:
        return IsLetter(c) ? kLetters : kFailed;
    case kLetters:
        if (IsLetter(c))
            return kLetters;
        if (c == ':')
            return kAfterColon;
        [[fallthrough]];
    case kAfterColon:
        if (c == '-')
            return kAfterMinus;
        [[fallthrough]];
    case kAfterMinus:
    case kDigits:
        if (IsDigit(c))
            return kDigits;
        return c == '.' ? kFirstValue : kFailed;
    case kFirstValue:
        return IsValueChar(c) ? kValue : kFailed;
    case kValue:
        if (IsValueChar(c))
            return kValue;
        return c == ']' ? kComplete : kFailed;
    default:
        return kFailed;
    }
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
        m_phase = kSeekOpen;
        m_scanned = 0;
        return {};
    }
    m_receiveBuffer += text;

    const size_t lastLineFeed = m_receiveBuffer.rfind('\n');
    if (lastLineFeed == std::string::npos)
        return {};
    const size_t complete = lastLineFeed + 1;

    // A reply still open at the end of the complete lines starts the buffer
    // (m_phase says how far it got, m_scanned where its scan stopped).
    std::vector<TurntableReply> replies;
    int phase = m_phase;
    size_t pos = m_scanned;
    size_t start = 0;
    while (pos < complete) {
        if (phase == kSeekOpen) {
            pos = m_receiveBuffer.find('[', pos);
            if (pos == std::string::npos || pos >= complete) {
                pos = complete;
                break;
            }
            start = pos++;
            phase = kHash;
            continue;
        }
        const int next = Step(phase, m_receiveBuffer[pos]);
        if (next == kFailed) {
            // No '[' lies inside a failed attempt: the search goes on at
            // the byte that broke it, which may open the next reply.
            phase = kSeekOpen;
            continue;
        }
        ++pos;
        if (next == kComplete) {
            replies.push_back(SplitReply(m_receiveBuffer.substr(start, pos - start)));
            phase = kSeekOpen;
            continue;
        }
        phase = next;
    }
    if (phase == kSeekOpen) {
        m_receiveBuffer.erase(0, complete);
        m_scanned = 0;
    } else {
        m_receiveBuffer.erase(0, start);
        m_scanned = pos - start;
    }
    m_phase = phase;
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
