#pragma once

#include "Sources/Utils/vzip/IZipArchive.h"

namespace vzip {

// Whether an entry name can stand as a relative path below a folder (the
// shared containment rule, vpath::IsPlainName): not empty, not absolute (no
// leading "/" or "\", no drive letter), no "." or ".." or empty component
// and no zero byte. "\" counts as a separator too.
bool IsSafeEntryName(const std::string& name);

// The one place where an entry is written to the file system under its own
// name: the name becomes a path only through vpath::ContainedPath; the
// folders below `folder` are made and opened one by one relative to each
// other and the file is opened relative to its folder, never following a
// symbolic link (so nothing swapped in meanwhile redirects the write). A
// partly written file is removed on failure. A name ending in "/" makes a
// directory.
bool ExtractEntryToFolder(IZipArchive& archive, const std::string& entryName, const std::string& password,
                          const std::string& folder);

} // namespace vzip
