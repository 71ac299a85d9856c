#pragma once

#include <string>

// Names of the ".ddm" files of a device. Identifiers come from devices of
// remote stations and from recording headers, so they become file names only
// through the containment helper.
namespace ddm {

// folder + "/" + identifier + ".ddm" when identifier + ".ddm" is one plain
// file name; otherwise false, logged.
bool MapFilePath(const std::string& folder, const std::string& identifier, std::string& path);

// identifier + ".ddm" in the working folder, under the same rule.
bool WorkingFolderFileName(const std::string& identifier, std::string& path);

} // namespace ddm
