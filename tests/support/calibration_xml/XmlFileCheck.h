#pragma once

#include <string>
#include <vector>

namespace velmoratest {

// "" when xmllint --noout accepts the file, else its complaint.
std::string XmlLintProblem(const std::string& path);
// "" when the file's elements, in document order, are exactly the outline:
// one "Path/To/Element" or "Path/To/Element=value" per element, read by a
// stdlib Python parser; else what differs.
std::string XmlOutlineProblem(const std::string& path, const std::vector<std::string>& outline);
std::string ReadWholeFile(const std::string& path);

} // namespace velmoratest
