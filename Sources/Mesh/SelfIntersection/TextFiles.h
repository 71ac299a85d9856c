#pragma once

#include <QString>

#include <string>
#include <vector>

namespace selfx {

// The whole file through the data folders' opener; false when it cannot be
// opened or read.
bool ReadWholeFile(const QString& path, std::vector<char>& bytes);
// Replaces the file with the text in one step (a temporary file renamed over
// it), so a failed write leaves no half file behind.
bool WriteTextFile(const QString& path, const std::string& text);

} // namespace selfx
