#pragma once

#include "Sources/Utils/vzip/IZipArchive.h"

namespace vzip {

// Whether an entry name can stand as a relative path below a folder: not
// empty, not absolute (no leading "/" or "\", no drive letter), no ".."
// component and no zero byte. "\" counts as a separator too.
bool IsSafeEntryName(const std::string& name);

// The one place where an entry is written to the file system under its own
// name: refuses unsafe names and paths that run through a symbolic link,
// creates the folders below `folder`, and removes a partly written file on
// failure. A name ending in "/" makes a directory.
bool ExtractEntryToFolder(IZipArchive& archive, const std::string& entryName, const std::string& password,
                          const std::string& folder);

} // namespace vzip
