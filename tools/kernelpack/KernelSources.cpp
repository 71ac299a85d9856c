/*
 * Turns a program of the kernel folder into one text by replacing each quoted include line with
 * the content of the named file, recursively. Text is only ever appended to the output, which the
 * public entry point clears first, so after a failure it may hold a partial program. The
 * whole-file helpers work on raw bytes, so line endings pass through unchanged.
 */
#include "tools/kernelpack/KernelSources.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace kernelpack {

namespace {

// Include guards make repeated inlining harmless; the limit only stops a cycle.
constexpr int kMaxIncludeDepth = 16;

// The file name of a line of the form: #include "name" (blanks allowed), or empty.
std::string QuotedInclude(const std::string& line)
{
    // For #include "a.cl" the opening quote is at 9 and the closing one at 14, giving 14 - 9 - 1 =
    // 4 characters from 10 on. Angle-bracket includes and an empty name return empty, so Inline
    // copies those lines as they are.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return std::string();
    at = line.find_first_not_of(" \t", at + 1);
    const std::string directive = "include";
    if (at == std::string::npos || line.compare(at, directive.size(), directive) != 0)
        return std::string();
    at = line.find_first_not_of(" \t", at + directive.size());
    if (at == std::string::npos || line[at] != '"')
        return std::string();
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos || end == at + 1)
        return std::string();
    return line.substr(at + 1, end - at - 1);
}

// Names are resolved against the kernel folder at every depth, not against the folder of the
// including file.
bool Inline(const std::string& folder, const std::string& source, int depth, std::string& out, std::string& error)
{
    // The program itself is depth 0, so 16 nested levels pass and a file that includes itself
    // stops at depth 17.
    if (depth > kMaxIncludeDepth) {
        error = "includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " levels";
        return false;
    }
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string name = QuotedInclude(line);
        if (name.empty()) {
            // Every copied line gets a newline, even the last of a file without one, so the
            // includer's next line cannot run on from it.
            out += line;
            out += '\n';
            continue;
        }
        // Any name containing two dots in a row is refused, not just a parent folder step.
        if (name.find("..") != std::string::npos || name.front() == '/') {
            error = "include \"" + name + "\" is not a file of the kernel folder";
            return false;
        }
        std::string included;
        if (!ReadWholeFile(folder + "/" + name, included)) {
            error = "cannot read included file " + folder + "/" + name;
            return false;
        }
        if (included.find('\0') != std::string::npos) {
            error = folder + "/" + name + " holds a NUL byte";
            return false;
        }
        if (!Inline(folder, included, depth + 1, out, error))
            return false;
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Closing flushes the buffered bytes, so the stream is tested only afterwards; a failed open shows
// up in the same test.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

// The source and the result must be different strings, because the result is cleared before the
// source is read.
bool InlineLocalIncludes(const std::string& folder, const std::string& source, std::string& text, std::string& error)
{
    text.clear();
    return Inline(folder, source, 0, text, error);
}

bool ReadSelfContainedProgram(const std::string& folder, const std::string& name, std::string& text,
                              std::string& error)
{
    std::string source;
    const std::string path = folder + "/" + name + ".cl";
    if (!ReadWholeFile(path, source)) {
        error = "cannot read " + path;
        return false;
    }
    // Programs are later handed on as NUL-terminated text, where an inner NUL would end them
    // early.
    if (source.find('\0') != std::string::npos) {
        error = path + " holds a NUL byte";
        return false;
    }
    return InlineLocalIncludes(folder, source, text, error);
}

} // namespace kernelpack
