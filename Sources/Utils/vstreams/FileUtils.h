#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// File-system operations on UTF-8 paths. All report failure by their result.
namespace vstreams {

bool FileExists(const std::string& path);       // a file or a directory
bool DirectoryExists(const std::string& path);
int64_t FileSize(const std::string& path);      // -1 when nothing is there
std::string DirectoryOf(const std::string& path); // "." for a bare file name
// Creates the directory with its missing parents. With failIfExists, false
// when anything already exists at the path.
bool MakeDirectory(const std::string& path, bool failIfExists);
bool RemoveFile(const std::string& path);
bool RemoveDirectory(const std::string& path); // recursively
// Fails when `from` is missing or `to` already exists.
bool RenameFile(const std::string& from, const std::string& to);
// folder + "/" + base name of `filePath` + infix + "." + its last suffix,
// with every backslash turned into "/". Backslashes in `filePath` separate
// folders too, so Windows-style paths give the same name.
std::string MakeSiblingPath(const std::string& folder, const std::string& filePath,
                            const std::optional<std::string>& infix = std::nullopt);
std::vector<char> ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path); // up to the first zero byte
std::vector<char> StdReadFileBytes(const std::string& path);
std::string StdReadFileText(const std::string& path);
bool StdRemoveFile(const std::string& path);

} // namespace vstreams
