#pragma once

#include <string>

// The one way a name that came from outside (an archive entry, a device
// identifier, a received file name, a session or SKU name) becomes a path.
namespace vpath {

enum class NameKind {
    SingleName,   // one file or folder name: no separator at all
    RelativePath, // folders below the base allowed ("a/b.jpg"); "\" counts as "/"
};

// Whether `name` is plain: not empty, no zero byte, not absolute, no drive
// letter, no "." or ".." component, no empty component (a trailing "/" of a
// folder entry excepted for RelativePath), and for SingleName no separator.
bool IsPlainName(const std::string& name, NameKind kind = NameKind::SingleName);

// Joins a plain `name` below `folder` into `path` (with "/" separators).
// Refuses (false, `path` cleared) a name that is not plain, an empty folder,
// and a result that leaves `folder` once the symbolic links of its existing
// part are resolved. The folder itself need not exist.
bool ContainedPath(const std::string& folder, const std::string& name, std::string& path,
                   NameKind kind = NameKind::SingleName);

} // namespace vpath
