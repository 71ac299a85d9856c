/*
 * Lowers ASCII letters, replaces substrings, trims blanks and pads numbers in free functions that
 * keep no state between calls, so they need no order.
 */
#include "Sources/Utils/Helpers/StringUtils.h"

namespace StringUtils {

std::string ToLower(const std::string& text)
{
    // Not std::tolower: its result follows the process locale.
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    // An empty from would match at start again and again without moving it, and the loop would not
    // end.
    if (text.empty() || from.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // The search resumes behind the match, so replacing aa by b in aaa gives ba.
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string Trim(const std::string& text)
{
    static const char* const kBlank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlank);
    // Text made only of blanks ends here; substr from npos would throw.
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

std::string ZeroPadNumber(uint64_t value, int32_t width)
{
    std::string digits = std::to_string(value);
    // Width 3 turns 7 into 007 and leaves 1234 whole. The sign test keeps a negative width from
    // being cast to a huge size.
    if (width > 0 && digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace StringUtils
