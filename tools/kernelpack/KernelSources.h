#pragma once

// Reads one fusion program from the kernel folder and puts every quoted
// include of a file from that folder in place, so the text builds without
// include paths (the runtime builds programs with an empty option string).
#include <string>

namespace kernelpack {

// The program "<folder>/<name>.cl" made self-contained; false with a reason
// when it or an included file cannot be read, or includes nest too deep.
bool ReadSelfContainedProgram(const std::string& folder, const std::string& name, std::string& text,
                              std::string& error);

// The same over a text already read (exposed for the tests of the tool).
bool InlineLocalIncludes(const std::string& folder, const std::string& source, std::string& text,
                         std::string& error);

bool ReadWholeFile(const std::string& path, std::string& bytes);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace kernelpack
