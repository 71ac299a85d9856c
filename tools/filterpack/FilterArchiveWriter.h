#pragma once

#include <string>
#include <utility>
#include <vector>

namespace filterpack {

// A ZIP archive whose entries are AES-256 encrypted with one password.
// Entries are (name, bytes) in the order written; false with a reason on
// any libzip fault.
bool WriteEncryptedZip(const std::string& path, const std::string& password,
                       const std::vector<std::pair<std::string, std::string>>& entries, std::string& error);

// The "FilterArchivePassword" text of the readable built-in settings; empty
// when the key is missing.
std::string PasswordFromSettingsSource(const std::string& xml);

// A C++ source defining vexafilter::BuiltInFilterArchive over the bytes.
std::string ArchiveAsSource(const std::string& bytes);

} // namespace filterpack
