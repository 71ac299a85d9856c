/*
 * Finds where the file name starts in a map statement by stepping over the options before it.
 * ReadMapFileName moves one position along the line; for each option word ArgumentsOf gives the
 * argument rule and SkipArguments moves the position past what that rule accepts.
 */
#include "Sources/Mesh/Import/Loaders/MapFileName.h"

#include "Sources/Mesh/MeshFiles/NumberText.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void SkipSpace(const std::string& line, size_t& pos)
{
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
}

size_t WordEnd(const std::string& line, size_t pos)
{
    while (pos < line.size() && !IsSpace(line[pos]))
        ++pos;
    return pos;
}

bool IsNumberWord(const std::string& line, size_t begin, size_t end)
{
    const char* cursor = line.data() + begin;
    const char* wordEnd = line.data() + end;
    float value = 0.0f;
    // The number must fill the whole word: "3.png" leaves text after the digits, so it counts as
    // the file name and not as an argument.
    return begin < end && vmesh::ParseFloat(cursor, wordEnd, value) && cursor == wordEnd;
}

enum class Arguments
{
    None,
    OnOff,
    TwoNumbers,
    OneToThreeNumbers,
    OneCharacter,
};

Arguments ArgumentsOf(const std::string& option)
{
    if (option == "blendu" || option == "blendv" || option == "cc" || option == "clamp")
        return Arguments::OnOff;
    if (option == "mm")
        return Arguments::TwoNumbers;
    if (option == "o" || option == "s" || option == "t")
        return Arguments::OneToThreeNumbers;
    if (option == "imfchan")
        return Arguments::OneCharacter;
    return Arguments::None;
}

// Skips the arguments after an option word; false when they are malformed.
// Arguments missing at the end of the line are no error.
bool SkipArguments(const std::string& line, size_t& pos, Arguments kind)
{
    switch (kind) {
    case Arguments::None:
        return true;
    case Arguments::OnOff:
    case Arguments::OneCharacter: {
        SkipSpace(line, pos);
        if (pos >= line.size())
            return true;
        const size_t end = WordEnd(line, pos);
        const std::string word = line.substr(pos, end - pos);
        pos = end;
        if (kind == Arguments::OnOff)
            return word == "on" || word == "off";
        return word.size() == 1;
    }
    case Arguments::TwoNumbers:
    case Arguments::OneToThreeNumbers: {
        const int least = kind == Arguments::TwoNumbers ? 2 : 1;
        const int most = kind == Arguments::TwoNumbers ? 2 : 3;
        for (int i = 0; i < most; ++i) {
            SkipSpace(line, pos);
            if (pos >= line.size())
                return true;
            const size_t end = WordEnd(line, pos);
            // A word that is no number ends the list and pos stays in front of it. "-o 0.5
            // wood.png" stops at i = 1, which is enough for o, and wood.png is left as the name;
            // "-mm 0 wood.png" also stops at 1 but needs 2, so it is malformed.
            if (!IsNumberWord(line, pos, end))
                return i >= least;
            pos = end;
        }
        return true;
    }
    }
    return true;
}

} // namespace

// The error flag is raised here but not cleared, so the caller has to start it as false.
std::string ReadMapFileName(const std::string& line, size_t start, bool& error)
{
    // substr throws for a position past the end, so a start beyond the line is pulled back to its
    // end and gives an empty name.
    size_t pos = start < line.size() ? start : line.size();
    for (;;) {
        SkipSpace(line, pos);
        if (pos >= line.size() || line[pos] != '-')
            break;
        const size_t wordEnd = WordEnd(line, pos);
        const std::string option = line.substr(pos + 1, wordEnd - pos - 1);
        pos = wordEnd;
        SkipSpace(line, pos);
        if (!SkipArguments(line, pos, ArgumentsOf(option))) {
            error = true;
            return std::string();
        }
    }
    return line.substr(pos);
}
