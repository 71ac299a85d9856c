/*
 * Checks XML files with external programs started through the shell, and reports each result as
 * text in which an empty string means success. The outline checks first write the expected lines
 * beside the file, then hand both paths to a Python script.
 */
#include "tests/support/calibration_xml/XmlFileCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace velmoratest {

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// is closed, escaped and reopened: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "cannot run: " + command;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // Output of a successful command is dropped, and a silent failure gets a text of its own so
    // that it cannot pass for success.
    return status == 0 ? std::string() : (output.empty() ? "failed: " + command : output);
}

} // namespace

std::string XmlLintProblem(const std::string& path)
{
    return Run("xmllint --noout " + Quoted(path));
}

namespace {

std::string OutlineProblem(const std::string& path, const std::vector<std::string>& outline, const char* option)
{
    const std::string expected = path + ".outline";
    {
        std::ofstream out(expected);
        for (const std::string& line : outline)
            out << line << '\n';
    }
    // The option is appended as it is and must bring its own leading space.
    const std::string problem = Run(std::string("python3 ") + Quoted(VELMORA_CALIBRATION_XML_CHECK) + " "
                                    + Quoted(path) + " " + Quoted(expected) + option);
    std::remove(expected.c_str());
    return problem;
}

} // namespace

std::string XmlOutlineProblem(const std::string& path, const std::vector<std::string>& outline)
{
    return OutlineProblem(path, outline, "");
}

std::string XmlAttributeOutlineProblem(const std::string& path, const std::vector<std::string>& outline)
{
    return OutlineProblem(path, outline, " --attributes");
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace velmoratest
