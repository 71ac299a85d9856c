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
// The same with every attribute of each element, in document order:
// "Path/To/Element name=value name=value".
std::string XmlAttributeOutlineProblem(const std::string& path, const std::vector<std::string>& outline);
std::string ReadWholeFile(const std::string& path);

} // namespace velmoratest
